#include "dbcontrols/media_player.h"

#include <filesystem>

#include "comdataset/fields/blob_fields.h"
#include "controls/media/media_player_members.h"
#include "foundation/system/system_objects.h"
#include "platform/data/data_source.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/memory_stream.h"
#include "platform/rtl/properties.h"
#include "platform/rtl/text/unicode.h"
#include "recordset/recordset_types.h"

namespace qx {

std::string QXDBControlsAboutCaption();

void TQXDBWinMMPlayer::Create(TComponent* owner) {
    inherited::Create(owner);
    SetAcceptDroppedFiles(true);
    data_link_ = New<TQXDBFieldDataLink>();
    data_link_->SetControl(this);
    data_link_->OnDataChange = [this](TObject& sender) { DataChange(sender); };
    first_part_ = New<TQXEvent>(true, false);
    QXDBJoinControlList(this);
}

void TQXDBWinMMPlayer::Destroy() {
    QXDBLeaveControlList(this);
    DeleteTempFile();
    data_link_ = nullptr;
    first_part_ = nullptr;
    inherited::Destroy();
}

std::string TQXDBWinMMPlayer::GetAbout() const { return QXDBControlsAboutCaption(); }

void TQXDBWinMMPlayer::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation == opRemove && data_link_ && component == GetDataSource()) SetDataSource(nullptr);
}

void TQXDBWinMMPlayer::SetDataSource(TDataSource* value) {
    data_link_->SetDataSource(value);
    if (value) value->FreeNotification(this);
}

void TQXDBWinMMPlayer::SetupForDatasetState(TDataSet* dataset) {
    if (!dataset) return;
    if (change_color_) SetColor(QXDBCtrlColors[dataset->GetState()]);
    if (GetWordBoolProp(DISPID_ENABLED) != dataset->GetCanModify()) {
        SetWordBoolProp(DISPID_ENABLED, dataset->GetCanModify());
    }
    RegisterFileDropping();
}

void TQXDBWinMMPlayer::RegisterFileDropping() {
    const TField* field = GetField();
    if (!GetVisible() || !field || !field->GetDataSet()) return;
    DragAcceptFiles(!IsDesigning() && GetWordBoolProp(DISPID_ENABLED) && field->GetDataSet()->GetActive() &&
                    field->GetCanModify());
}

void TQXDBWinMMPlayer::DeleteTempFile() {
    copy_thread_ = nullptr;
    if (temp_file_name_.empty()) return;
    if (GetIntegerProp(mpdispid::OpenState) == 1) {
        Cancel();
    } else {
        Stop();
    }
    SetStringProp(mpdispid::FileName, {});
    std::error_code ignored;
    std::filesystem::remove(temp_file_name_, ignored);
    temp_file_name_.clear();
}

// The thread gets a copy of the contents of its own: the field's stream belongs to the GUI thread, which may reload
// or clear it at any time.
void TQXDBWinMMPlayer::DataChange(TObject&) {
    DeleteTempFile();
    TField* field = GetField();
    TDataSet* dataset = GetDataSource() ? GetDataSource()->GetDataSet() : nullptr;
    if (!field || field->GetIsNull() || !dataset) return;
    Assert(temp_file_name_.empty(), "FTempFileName = ''");
    Assert(copy_thread_ == nullptr, "FCopyToTmpFileThread = nil");
    auto media = New<TMemoryStream>();
    if (const Ref<TStream> blob = dataset->CreateBlobStream(*field, bmRead)) media->SetBytes(blob->ReadToEnd());
    first_part_->Reset();
    try {
        temp_file_name_ = QXMediaTmpFileName(media.get());
    } catch (const EReadError&) {
        return;  // Shorter than its own header: nothing to play.
    }
    copy_thread_ = New<TCreateTmpMMFileThread>(media.release(), temp_file_name_, first_part_.get(), true);
    first_part_->WaitFor(INFINITE);
    if (!temp_file_name_.empty()) Open(ToWide(temp_file_name_));
}

void TQXDBWinMMPlayer::LoadFromStream(TStream* stream, const std::string& extension) {
    TDataSet* dataset = GetDataSource() ? GetDataSource()->GetDataSet() : nullptr;
    TField* field = GetField();
    if (!stream || extension.empty() || !dataset || !field) return;
    if (dataset->GetState() == dsBrowse) dataset->Edit();
    if (!dataset->IsEditing()) return;
    const auto waiting = New<TQXTempCursor>(gDBWaitCursor);
    DeleteTempFile();
    const Ref<TStream> blob = dataset->CreateBlobStream(*field, bmWrite);
    if (!blob) return;
    QXCopyFromMediaStream(blob.get(), stream, extension);
    if (auto* com = As<TQXDBBlobField>(field)) com->NotifyFieldchange();
}

void TQXDBWinMMPlayer::LoadFromFile(const std::string& fileName) {
    if (!std::filesystem::is_regular_file(fileName)) return;
    const auto file = New<TFileStream>(fileName, fmOpenRead);
    LoadFromStream(file.get(), std::filesystem::path(fileName).extension().string());
}

void TQXDBWinMMPlayer::DroppedFilesAction(const TStrings& fileNames) {
    if (fileNames.GetCount() > 0) LoadFromFile(fileNames.Get(0));
}

void TQXDBWinMMPlayer::Publish(Publisher<TQXDBWinMMPlayer> published) {
    using Self = TQXDBWinMMPlayer;
    PublishAbout(published);
    PublishMediaPlayerMembers(published);
    published.Inherited("AcceptDroppedFiles").Default(true);
    published.Property("DataField", &Self::GetDataField, &Self::SetDataField);
    published.Property("DataSource", &Self::GetDataSource, &Self::SetDataSource);
    published
        .Property("ChangeColorOnDataSetStateChange", &Self::GetChangeColorOnDataSetStateChange,
                  &Self::SetChangeColorOnDataSetStateChange)
        .Default(true);
}

}  // namespace qx

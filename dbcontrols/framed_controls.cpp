/*
 * Gives the data-bound memo, rich edit and image a colour by data set state and the loading of
 * dropped files. The shared template decides when files are accepted; a drop then runs through
 * FilesDropped and DroppedFilesAction, which starts editing, to the LoadDroppedFile of the
 * control, which assigns the content to the field. The image also limits the kinds of picture,
 * pastes metafiles and clears itself on Delete.
 */
#include "dbcontrols/framed_controls.h"

#include "controls/base/about_property.h"
#include "foundation/system/system_objects.h"
#include "platform/gui/desktop/clipboard.h"
#include "platform/rtl/properties.h"
#include "recordset/recordset_types.h"

namespace qx {
namespace {

constexpr char kNoStorableGraphic[] = "The field keeps bitmaps, icons and metafiles only";

/// The classes of picture that an image field keeps.
bool IsStorable(const TGraphic* graphic) {
    return As<TBitmap>(graphic) || As<TIcon>(graphic) || As<TMetafile>(graphic);
}

/// What the memo, the rich edit and the image publish alike.
template <class Self>
void PublishFramedDataControl(Publisher<Self> published) {
    PublishAbout(published);
    published
        .Property("ChangeColorOnDataSetStateChange", &Self::GetChangeColorOnDataSetStateChange,
                  &Self::SetChangeColorOnDataSetStateChange)
        .Default(true);
    published.Property("Frame", &Self::GetFrame, &Self::SetFrame);
    published.Event("OnFilesDropped", &Self::OnFilesDropped);
}

}  // namespace

std::string QXDBControlsAboutCaption();

template <class Base>
void FramedDataControl<Base>::Create(TComponent* owner) {
    Framed::Create(owner);
    QXDBJoinControlList(this);
}

template <class Base>
void FramedDataControl<Base>::Destroy() {
    QXDBLeaveControlList(this);
    Framed::Destroy();
}

template <class Base>
std::string FramedDataControl<Base>::GetAbout() const {
    return QXDBControlsAboutCaption();
}

template <class Base>
void FramedDataControl<Base>::SetupForDatasetState(TDataSet* dataset) {
    if (!dataset) return;
    if (change_color_) this->SetColor(QXDBCtrlColors[dataset->GetState()]);
    if (this->GetEnabled() != dataset->GetCanModify()) this->SetEnabled(dataset->GetCanModify());
    // Comes after the enabled state is set, because whether files are accepted depends on it.
    RegisterFileDropping();
}

template <class Base>
void FramedDataControl<Base>::RegisterFileDropping() {
    if (!this->GetVisible()) return;
    // Without a field, as after its data set has closed, there is nowhere to load a file into.
    const TField* field = this->GetField();
    // Evaluated anew on each call, so a field that can no longer be modified also withdraws an
    // earlier acceptance. The test for a field must stay first, as the later ones use it.
    this->DragAcceptFiles(field && field->GetDataSet() && !this->IsDesigning() && this->GetEnabled() &&
                          field->GetDataSet()->GetActive() && field->GetCanModify());
}

template <class Base>
void FramedDataControl<Base>::FilesDropped(const std::vector<std::string>& fileNames) {
    QXHandleDroppedFiles(fileNames, *this, OnFilesDropped,
                         [this](const TStrings& names) { DroppedFilesAction(names); });
}

template <class Base>
void FramedDataControl<Base>::DroppedFilesAction(const TStrings& fileNames) {
    TDataSet* dataset = this->GetDataSource() ? this->GetDataSource()->GetDataSet() : nullptr;
    if (fileNames.GetCount() == 0 || !dataset) return;
    // Only browsing needs a switch to editing; an insert under way is kept. States that are
    // neither, such as dsSetKey, end at the next test with nothing loaded.
    if (dataset->GetState() == dsBrowse) dataset->Edit();
    if (!dataset->IsEditing()) return;
    // Held by a local, so the wait cursor ends with the scope even when loading throws.
    const auto waiting = New<TQXTempCursor>(gDBWaitCursor);
    // Only the first file counts: of three dropped together, the other two are ignored.
    LoadDroppedFile(fileNames.Get(0));
}

// The template's members are defined in this source file, so each base needs its instantiation
// here for other files to link against.
template class FramedDataControl<TDBMemo>;
template class FramedDataControl<TDBImage>;
template class FramedDataControl<TDBRichEdit>;

// Expects a field and a data set that already edits; DroppedFilesAction sees to the editing before
// it calls this.
void TQXDBMemo::LoadDroppedFile(const std::string& fileName) {
    GetLines().LoadFromFile(fileName);
    GetField()->Assign(&GetLines());
}

void TQXDBRichEdit::LoadDroppedFile(const std::string& fileName) {
    GetLines().LoadFromFile(fileName);
    GetField()->Assign(&GetLines());
}

void TQXDBRichEdit::Publish(Publisher<TQXDBRichEdit> published) { PublishFramedDataControl(published); }

void TQXDBMemo::Publish(Publisher<TQXDBMemo> published) { PublishFramedDataControl(published); }

// The file goes into a picture of its own first: one that cannot be read, or not kept, leaves the stored one.
void TQXDBImage::LoadDroppedFile(const std::string& fileName) {
    const auto loaded = New<TPicture>();
    loaded->LoadFromFile(fileName);
    if (!IsStorable(loaded->GetGraphic())) throw EInvalidGraphic(kNoStorableGraphic);
    // The field may tell the image at once, which then reads the picture from it anew.
    SetPictureLoaded(false);
    GetField()->Assign(loaded.get());
    // If the assignment made the image read the field, the loaded flag is set again and the
    // picture is already shown. Otherwise it is shown here from the local copy.
    if (!IsPictureLoaded()) ShowPicture(loaded->GetGraphic());
    SetPictureLoaded(true);
}

void TQXDBImage::PasteFromClipboard() {
    // The format is tested first, so editing starts here only for a metafile. Without one, or when
    // the link refuses to edit, the inherited paste takes over.
    if (Clipboard::HasFormat(CF_METAFILEPICT) && GetDataLink().Edit()) {
        GetPicture().GetMetafile().SetBytes(Clipboard::GetData(CF_METAFILEPICT).value_or(std::string()));
        return;
    }
    inherited::PasteFromClipboard();
}

void TQXDBImage::KeyDown(Word& key, TShiftState shift) {
    TDataSet* dataset = GetDataSource() ? GetDataSource()->GetDataSet() : nullptr;
    // Takes a plain Delete only; with Shift or another modifier the key goes straight to the
    // inherited handling.
    if (key == VK_DELETE && shift.IsEmpty() && dataset) {
        if (dataset->GetState() == dsBrowse) GetDataLink().Edit();
        // Tested anew, since the link may have refused to edit; a data set still browsing keeps
        // its picture. When editing, both the shown picture and the field are emptied.
        if (dataset->IsEditing()) {
            GetPicture().SetGraphic(nullptr);
            GetField()->Clear();
        }
    }
    inherited::KeyDown(key, shift);
}

void TQXDBImage::Publish(Publisher<TQXDBImage> published) { PublishFramedDataControl(published); }

}  // namespace qx

/*
 * Keeps the contents of a BLOB field in two places: reads go live to the COM column while the
 * record is not edited, and to a memory stream owned by the field while it is. `GetCOMValue` fills
 * that stream when an edit begins, the setters and writes through `BlobStream` change it and set
 * the modified flag, and `SetCOMValue` sends it to the column. Pictures take the same way: they
 * are stored as bytes through `SetAsString` and recognized by their contents when read back.
 */
#include "comdataset/fields/blob_fields.h"

#include "comdataset/com_dataset.h"
#include "comdataset/db_texts.h"
#include "foundation/streams/data_exchange.h"
#include "platform/gui/graphics/picture.h"
#include "platform/rtl/properties.h"
#include "platform/rtl/text/format.h"

namespace qx {
namespace {

constexpr ResourceString kBinaryData = "<Binary Data, Size: %d Bytes>";

}  // namespace

void TBlobMemoryStream::Create(std::string bytes) {
    inherited::Create(std::move(bytes));
    SetRefLifeTime(true);
}

// The event comes after the inherited call, so its handler finds the new contents in place. It
// comes even when `count` is 0.
std::int64_t TBlobMemoryStream::Write(const void* buffer, std::int64_t count) {
    const std::int64_t written = inherited::Write(buffer, count);
    OnWritten();
    return written;
}

void TBlobMemoryStream::SetSize(std::int64_t size) {
    inherited::SetSize(size);
    OnWritten();
}

void TQXDBBlobField::Publish(Publisher<TQXDBBlobField> published) {
    published.Property("Caption", &TQXDBBlobField::GetCaption, &TQXDBBlobField::SetCaption);
}

void TQXDBBlobField::Create(TComponent* owner) {
    inherited::Create(owner);
    // The setters and `SetCOMValue` use the stream without a null check, so it has to exist from
    // the start.
    StartEditStream({});
}

TQXComDataset* TQXDBBlobField::ComDataset() const { return As<TQXComDataset>(GetDataSet()); }

// Casts where `ComDataset` only tests: a dataset of another class raises an exception here instead
// of giving null.
Ref<dao::Fields> TQXDBBlobField::DAOFields() const { return DAOFieldsOf(Cast<TQXComDataset>(GetDataSet())); }

Ref<ado::Fields> TQXDBBlobField::ADOFields() const { return ADOFieldsOf(Cast<TQXComDataset>(GetDataSet())); }

// Chooses the source of every read below: the edit stream when true, the COM column when false. A
// field without a COM dataset counts as not edited.
bool TQXDBBlobField::IsEdited() const {
    TQXComDataset* dataset = ComDataset();
    return dataset && dataset->ActiveRecordIsEdited();
}

void TQXDBBlobField::NotifyFieldchange() {
    if (TQXComDataset* dataset = ComDataset()) dataset->NotifyFieldChange(*this);
}

void TQXDBBlobField::SetCaption(const std::string& value) {
    if (value == caption_) return;
    caption_ = value;
    if (TQXComDataset* dataset = ComDataset()) dataset->DataEvent(deFieldChange, {this});
}

void TQXDBBlobField::CheckCanModify() const {
    const TDataSet& dataset = CheckedDataSet();
    if (GetReadOnly() || (dataset.GetState() != dsEdit && dataset.GetState() != dsInsert)) {
        throw EQXDBError(Format(RStrCannotMofifyField, GetFieldName(), dataset.GetName()), this, "CheckCanModify");
    }
}

/// Each edit has a stream of its own, so that one kept from an earlier edit cannot reach another record.
void TQXDBBlobField::StartEditStream(std::string bytes) {
    // A caller of `BlobStream` may still hold the old stream. Without this line, a late write to
    // it would mark the current edit as modified.
    if (edit_stream_) edit_stream_->OnWritten = nullptr;
    edit_stream_ = NewRef<TBlobMemoryStream>(std::move(bytes));
    // Connected only after the bytes are in, so that loading a value does not count as a change.
    edit_stream_->OnWritten = {this, &TQXDBBlobField::EditStreamWritten};
}

void TQXDBBlobField::EditStreamWritten() {
    SetModified(true);
    // The field's flag is set in any state, the dataset's only while it is editing.
    if (TDataSet* dataset = GetDataSet(); dataset && dataset->IsEditing()) dataset->SetModified(true);
}

std::int64_t TQXDBBlobField::GetBlobSize() const {
    if (IsEdited()) return edit_stream_->GetSize();
    TQXComDataset* dataset = ComDataset();
    // The seek must come first, because `ComColumn` reads whatever row the COM cursor stands on.
    // When there is no record to show, the size is 0.
    return dataset && dataset->SeekShownRecord() ? ComColumn(*dataset, *this).GetSize() : 0;
}

std::string TQXDBBlobField::GetAsString() const {
    if (IsEdited()) return edit_stream_->GetBytes();
    TQXComDataset* dataset = ComDataset();
    return dataset && dataset->SeekShownRecord() ? VarToStr(ComColumn(*dataset, *this).GetValue()) : "";
}

// Only the display text has contents. With 2048 bytes and no caption it is "<Binary Data, Size:
// 2048 Bytes>"; with 0 bytes it is empty even if a caption is set.
std::string TQXDBBlobField::GetText(bool displayText) const {
    if (!displayText) return {};
    return TextOrMessage([this] {
        const std::int64_t size = GetBlobSize();
        if (size == 0) return std::string();
        return caption_.empty() ? Format(kBinaryData, size) : caption_;
    });
}

Ref<TStream> TQXDBBlobField::BlobStream(TBlobStreamMode mode) {
    // This copy has no `OnWritten` handler, so writing to it neither marks the field as modified
    // nor reaches the record. For bmWrite the column is not read at all.
    if (!IsEdited()) return NewRef<TBlobMemoryStream>(mode == bmWrite ? "" : GetAsString());
    // Setting the size fires `OnWritten`, so opening for bmWrite marks the field as modified even
    // if nothing is written afterwards.
    if (mode == bmWrite) edit_stream_->SetSize(0);
    // Every caller within one edit gets the same stream and shares its position, so it is rewound
    // for each of them.
    edit_stream_->SetPosition(0);
    return edit_stream_;
}

// Fills the existing stream rather than a new one, so references taken earlier in this edit see
// the new contents. Unlike a write through the stream, it tells the controls itself.
void TQXDBBlobField::SetAsString(const std::string& value) {
    edit_stream_->SetBytes(value);
    SetModified(true);
    NotifyFieldchange();
}

void TQXDBBlobField::Clear() {
    const TQXComDataset* dataset = ComDataset();
    // A new record gets a fresh stream, which cuts off references kept from the record before.
    // Clearing within an edit keeps the stream, so its holders see it emptied.
    dataset && dataset->IsClearingRecord() ? StartEditStream({}) : edit_stream_->Clear();
    SetModified(true);
    if (IsEdited()) NotifyFieldchange();
}

void TQXDBBlobField::GetCOMValue() {
    // While an edit is pending, the shown record may be another than the edited one.
    if (const TDataSet* dataset = GetDataSet(); dataset && !dataset->IsEditing()) StartEditStream(GetAsString());
}

void TQXDBBlobField::SetCOMValue() {
    TQXComDataset* dataset = ComDataset();
    // A BLOB that was not modified is not sent again when only other fields of the record changed.
    if (!dataset || !GetModified() || GetReadOnly()) return;
    const ComColumn column(*dataset, *this);
    const std::string& bytes = edit_stream_->GetBytes();
    column.SetValue(Null);  // After a post that failed, the column still holds what was appended then.
    if (bytes.empty()) return;
    // The chunk is added to what the column holds, which is Null by now, so this one call carries
    // the whole value.
    column.AppendChunk(GetDataType() == ftMemo ? Variant::OleStr(bytes) : Variant::Bytes(bytes));
}

TGraficTypes TQXDBBlobField::ReadGraficType(TStream& stream) {
    if (QXStreamContainsBitmap(stream)) return gtBitmap;
    if (QXStreamContainsMetaFile(stream)) return gtMetaFile;
    return QXStreamContainsIcon(stream) ? gtIcon : gtUnknown;
}

void TQXDBBlobField::LoadFromBitmap(const TBitmap& bitmap) { SetAsString(bitmap.GetBytes()); }

void TQXDBBlobField::LoadFromMetaFile(const TMetafile& metafile) { SetAsString(metafile.GetBytes()); }

void TQXDBBlobField::LoadFromIcon(const TIcon& icon) { SetAsString(icon.GetBytes()); }

// Fills the picture from the stream, as do the two methods below.
void TQXDBBlobField::SaveToBitmap(TStream& stream, TPicture& picture) { picture.GetBitmap().LoadFromStream(stream); }

void TQXDBBlobField::SaveToMetaFile(TStream& stream, TPicture& picture) {
    picture.GetMetafile().LoadFromStream(stream);
}

void TQXDBBlobField::SaveToIcon(TStream& stream, TPicture& picture) { picture.GetIcon().LoadFromStream(stream); }

void TQXDBBlobField::AssignFromGrafic(const TGraphic* graphic) {
    // A graphic of any other class matches none of these lines, and the field keeps its contents.
    if (const auto* bitmap = As<TBitmap>(graphic)) LoadFromBitmap(*bitmap);
    if (const auto* metafile = As<TMetafile>(graphic)) LoadFromMetaFile(*metafile);
    if (const auto* icon = As<TIcon>(graphic)) LoadFromIcon(*icon);
}

void TQXDBBlobField::AssignToPicture(TPicture* picture) {
    if (!picture) return;
    // The detection must run before the loading: it starts at the rewound position and leaves the
    // stream where the picture begins, and the loaders go on from there.
    const Ref<TStream> stream = BlobStream(bmRead);
    switch (ReadGraficType(*stream)) {
        case gtBitmap: return SaveToBitmap(*stream, *picture);
        case gtMetaFile: return SaveToMetaFile(*stream, *picture);
        case gtIcon: return SaveToIcon(*stream, *picture);
        case gtUnknown: return;
    }
}

void TQXDBBlobField::Assign(TPersistent* source) {
    if (const auto* graphic = As<TGraphic>(source)) {
        AssignFromGrafic(graphic);
    } else if (const auto* picture = As<TPicture>(source)) {
        AssignFromGrafic(picture->GetGraphic());
    } else {
        inherited::Assign(source);
    }
}

void TQXDBBlobField::AssignTo(TPersistent& dest) {
    auto* picture = As<TPicture>(&dest);
    picture ? AssignToPicture(picture) : inherited::AssignTo(dest);
}

void TQXDBMemoField::Create(TComponent* owner) {
    inherited::Create(owner);
    // `SetCOMValue` looks at this type to send the contents as a string instead of a byte array.
    SetDataType(ftMemo);
}

// Ignores the parameter, so the text for editing is the full contents too, where the base class
// gives none.
std::string TQXDBMemoField::GetText(bool) const {
    return TextOrMessage([this] { return GetAsString(); });
}

void TQXDBGraphicField::Create(TComponent* owner) {
    inherited::Create(owner);
    SetDataType(ftGraphic);
}

}  // namespace qx

/*
 * Reads and writes a field's contents through streams that the dataset makes on request, so the
 * field itself holds no bytes. Loading from a file, strings, a stream or a graphic first gathers
 * all bytes in a string, and SetAsString then writes them and tells the dataset that the field
 * changed. Assign and AssignTo choose the conversion by the class of the other object.
 */
#include "platform/data/blob_field.h"

#include "platform/data/dataset.h"
#include "platform/gui/graphics/picture.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/memory_stream.h"
#include "platform/rtl/properties.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/text/format.h"
#include "platform/rtl/text/text.h"

namespace qx {
namespace {

constexpr ResourceString kNoStream = "The dataset cannot open the contents of field '%s'";

/// The first class of graphic that can read the bytes; null when none can.
Owned<TGraphic> ReadGraphic(const std::string& bytes) {
    for (const TGraphicClass type :
         std::initializer_list<TGraphicClass>{Class<TBitmap>(), Class<TIcon>(), Class<TMetafile>()}) {
        // SetBytes turns bytes down by throwing EInvalidGraphic, which only moves on to the next
        // class. Any other exception leaves the function.
        try {
            Owned<TGraphic> graphic = type.New();
            graphic->SetBytes(bytes);
            return graphic;
        } catch (const EInvalidGraphic&) {
            continue;
        }
    }
    return nullptr;
}

}  // namespace

void TBlobField::Publish(Publisher<TBlobField> published) {
    published.Property("BlobType", &TField::GetDataType, &TField::SetDataType);
    published.Property("Size", &TField::GetSize, &TField::SetSize).Default(0);
}

void TBlobField::Create(TComponent* owner) {
    inherited::Create(owner);
    SetDataType(ftBlob);
}

Ref<TStream> TBlobField::OpenStream(TBlobStreamMode mode) const {
    TDataSet& dataset = CheckedDataSet();
    // With no bound dataset a read gets an empty stream, so the field counts as Null, while any
    // other mode has to pass CheckActive first.
    if (!dataset.IsBound()) {
        if (mode == bmRead) return NewRef<TMemoryStream>();
        dataset.CheckActive();
    }
    Ref<TStream> stream = dataset.CreateBlobStream(const_cast<TBlobField&>(*this), mode);
    if (!stream) throw EDatabaseError(Format(kNoStream, GetDisplayName()));
    return stream;
}

Variant TBlobField::GetAsVariant() const {
    std::string bytes = GetAsString();
    return bytes.empty() ? Variant(Null) : Variant(std::move(bytes));
}

void TBlobField::SetAsString(const std::string& value) {
    // The temporary reference to the stream is let go at the end of this statement, before the
    // event makes others read the field.
    OpenStream(bmWrite)->WriteBytes(value);
    CheckedDataSet().DataEvent(deFieldChange, {this});
}

std::string TBlobField::GetText(bool) const {
    const std::string name = GetDataType() == ftMemo ? "(Memo)" : "(Blob)";
    return GetIsNull() ? name : UpperCase(name);
}

void TBlobField::LoadFromStream(TStream& source) {
    source.SetPosition(0);
    // The source is read to its end before the write stream is opened, so a failing read leaves
    // the old contents in place.
    SetAsString(source.ReadToEnd());
}

void TBlobField::LoadFromFile(const std::string& fileName) { SetAsString(ReadFileBytes(fileName)); }

void TBlobField::LoadFromStrings(const TStrings& strings) {
    const auto stream = New<TMemoryStream>();
    strings.SaveToStream(*stream);
    LoadFromStream(*stream);
}

void TBlobField::SaveToFile(const std::string& fileName) const { WriteFileBytes(fileName, GetAsString()); }

void TBlobField::SaveToStrings(TStrings& strings) const { strings.LoadFromStream(*OpenStream(bmRead)); }

void TBlobField::Assign(TPersistent* source) {
    if (const auto* blob = As<TBlobField>(source)) {
        LoadFromBlob(*blob);
    } else if (const auto* strings = As<TStrings>(source)) {
        LoadFromStrings(*strings);
    } else if (const auto* graphic = As<TGraphic>(source)) {
        SetAsString(graphic->GetBytes());
    } else if (const auto* picture = As<TPicture>(source)) {
        // The picture's graphic goes through Assign again and is taken by the branch above.
        Assign(picture->GetGraphic());
    } else {
        inherited::Assign(source);
    }
}

void TBlobField::AssignTo(TPersistent& dest) {
    if (auto* strings = As<TStrings>(&dest)) {
        SaveToStrings(*strings);
    } else if (auto* picture = As<TPicture>(&dest)) {
        // The graphic lives until the end of this statement, so the pointer is good during
        // SetGraphic and not after it.
        picture->SetGraphic(GetIsNull() ? nullptr : ReadGraphic(GetAsString()).get());
    } else {
        inherited::AssignTo(dest);
    }
}

}  // namespace qx

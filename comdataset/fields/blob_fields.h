#pragma once

#include <string>

#include "comdataset/fields/com_column.h"
#include "platform/data/blob_field.h"
#include "platform/rtl/memory_stream.h"

namespace qx {

class TBitmap;
class TGraphic;
class TIcon;
class TMetafile;
class TPicture;

/// The contents of a BLOB. It lives as long as its references, so it may outlive its field.
class TBlobMemoryStream : public TMemoryStream {
    QX_CLASS(TBlobMemoryStream, TMemoryStream);

public:
    std::int64_t Write(const void* buffer, std::int64_t count) override;
    void SetSize(std::int64_t size) override;

    /// After `Write` and `SetSize`.
    Event<void()> OnWritten;

protected:
    void Create(std::string bytes = {});
};

enum class TGraficTypes { gtUnknown, gtBitmap, gtMetaFile, gtIcon };
using enum TGraficTypes;

/// A BLOB of a `TQXComDataset`. It reads live from the COM recordset, and keeps an edit in a stream until the post.
/// Its setters do not check the dataset's state: outside an edit, what they store is never written.
class TQXDBBlobField : public Implements<TBlobField, IQXField> {
    QX_CLASS(TQXDBBlobField, TBlobField);

public:
    /// Shown in place of the size when there are contents.
    const std::string& GetCaption() const { return caption_; }
    void SetCaption(const std::string& value);

    bool GetModified() const override { return inherited::GetModified(); }
    void SetModified(bool value) override { inherited::SetModified(value); }
    void GetCOMValue() override;
    /// Writes empty contents as Null, and a memo up to its first zero byte.
    void SetCOMValue() override;

    std::int64_t GetBlobSize() const override;
    std::string GetAsString() const override;
    /// The empty text for Null.
    Variant GetAsVariant() const override { return GetAsString(); }
    void SetAsString(const std::string& value) override;
    void SetAsVariant(const Variant& value) override { SetAsString(VarToStr(value)); }
    void Clear() override;
    /// Takes a bitmap, a metafile or an icon, alone or in a picture, and ignores other graphics.
    void Assign(TPersistent* source) override;

    /// The stream of the edit at its start, emptied for bmWrite. For a record that is not being edited, a copy.
    Ref<TStream> BlobStream(TBlobStreamMode mode);
    /// Tells the controls of what was written through a stream.
    void NotifyFieldchange();
    /// Throws EQXDBError unless the field can be changed now.
    void CheckCanModify() const;
    Ref<dao::Fields> DAOFields() const;
    Ref<ado::Fields> ADOFields() const;
    /// Replaces the contents of the edit without marking them as modified.
    void CopyOLEStrIntoEditStream(std::string text) { edit_stream_->SetBytes(std::move(text)); }

    /// Leaves the stream at the start of the picture, which for a bitmap may lie behind an OLE header.
    static TGraficTypes ReadGraficType(TStream& stream);
    void AssignFromGrafic(const TGraphic* graphic);
    /// Contents that are no picture leave it as it is.
    void AssignToPicture(TPicture* picture);
    void LoadFromBitmap(const TBitmap& bitmap);
    void LoadFromMetaFile(const TMetafile& metafile);
    void LoadFromIcon(const TIcon& icon);
    static void SaveToBitmap(TStream& stream, TPicture& picture);
    static void SaveToMetaFile(TStream& stream, TPicture& picture);
    static void SaveToIcon(TStream& stream, TPicture& picture);

    static void Publish(Publisher<TQXDBBlobField> published);

protected:
    void Create(TComponent* owner) override;
    void AssignTo(TPersistent& dest) override;
    std::string GetText(bool displayText) const override;
    int GetDefaultWidth() const override { return 30; }

private:
    TQXComDataset* ComDataset() const;
    bool IsEdited() const;
    void StartEditStream(std::string bytes);
    void EditStreamWritten();

    std::string caption_;
    Ref<TBlobMemoryStream> edit_stream_;
};

/// Shows its contents as its text.
class TQXDBMemoField : public TQXDBBlobField {
    QX_CLASS(TQXDBMemoField, TQXDBBlobField);

protected:
    void Create(TComponent* owner) override;
    std::string GetText(bool displayText) const override;
};

class TQXDBGraphicField : public TQXDBBlobField {
    QX_CLASS(TQXDBGraphicField, TQXDBBlobField);

protected:
    void Create(TComponent* owner) override;
};

}  // namespace qx

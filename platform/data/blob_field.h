#pragma once

#include <cstdint>
#include <string>

#include "platform/data/field.h"
#include "platform/rtl/stream.h"

namespace qx {

class TStrings;

/// A field of any length, read and written through the dataset's `CreateBlobStream`. Empty contents are Null.
/// `Assign` works in both directions with string lists and pictures.
class TBlobField : public TField {
    QX_CLASS(TBlobField, TField);

public:
    bool IsBlob() const override { return true; }
    /// Whether the contents have been written since editing began, in a dataset that keeps track.
    virtual bool GetModified() const { return modified_; }
    virtual void SetModified(bool value) { modified_ = value; }
    virtual std::int64_t GetBlobSize() const { return OpenStream(bmRead)->GetSize(); }

    bool GetIsNull() const override { return GetBlobSize() == 0; }
    void Clear() override { SetAsString({}); }
    Variant GetAsVariant() const override;
    /// The bytes, whatever they are.
    std::string GetAsString() const override { return OpenStream(bmRead)->ReadToEnd(); }
    void SetAsString(const std::string& value) override;
    void Assign(TPersistent* source) override;

    // Each of these replaces the contents, and leaves them alone when the source cannot be read.
    /// Takes the whole stream, wherever its position is.
    void LoadFromStream(TStream& source);
    void LoadFromFile(const std::string& fileName);
    void LoadFromStrings(const TStrings& strings);
    void LoadFromBlob(const TBlobField& source) { SetAsString(source.GetAsString()); }

    void SaveToStream(TStream& dest) const { dest.WriteBytes(GetAsString()); }
    void SaveToFile(const std::string& fileName) const;
    void SaveToStrings(TStrings& strings) const;

    static void Publish(Publisher<TBlobField> published);

protected:
    void Create(TComponent* owner) override;
    void AssignTo(TPersistent& dest) override;
    /// "(Blob)" or "(Memo)", in capitals when there are contents.
    std::string GetText(bool displayText) const override;
    void SetVarValue(const Variant& value) override { SetAsString(value.AsString()); }

private:
    Ref<TStream> OpenStream(TBlobStreamMode mode) const;

    bool modified_ = false;
};

}  // namespace qx

#pragma once

#include "foundation/interfaced_object.h"
#include "foundation/interfaces/storage.h"

namespace qx {

/// Typed values over any source of named texts. Dates and floating-point numbers are kept in the user's locale, byte
/// blocks as hexadecimal digits, and variants as "type code,text". The controller, while there is one, answers the
/// interfaces that the storage lacks.
class TQXValueStorageImpl
    : public Implements<TQXInterfacedObject, IQXBinaryStorage, IQXValueStorage, IQXStringStorage> {
    QX_CLASS(TQXValueStorageImpl, TQXInterfacedObject);

public:
    HRESULT QueryInterface(const IntfOut& intf) override;

    std::string ReadString(const std::string& valueName, const std::string& defaultValue) override;
    void WriteString(const std::string& valueName, const std::string& value) override;

    int ReadInteger(const std::string& valueName, int defaultValue) override;
    std::int64_t ReadInt64(const std::string& valueName, std::int64_t defaultValue) override;
    bool ReadBoolean(const std::string& valueName, bool defaultValue) override;
    TDateTime ReadDateTime(const std::string& valueName, TDateTime defaultValue) override;
    double ReadDouble(const std::string& valueName, double defaultValue) override;
    /// A text without a type code is taken to be of the default's type.
    OleVariant ReadVariant(const std::string& valueName, const OleVariant& defaultValue) override;

    void WriteInteger(const std::string& valueName, int value) override { WriteInt64(valueName, value); }
    void WriteInt64(const std::string& valueName, std::int64_t value) override;
    void WriteBoolean(const std::string& valueName, bool value) override;
    void WriteDateTime(const std::string& valueName, TDateTime value) override;
    void WriteDouble(const std::string& valueName, double value) override;
    void WriteVariant(const std::string& valueName, const OleVariant& value) override;

    int ReadBinary(const std::string& valueName, void* buffer, int bufferSize, bool zeroFill) override;
    void WriteBinary(const std::string& valueName, const void* buffer, int size) override;

protected:
    /// Without a reader every value is absent, and without a writer writes do nothing.
    void Create(TObject* controller, TQXReadStringFunc readString, TQXWriteStringProc writeString, bool refLifeTime);
    /// `stringStorage` is null, or has to answer `IQXStringStorage`.
    void Create(TObject* controller, IUnknown* stringStorage, bool refLifeTime);

private:
    Weak<TObject> controller_;
    TQXReadStringFunc read_string_;
    TQXWriteStringProc write_string_;
    Ref<IQXStringStorage> string_storage_;
};

/// The stored form of a variant.
std::string QXFormatVariantValue(int varType, std::string_view text);
/// 0 for a character that is no hexadecimal digit.
Byte QXValueHexDigit(char c);
/// The byte that two characters stand for.
Byte QXValueHexByte(const char* digits);

}  // namespace qx

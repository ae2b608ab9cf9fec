#include "foundation/storage/value_storage.h"

#include <algorithm>
#include <cstring>

#include "foundation/conversions.h"
#include "foundation/queries.h"
#include "platform/rtl/text/dates.h"
#include "platform/rtl/text/format.h"
#include "platform/rtl/text/numbers.h"

namespace qx {
namespace {

std::string BooleanText(bool value) { return value ? "1" : "0"; }
std::string DateText(TDateTime value) { return DateTimeToStr(value); }
std::string DoubleText(double value) { return FloatToStr(value); }

template <class T, class Print, class Parse>
T ReadTyped(IQXStringStorage& storage, const std::string& valueName, T defaultValue, Print print, Parse parse) {
    try {
        const std::string defaultText = print(defaultValue);
        const std::string text = storage.ReadString(valueName, defaultText);
        return text == defaultText ? defaultValue : parse(text);  // The text may be less exact than the default.
    } catch (...) {
        return defaultValue;
    }
}

Variant ParseVariant(std::string_view text, int defaultType) {
    int type = defaultType;
    if (text.find(',') != std::string_view::npos) {
        text.remove_prefix(std::min(text.find_first_not_of(','), text.size()));
        const std::string_view code = text.substr(0, text.find(','));
        type = StrToInt(code);
        text.remove_prefix(std::min(code.size() + 1, text.size()));
    }
    if (type == varEmpty) return {};
    if (type == varNull) return Null;
    if (!std::in_range<TVarType>(type)) RaiseRangeError();
    return Variant(text).AsType(static_cast<TVarType>(type));
}

}  // namespace

std::string QXFormatVariantValue(int varType, std::string_view text) { return Format("%d,%s", varType, text); }

Byte QXValueHexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    const char lower = static_cast<char>(c | 0x20);
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : 0;
}

Byte QXValueHexByte(const char* digits) { return QXValueHexDigit(digits[0]) * 16 + QXValueHexDigit(digits[1]); }

void TQXValueStorageImpl::Create(TObject* controller, TQXReadStringFunc readString, TQXWriteStringProc writeString,
                                 bool refLifeTime) {
    inherited::Create(refLifeTime);
    controller_ = controller;
    read_string_ = std::move(readString);
    write_string_ = std::move(writeString);
}

void TQXValueStorageImpl::Create(TObject* controller, IUnknown* stringStorage, bool refLifeTime) {
    inherited::Create(refLifeTime);
    controller_ = controller;
    if (stringStorage) QXCheckQueryInterface(stringStorage, string_storage_, "TQXValueStorageImpl.Create");
}

HRESULT TQXValueStorageImpl::QueryInterface(const IntfOut& intf) {
    const HRESULT result = inherited::QueryInterface(intf);
    return Failed(result) && controller_ ? controller_->QueryInterface(intf) : result;
}

std::string TQXValueStorageImpl::ReadString(const std::string& valueName, const std::string& defaultValue) {
    if (read_string_) return read_string_(valueName, defaultValue);
    return string_storage_ ? string_storage_->ReadString(valueName, defaultValue) : defaultValue;
}

void TQXValueStorageImpl::WriteString(const std::string& valueName, const std::string& value) {
    if (write_string_) {
        write_string_(valueName, value);
    } else if (string_storage_) {
        string_storage_->WriteString(valueName, value);
    }
}

int TQXValueStorageImpl::ReadInteger(const std::string& valueName, int defaultValue) {
    return ReadTyped(*this, valueName, defaultValue, IntToStr, StrToInt);
}

std::int64_t TQXValueStorageImpl::ReadInt64(const std::string& valueName, std::int64_t defaultValue) {
    return ReadTyped(*this, valueName, defaultValue, IntToStr, StrToInt64);
}

bool TQXValueStorageImpl::ReadBoolean(const std::string& valueName, bool defaultValue) {
    return ReadTyped(*this, valueName, defaultValue, BooleanText, QXStrToBool);
}

TDateTime TQXValueStorageImpl::ReadDateTime(const std::string& valueName, TDateTime defaultValue) {
    return ReadTyped(*this, valueName, defaultValue, DateText,
                     [](const std::string& text) { return StrToDateTime(text); });
}

double TQXValueStorageImpl::ReadDouble(const std::string& valueName, double defaultValue) {
    return ReadTyped(*this, valueName, defaultValue, DoubleText,
                     [](const std::string& text) { return StrToFloat(text); });
}

OleVariant TQXValueStorageImpl::ReadVariant(const std::string& valueName, const OleVariant& defaultValue) {
    try {
        const std::string text = ReadString(valueName, "");
        const bool absent = text.empty() && !ReadString(valueName, "absent").empty();
        return absent ? defaultValue : ParseVariant(text, defaultValue.Type() & varTypeMask);
    } catch (...) {
        return defaultValue;
    }
}

void TQXValueStorageImpl::WriteInt64(const std::string& valueName, std::int64_t value) {
    WriteString(valueName, IntToStr(value));
}

void TQXValueStorageImpl::WriteBoolean(const std::string& valueName, bool value) {
    WriteString(valueName, BooleanText(value));
}

void TQXValueStorageImpl::WriteDateTime(const std::string& valueName, TDateTime value) {
    WriteString(valueName, DateText(value));
}

void TQXValueStorageImpl::WriteDouble(const std::string& valueName, double value) {
    WriteString(valueName, DoubleText(value));
}

void TQXValueStorageImpl::WriteVariant(const std::string& valueName, const OleVariant& value) {
    const std::string text = value.IsEmpty() ? "<None>" : value.IsNull() ? "NULL" : value.AsString();
    WriteString(valueName, QXFormatVariantValue(value.Type() & varTypeMask, text));
}

int TQXValueStorageImpl::ReadBinary(const std::string& valueName, void* buffer, int bufferSize, bool zeroFill) {
    if (zeroFill && bufferSize > 0) std::memset(buffer, 0, bufferSize);
    const std::string digits = ReadString(valueName, "");
    const auto storedSize = static_cast<int>(digits.size() / 2);
    if (bufferSize == 0) return storedSize;
    const int count = std::clamp(bufferSize, 0, storedSize);
    for (int i = 0; i < count; ++i) static_cast<Byte*>(buffer)[i] = QXValueHexByte(&digits[std::size_t{2} * i]);
    return count;
}

void TQXValueStorageImpl::WriteBinary(const std::string& valueName, const void* buffer, int size) {
    WriteString(valueName, BinToHex(std::string_view(static_cast<const char*>(buffer), std::max(size, 0))));
}

}  // namespace qx

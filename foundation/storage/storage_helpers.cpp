#include "foundation/storage/storage_helpers.h"

#include <climits>

#include "foundation/collections/string_list.h"
#include "foundation/queries.h"
#include "foundation/storage/storage_base.h"
#include "foundation/text/string_utils.h"
#include "platform/gui/geometry.h"
#include "platform/gui/graphics/font.h"
#include "platform/rtl/text/text.h"
#include "platform/rtl/text/unicode.h"

namespace qx {
namespace {

constexpr int kNoCoordinate = INT_MIN;

constexpr std::pair<const char*, int TRect::*> kEdges[] = {
    {"Left", &TRect::Left}, {"Top", &TRect::Top}, {"Right", &TRect::Right}, {"Bottom", &TRect::Bottom}};

constexpr std::pair<const char*, TFontStyle> kStyles[] = {
    {"Bold", fsBold}, {"Italic", fsItalic}, {"Underline", fsUnderline}, {"Strikeout", fsStrikeOut}};

std::string Prefixed(const std::string& prefix, const char* word) { return prefix + " " + word; }

Owned<TQXStringList> ValueNames(IUnknown* storage) {
    auto names = New<TQXStringList>();
    QXReadValueNames(storage, names);
    return names;
}

/// What loading and storing differ in.
struct Direction {
    bool creates_key;
    void (IQXLoadStoreData::*transfer)(IQXValueStorage*);
};

constexpr Direction kLoad{false, &IQXLoadStoreData::LoadData};
constexpr Direction kStore{true, &IQXLoadStoreData::StoreData};

void UnderKey(IUnknown* storage, const std::string& key, Direction direction, const std::function<void()>& work) {
    auto keeper = New<TQXKeyPathKeeper>(storage, "", false);
    TryFinally(
        [&] {
            if (QXOpenKey(storage, key, direction.creates_key)) work();
        },
        [&] { keeper.reset(); });
}

void TransferByProc(IQXValueStorage* storage, const std::string& key, Direction direction, const TQXStorageProc& proc) {
    if (storage && !key.empty() && proc) UnderKey(storage, key, direction, [&] { proc(storage); });
}

void TransferObject(IQXValueStorage* storage, const std::string& key, Direction direction, IUnknown* object) {
    if (const auto data = Query<IQXLoadStoreData>(object))
        TransferByProc(storage, key, direction, {data.get(), direction.transfer});
}

void TransferTree(TComponent& component, IQXValueStorage* storage, Direction direction, OpenArray<TClass> classes,
                  bool recursive) {
    if (const auto data = Query<IQXLoadStoreData>(&component); data && QXIsOneOfClasses(&component, classes)) {
        std::invoke(direction.transfer, *data, storage);
    }
    // By index, since loading may add or free components.
    for (int i = 0; recursive && i < component.GetComponentCount(); ++i) {
        TransferTree(*component.GetComponents()[i], storage, direction, classes, true);
    }
}

void TransferComponents(TComponent* component, IUnknown* storage, const std::string& key, Direction direction,
                        OpenArray<TClass> classes, bool recursive) {
    const auto values = Query<IQXValueStorage>(storage);
    if (!component || !values) return;
    UnderKey(storage, key, direction, [&] { TransferTree(*component, values, direction, classes, recursive); });
}

template <class Write, class Value>
void Store(IQXValueStorage* storage, const std::string& valueName, Write write, const Value& value, bool isDefault) {
    if (isDefault) {
        QXDeleteValue(storage, valueName);
    } else if (storage) {
        (storage->*write)(valueName, value);
    }
}

}  // namespace

bool QXDeleteKey(IUnknown* storage, const std::string& key) {
    const auto directory = Query<IQXKeyValueDirectory>(storage);
    return directory && directory->DeleteKey(key);
}

bool QXDeleteAbsoluteKey(IUnknown* storage, const std::string& key) {
    return QXDeleteKey(storage, "\\" + QXStrip(key, CKeySeparators));
}

std::string QXGetKeyPath(IUnknown* storage) {
    const auto directory = Query<IQXKeyValueDirectory>(storage);
    return directory ? directory->CurrentKeyPath() : "";
}

void QXReadSubKeyNames(IUnknown* storage, IQXStrings* names) {
    if (const auto directory = Query<IQXKeyValueDirectory>(storage)) directory->ReadSubKeyNames(names);
}

void QXReadValueNames(IUnknown* storage, IQXStrings* names) {
    if (const auto directory = Query<IQXKeyValueDirectory>(storage)) directory->ReadValueNames(names);
}

bool QXValueNameExists(IUnknown* storage, const std::string& valueName) {
    return ValueNames(storage)->IndexOf(valueName) >= 0;
}

bool QXDeleteValue(IUnknown* storage, const std::string& valueName) {
    const auto directory = Query<IQXKeyValueDirectory>(storage);
    return directory && directory->DeleteValue(valueName);
}

void QXDeletePrefixedValues(IUnknown* storage, const std::string& prefix) {
    for (const std::string& name : ValueNames(storage)->GetLines()) {
        if (AnsiSameText(Utf8Left(name, Utf8Length(prefix)), prefix)) QXDeleteValue(storage, name);
    }
}

void QXLoadFromKey(IQXValueStorage* storage, const std::string& key, const TQXStorageProc& loadProc) {
    TransferByProc(storage, key, kLoad, loadProc);
}

void QXLoadFromKey(IQXValueStorage* storage, const std::string& key, IUnknown* object) {
    TransferObject(storage, key, kLoad, object);
}

void QXStoreToKey(IQXValueStorage* storage, const std::string& key, const TQXStorageProc& storeProc) {
    TransferByProc(storage, key, kStore, storeProc);
}

void QXStoreToKey(IQXValueStorage* storage, const std::string& key, IUnknown* object) {
    TransferObject(storage, key, kStore, object);
}

void QXLoadComponentData(TComponent* component, IUnknown* storage, const std::string& key, OpenArray<TClass> classes,
                         bool recursive) {
    TransferComponents(component, storage, key, kLoad, classes, recursive);
}

void QXStoreComponentData(TComponent* component, IUnknown* storage, const std::string& key, OpenArray<TClass> classes,
                          bool recursive) {
    TransferComponents(component, storage, key, kStore, classes, recursive);
}

bool QXReadWindowRect(IQXValueStorage* storage, const std::string& prefix, TRect& rect) {
    if (!storage) return false;
    for (const auto& [word, edge] : kEdges)
        rect.*edge = storage->ReadInteger(Trim(Prefixed(prefix, word)), kNoCoordinate);
    return rect.Left != kNoCoordinate && rect.Top != kNoCoordinate;
}

void QXWriteWindowRect(IQXValueStorage* storage, const std::string& prefix, const TRect& rect) {
    for (const auto& [word, edge] : kEdges)
        QXStoreInteger(storage, Trim(Prefixed(prefix, word)), rect.*edge, kNoCoordinate);
}

void QXReadFont(IQXValueStorage* storage, const std::string& prefix, TFont& font) {
    if (!storage) return;
    const auto read = [&](const char* word, int fallback) {
        return storage->ReadInteger(Prefixed(prefix, word), fallback);
    };
    font.SetCharset(static_cast<TFontCharset>(read("charset", DEFAULT_CHARSET)));
    font.SetColor(read("Color", 0));
    font.SetHeight(read("Height", -11));
    font.SetName(storage->ReadString(Prefixed(prefix, "Name"), "MS Sans Serif"));
    const int pitch = read("Pitch", Ord(fpDefault));
    font.SetPitch(pitch >= 0 && pitch <= Ord(fpFixed) ? static_cast<TFontPitch>(pitch) : fpDefault);
    font.SetSize(read("Size", 8));
    TFontStyles styles = font.GetStyle();
    for (const auto& [word, style] : kStyles)
        styles.Put(style, storage->ReadBoolean(Prefixed(prefix, word), styles.Contains(style)));
    font.SetStyle(styles);
}

void QXWriteFont(IQXValueStorage* storage, const std::string& prefix, const TFont& font) {
    if (!storage) return;
    const auto write = [&](const char* word, int value) { storage->WriteInteger(Prefixed(prefix, word), value); };
    write("charset", font.GetCharset());
    write("Color", font.GetColor());
    write("Height", font.GetHeight());
    storage->WriteString(Prefixed(prefix, "Name"), font.GetName());
    write("Pitch", Ord(font.GetPitch()));
    write("Size", font.GetSize());
    for (const auto& [word, style] : kStyles)
        storage->WriteBoolean(Prefixed(prefix, word), font.GetStyle().Contains(style));
}

void QXStoreString(IQXValueStorage* storage, const std::string& valueName, const std::string& value,
                   const std::string& defaultValue) {
    Store(storage, valueName, &IQXValueStorage::WriteString, value, AnsiSameText(value, defaultValue));
}

void QXStoreInteger(IQXValueStorage* storage, const std::string& valueName, int value, int defaultValue) {
    Store(storage, valueName, &IQXValueStorage::WriteInteger, value, value == defaultValue);
}

void QXStoreInt64(IQXValueStorage* storage, const std::string& valueName, std::int64_t value,
                  std::int64_t defaultValue) {
    Store(storage, valueName, &IQXValueStorage::WriteInt64, value, value == defaultValue);
}

void QXStoreBoolean(IQXValueStorage* storage, const std::string& valueName, bool value, bool defaultValue) {
    Store(storage, valueName, &IQXValueStorage::WriteBoolean, value, value == defaultValue);
}

void QXStoreDateTime(IQXValueStorage* storage, const std::string& valueName, TDateTime value, TDateTime defaultValue) {
    Store(storage, valueName, &IQXValueStorage::WriteDateTime, value, value == defaultValue);
}

void QXStoreDouble(IQXValueStorage* storage, const std::string& valueName, double value, double defaultValue) {
    Store(storage, valueName, &IQXValueStorage::WriteDouble, value, value == defaultValue);
}

void QXStoreVariant(IQXValueStorage* storage, const std::string& valueName, const Variant& value,
                    const Variant& defaultValue) {
    Store(storage, valueName, &IQXValueStorage::WriteVariant, value, value == defaultValue);
}

}  // namespace qx

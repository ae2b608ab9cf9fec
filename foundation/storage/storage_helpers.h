#pragma once

// Value storages of any class. For a null storage, or one without the interface that is needed, each of these does
// nothing and answers false or an empty text. `QXOpenKey` and `QXOpenAbsoluteKey` come with the key path keeper.

#include <string>

#include "foundation/interfaces/storage.h"
#include "foundation/keepers.h"
#include "foundation/open_array.h"

namespace qx {

class TFont;
struct TRect;

bool QXDeleteKey(IUnknown* storage, const std::string& key);
/// `key` lies below the base key, whatever the current one is.
bool QXDeleteAbsoluteKey(IUnknown* storage, const std::string& key);
std::string QXGetKeyPath(IUnknown* storage);

// These work on the current key, and ignore letter case.

void QXReadSubKeyNames(IUnknown* storage, IQXStrings* names);
void QXReadValueNames(IUnknown* storage, IQXStrings* names);
bool QXValueNameExists(IUnknown* storage, const std::string& valueName);
bool QXDeleteValue(IUnknown* storage, const std::string& valueName);
void QXDeletePrefixedValues(IUnknown* storage, const std::string& prefix);
inline void QXDeleteValues(IUnknown* storage) { QXDeletePrefixedValues(storage, ""); }

// These open `key` for the time of the call. Loading does nothing when it does not exist; storing creates it.

using TQXStorageProc = Event<void(IQXValueStorage* storage)>;

/// These four do nothing for an empty key. `object` answers `IQXLoadStoreData`.
void QXLoadFromKey(IQXValueStorage* storage, const std::string& key, const TQXStorageProc& loadProc);
void QXLoadFromKey(IQXValueStorage* storage, const std::string& key, IUnknown* object);
void QXStoreToKey(IQXValueStorage* storage, const std::string& key, const TQXStorageProc& storeProc);
void QXStoreToKey(IQXValueStorage* storage, const std::string& key, IUnknown* object);

/// For the component, and when `recursive` for all that it owns, depth first. Only those take part that answer
/// `IQXLoadStoreData` and are of one of `classes`, or of any class when there are none.
void QXLoadComponentData(TComponent* component, IUnknown* storage, const std::string& key, OpenArray<TClass> classes,
                         bool recursive);
void QXStoreComponentData(TComponent* component, IUnknown* storage, const std::string& key, OpenArray<TClass> classes,
                          bool recursive);

// These keep several values, whose names begin with `prefix` and a blank.

/// True when the left and the top edge were stored. An edge that was not becomes the least integer.
bool QXReadWindowRect(IQXValueStorage* storage, const std::string& prefix, TRect& rect);
void QXWriteWindowRect(IQXValueStorage* storage, const std::string& prefix, const TRect& rect);
/// A style that was not stored stays; anything else becomes that of black MS Sans Serif of 8 points.
void QXReadFont(IQXValueStorage* storage, const std::string& prefix, TFont& font);
void QXWriteFont(IQXValueStorage* storage, const std::string& prefix, const TFont& font);

// These write a value, or delete it when it equals the default.

/// Letter case is ignored in that comparison.
void QXStoreString(IQXValueStorage* storage, const std::string& valueName, const std::string& value,
                   const std::string& defaultValue);
void QXStoreInteger(IQXValueStorage* storage, const std::string& valueName, int value, int defaultValue);
void QXStoreInt64(IQXValueStorage* storage, const std::string& valueName, std::int64_t value,
                  std::int64_t defaultValue);
void QXStoreBoolean(IQXValueStorage* storage, const std::string& valueName, bool value, bool defaultValue);
void QXStoreDateTime(IQXValueStorage* storage, const std::string& valueName, TDateTime value, TDateTime defaultValue);
void QXStoreDouble(IQXValueStorage* storage, const std::string& valueName, double value, double defaultValue);
void QXStoreVariant(IQXValueStorage* storage, const std::string& valueName, const Variant& value,
                    const Variant& defaultValue);

}  // namespace qx

#pragma once

// Keeps small secrets out of plain sight. This is obfuscation, not protection: the cipher is RC4 without a salt, under
// a key that any program of the machine or the user can work out.

#include <string>

#include "platform/rtl/object.h"
#include "platform/system/registry.h"

namespace qx {

/// The key GUIDs of last resort, for when the registry can supply none. An application may set its own.
extern TGUID CDfltMachineGuid;
extern TGUID CDfltUserGuid;

/// The GUID in a value of the registry's cryptography key, which is made when it is missing; on any failure the
/// default.
TGUID QXCryptGuid(const std::string& valueName, HKEY rootKey, const TGUID& defaultGuid);
TGUID QXMachineGuid();
TGUID QXUserGuid();

// The result is as long as the input. A failure throws ECryptException in the name of `raisor`.

void QXEncryptData(void* data, LongWord dataSize, const TGUID& keyGuid, const TObject* raisor = nullptr);
void QXDecryptData(void* data, LongWord dataSize, const TGUID& keyGuid, const TObject* raisor = nullptr);
TGUID QXEncryptGuid(TGUID guid, const TGUID& keyGuid, const TObject* raisor = nullptr);
TGUID QXDecryptGuid(TGUID guid, const TGUID& keyGuid, const TObject* raisor = nullptr);
std::string QXEncryptString(std::string text, const TGUID& keyGuid, const TObject* raisor = nullptr);
std::string QXDecryptString(std::string text, const TGUID& keyGuid, const TObject* raisor = nullptr);

/// Writes the text, up to its first zero byte, to an `IQXBinaryStorage`. An empty text deletes the value.
void QXWriteEncryptedString(IUnknown* storage, const std::string& valueName, const std::string& value,
                            const TGUID& keyGuid, const TObject* raisor = nullptr);
/// The default for an absent value, and on any failure.
std::string QXReadEncryptedString(IUnknown* storage, const std::string& valueName, const TGUID& keyGuid,
                                  const std::string& defaultValue);

/// The same under `QXMachineGuid`.
void QXWriteEncryptedString(IUnknown* storage, const std::string& valueName, const std::string& value,
                            const TObject* raisor = nullptr);
std::string QXReadEncryptedString(IUnknown* storage, const std::string& valueName, const std::string& defaultValue);

}  // namespace qx

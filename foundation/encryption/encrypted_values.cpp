#include "foundation/encryption/encrypted_values.h"

#include "foundation/encryption/crypt_objects.h"
#include "foundation/guids.h"
#include "foundation/queries.h"
#include "foundation/storage/storage_helpers.h"
#include "platform/rtl/text/format.h"

namespace qx {

constinit TGUID CDfltMachineGuid = "{7E1C5A93-24B8-4D6F-A0E7-58C3916BD2F4}"_guid;
constinit TGUID CDfltUserGuid = "{C84F02D1-9B63-47AE-85D9-1F7A3E60B5C2}"_guid;

TGUID QXCryptGuid(const std::string& valueName, HKEY rootKey, const TGUID& defaultGuid) {
    try {
        TRegistry registry(rootKey);
        registry.OpenKey(CryptographyKeyPath);
        if (registry.ReadString(valueName).empty()) {
            Assert(registry.OpenKey(CryptographyKeyPath, true), Format("Failed to open Key for %s", valueName));
            registry.WriteStringIfEmpty(valueName, QXGuidToString(QXCreateGuid()));
        }
        return QXStringToGUID(registry.ReadString(valueName), nullptr, "QXCryptGuid");
    } catch (const Exception&) {
        return defaultGuid;
    }
}

TGUID QXMachineGuid() { return QXCryptGuid("MachineGuid", HKEY_LOCAL_MACHINE, CDfltMachineGuid); }

TGUID QXUserGuid() { return QXCryptGuid("UserGuid", HKEY_CURRENT_USER, CDfltUserGuid); }

void QXEncryptData(void* data, LongWord dataSize, const TGUID& keyGuid, const TObject* raisor) {
    if (dataSize == 0) return;
    const auto key = KeyOfGuid(keyGuid, CALG_RC4);
    CryptCheck(CryptEncrypt(key->GetHandle(), true, data, dataSize), raisor, "QXEncryptData");
}

void QXDecryptData(void* data, LongWord dataSize, const TGUID& keyGuid, const TObject* raisor) {
    if (dataSize == 0) return;
    const auto key = KeyOfGuid(keyGuid, CALG_RC4);
    CryptCheck(CryptDecrypt(key->GetHandle(), true, data, dataSize), raisor, "QXDecryptData");
}

TGUID QXEncryptGuid(TGUID guid, const TGUID& keyGuid, const TObject* raisor) {
    QXEncryptData(&guid, sizeof guid, keyGuid, raisor);
    return guid;
}

TGUID QXDecryptGuid(TGUID guid, const TGUID& keyGuid, const TObject* raisor) {
    QXDecryptData(&guid, sizeof guid, keyGuid, raisor);
    return guid;
}

std::string QXEncryptString(std::string text, const TGUID& keyGuid, const TObject* raisor) {
    QXEncryptData(text.data(), static_cast<LongWord>(text.size()), keyGuid, raisor);
    return text;
}

std::string QXDecryptString(std::string text, const TGUID& keyGuid, const TObject* raisor) {
    QXDecryptData(text.data(), static_cast<LongWord>(text.size()), keyGuid, raisor);
    return text;
}

void QXWriteEncryptedString(IUnknown* storage, const std::string& valueName, const std::string& value,
                            const TGUID& keyGuid, const TObject* raisor) {
    if (value.empty()) {
        QXDeleteValue(storage, valueName);
        return;
    }
    const auto binary = CheckedQuery<IQXBinaryStorage>(storage, "QXWriteEncryptedString");
    const std::string bytes = QXEncryptString(value.substr(0, value.find('\0')), keyGuid, raisor);
    binary->WriteBinary(valueName, bytes.data(), static_cast<int>(bytes.size()));
}

std::string QXReadEncryptedString(IUnknown* storage, const std::string& valueName, const TGUID& keyGuid,
                                  const std::string& defaultValue) {
    try {
        const auto binary = CheckedQuery<IQXBinaryStorage>(storage, "QXReadEncryptedString");
        const int size = binary->ReadBinary(valueName, nullptr, 0, true);
        if (size <= 0) return defaultValue;
        std::string bytes(size, '\0');
        Assert(binary->ReadBinary(valueName, bytes.data(), size, true) == size, "the value changed while it was read");
        return QXDecryptString(std::move(bytes), keyGuid);
    } catch (...) {
        return defaultValue;
    }
}

void QXWriteEncryptedString(IUnknown* storage, const std::string& valueName, const std::string& value,
                            const TObject* raisor) {
    QXWriteEncryptedString(storage, valueName, value, QXMachineGuid(), raisor);
}

std::string QXReadEncryptedString(IUnknown* storage, const std::string& valueName, const std::string& defaultValue) {
    return QXReadEncryptedString(storage, valueName, QXMachineGuid(), defaultValue);
}

}  // namespace qx

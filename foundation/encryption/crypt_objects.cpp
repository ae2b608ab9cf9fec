#include "foundation/encryption/crypt_objects.h"

#include <mutex>

#include "foundation/queries.h"
#include "foundation/streams/transfers.h"
#include "platform/rtl/library.h"
#include "platform/system/last_error.h"

namespace qx {
namespace {

struct SharedProvider {
    std::mutex mutex;
    Ref<IUnknown> provider;
};

constinit Global<SharedProvider> shared;

}  // namespace

void CryptCheck(bool success, const TObject* raisor, const std::string& routineName, int helpContext) {
    if (!success) throw ECryptException(SysErrorMessage(GetLastError()), raisor, routineName, svError, helpContext);
}

void TQXCryptServiceProvider::Create(LongWord providerType, const std::string& providerName, LongWord flags) {
    inherited::Create();
    const char* name = providerName.empty() ? nullptr : providerName.c_str();
    CryptCheck(CryptAcquireContextA(handle_, name, providerType, flags), this, "CryptAcquireContextA");
}

void TQXCryptServiceProvider::Destroy() {
    if (handle_ != 0) CryptReleaseContext(std::exchange(handle_, 0));
    inherited::Destroy();
}

Ref<IUnknown> QXRSACryptProvider() {
    const std::lock_guard lock(shared->mutex);
    if (!shared->provider) shared->provider = NewRef<TQXCryptServiceProvider>(PROV_RSA_FULL, "", CRYPT_VERIFYCONTEXT);
    return shared->provider;
}

void ReleaseRSACryptProvider() {
    const std::lock_guard lock(shared->mutex);
    shared->provider.reset();
}

void TQXCryptProviderDependent::Create(IUnknown* provider) {
    inherited::Create();
    provider_ = provider;
}

HCRYPTPROV TQXCryptProviderDependent::CryptProviderHandle() const {
    return QXHandleFromIntf(provider_, "TQXCryptProviderDependent.CryptProviderHandle");
}

LongWord QXHashDataSize(IUnknown* hash) {
    LongWord size = 0;
    if (hash) CheckedQuery<IQXCryptHash>(hash, "HashDataSize")->GetHashParam(HP_HASHSIZE, &size, sizeof size);
    return size;
}

void TQXCryptHash::Create(IUnknown* provider, LongWord algId, IUnknown* key, LongWord flags) {
    constexpr const char* kRoutine = "TQXCryptHash.Create";
    inherited::Create(provider);
    const HCRYPTKEY keyHandle = key ? QXHandleFromIntf(key, kRoutine) : 0;
    CryptCheck(CryptCreateHash(CryptProviderHandle(), algId, keyHandle, flags, handle_), this, kRoutine);
}

void TQXCryptHash::Destroy() {
    if (handle_ != 0) CryptDestroyHash(std::exchange(handle_, 0));
    inherited::Destroy();
}

void TQXCryptHash::HashData(const void* data, LongWord dataLen, LongWord flags) {
    CryptCheck(CryptHashData(handle_, data, dataLen, flags), this, "HashData");
}

void TQXCryptHash::HashSessionKey(HCRYPTKEY keyHandle, LongWord flags) {
    CryptCheck(CryptHashSessionKey(handle_, keyHandle, flags), this, "HashSessionKey");
}

void TQXCryptHash::GetHashParam(LongWord param, void* data, LongWord dataLen) {
    LongWord length = dataLen;
    CryptCheck(CryptGetHashParam(handle_, param, data, length), this, "GetHashParam");
    Assert(length == dataLen, "Len = DataLen");
}

void TQXCryptKey::Create(IUnknown* provider, LongWord algId, IUnknown* baseData, LongWord flags) {
    constexpr const char* kRoutine = "TQXCryptKey.Derive";
    inherited::Create(provider);
    const HCRYPTHASH hash = QXHandleFromIntf(baseData, kRoutine);
    if (flags >> 16 == 0) flags |= QXHashDataSize(baseData) * 8 << 16;
    CryptCheck(CryptDeriveKey(CryptProviderHandle(), algId, hash, flags, handle_), this, kRoutine);
}

void TQXCryptKey::Create(IUnknown* provider, LongWord algId, LongWord flags) {
    inherited::Create(provider);
    CryptCheck(CryptGenKey(CryptProviderHandle(), algId, flags, handle_), this, "TQXCryptKey.Generate");
}

void TQXCryptKey::Destroy() {
    if (handle_ != 0) CryptDestroyKey(std::exchange(handle_, 0));
    inherited::Destroy();
}

Ref<TQXCryptKey> KeyOfGuid(const TGUID& keyGuid, LongWord algId) {
    const Ref<IUnknown> provider = QXRSACryptProvider();
    const auto hash = NewRef<TQXCryptHash>(provider, CALG_MD5, nullptr, 0);
    hash->HashData(&keyGuid, sizeof keyGuid, 0);
    return NewRef<TQXCryptKey>(provider, algId, hash, CRYPT_EXPORTABLE | CRYPT_NO_SALT);
}

void TQXCryptStream::Create(IStream* stream, const TGUID& keyGuid, LongWord algId, bool refLifeTime) {
    inherited::Create(stream, refLifeTime);
    alg_id_ = algId;
    key_guid_ = keyGuid;
    key_ = KeyOfGuid(keyGuid, algId);
}

HRESULT TQXCryptStream::Read(void* buffer, LongWord count, LongWord* bytesRead) {
    SetOptionalOut(bytesRead, 0);
    const auto read = [&] {
        LongWord length = 0;
        if (const HRESULT result = inherited::Read(buffer, count, &length); Failed(result)) return result;
        CryptCheck(CryptDecrypt(key_->GetHandle(), true, buffer, length), this, "Read");
        SetOptionalOut(bytesRead, length);
        return QXIStreamReadResult(bytesRead, length == count);
    };
    return HRGuard(read, E_FAIL);
}

HRESULT TQXCryptStream::Write(const void* buffer, LongWord count, LongWord* bytesWritten) {
    SetOptionalOut(bytesWritten, 0);
    if (!buffer) return STG_E_INVALIDPOINTER;
    const auto write = [&] {
        std::string copy(static_cast<const char*>(buffer), count);
        CryptCheck(CryptEncrypt(key_->GetHandle(), true, copy.data(), count), this, "Write");
        return inherited::Write(copy.data(), count, bytesWritten);
    };
    return HRGuard(write, STG_E_CANTSAVE);
}

}  // namespace qx

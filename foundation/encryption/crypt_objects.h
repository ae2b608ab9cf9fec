#pragma once

// Providers, hashes and keys as objects that live as long as their references, and a stream that enciphers.

#include "foundation/errors/exceptions.h"
#include "foundation/streams/istreams.h"
#include "platform/system/crypto.h"

namespace qx {

QX_DEFINE_EXCEPTION(ECryptException, EQXException);

/// Throws ECryptException with the text of the last error unless `success`.
void CryptCheck(bool success, const TObject* raisor, const std::string& routineName, int helpContext = 0);

class TQXCryptBaseClass : public Implements<TQXInterfacedObject, IQXGetHandle> {
    QX_CLASS(TQXCryptBaseClass, TQXInterfacedObject);

public:
    THandle GetHandle() const override { return handle_; }

protected:
    void Create() { inherited::Create(true); }

    THandle handle_ = 0;
};

class TQXCryptServiceProvider : public TQXCryptBaseClass {
    QX_CLASS(TQXCryptServiceProvider, TQXCryptBaseClass);

protected:
    /// An empty name is the default provider's.
    void Create(LongWord providerType, const std::string& providerName, LongWord flags);
    void Destroy() override;
};

/// The one provider that the library shares.
Ref<IUnknown> QXRSACryptProvider();
/// For the end of the library.
void ReleaseRSACryptProvider();

/// Keeps its provider alive.
class TQXCryptProviderDependent : public TQXCryptBaseClass {
    QX_CLASS(TQXCryptProviderDependent, TQXCryptBaseClass);

public:
    HCRYPTPROV CryptProviderHandle() const;

protected:
    void Create(IUnknown* provider);

private:
    Ref<IUnknown> provider_;
};

struct IQXCryptHash : virtual IQXGetHandle {
    static constexpr TGUID IID = "{A44DEA4E-395A-47A3-9B06-668DB0C8D010}"_guid;

    virtual void HashData(const void* data, LongWord dataLen, LongWord flags) = 0;
    virtual void HashSessionKey(HCRYPTKEY keyHandle, LongWord flags) = 0;
    /// `dataLen` has to be the exact size of the parameter.
    virtual void GetHashParam(LongWord param, void* data, LongWord dataLen) = 0;
    /// The size of the hash value in bytes.
    virtual LongWord DataSize() = 0;
};

/// 0 for null.
LongWord QXHashDataSize(IUnknown* hash);

class TQXCryptHash : public Implements<TQXCryptProviderDependent, IQXCryptHash> {
    QX_CLASS(TQXCryptHash, TQXCryptProviderDependent);

public:
    void HashData(const void* data, LongWord dataLen, LongWord flags) override;
    void HashSessionKey(HCRYPTKEY keyHandle, LongWord flags) override;
    void GetHashParam(LongWord param, void* data, LongWord dataLen) override;
    LongWord DataSize() override { return QXHashDataSize(this); }

protected:
    /// `key` may be null.
    void Create(IUnknown* provider, LongWord algId, IUnknown* key, LongWord flags);
    void Destroy() override;
};

class TQXCryptKey : public TQXCryptProviderDependent {
    QX_CLASS(TQXCryptKey, TQXCryptProviderDependent);

protected:
    /// Derived from the hash `baseData`, and as long as that unless `flags` gives a length.
    void Create(IUnknown* provider, LongWord algId, IUnknown* baseData, LongWord flags);
    /// A random one.
    void Create(IUnknown* provider, LongWord algId, LongWord flags);
    void Destroy() override;
};

/// The key that a GUID stands for: the MD5 digest of its bytes.
Ref<TQXCryptKey> KeyOfGuid(const TGUID& keyGuid, LongWord algId);

/// Enciphers what is written to another stream, and deciphers what is read from it. The key stream starts again with
/// every call, so data has to be read in the portions in which it was written.
class TQXCryptStream : public TQXIChainedStream {
    QX_CLASS(TQXCryptStream, TQXIChainedStream);

public:
    HRESULT Read(void* buffer, LongWord count, LongWord* bytesRead) override;
    HRESULT Write(const void* buffer, LongWord count, LongWord* bytesWritten) override;

    LongWord GetAlgId() const { return alg_id_; }
    const TGUID& GetKeyGuid() const { return key_guid_; }

protected:
    void Create(IStream* stream, const TGUID& keyGuid, LongWord algId, bool refLifeTime);

private:
    LongWord alg_id_ = 0;
    TGUID key_guid_;
    Ref<TQXCryptKey> key_;
};

}  // namespace qx

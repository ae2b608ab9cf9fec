#include "platform/system/crypto.h"

#include <nettle/arcfour.h>
#include <nettle/md5.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/rtl/library.h"
#include "platform/system/handle_table.h"
#include "platform/system/last_error.h"

namespace qx {
namespace {

using Digest = std::array<Byte, MD5_DIGEST_SIZE>;

struct Provider {};

struct Key {
    void Restart() { arcfour_set_key(&stream, bytes.size(), bytes.data()); }

    std::vector<Byte> bytes;
    arcfour_ctx stream;
};

constinit Global<HandleTable<Provider>> providers;
constinit Global<HandleTable<md5_ctx>> hashes;
constinit Global<HandleTable<Key>> keys;

bool Fail(LongWord error) {
    SetLastError(error);
    return false;
}

Digest DigestOf(md5_ctx hash) {
    Digest digest;
    md5_digest(&hash, digest.size(), digest.data());
    return digest;
}

bool MakeKey(HCRYPTPROV provider, LongWord algId, const Digest& material, LongWord flags, HCRYPTKEY& handle) {
    const LongWord bits = flags >> 16 ? flags >> 16 : 128;
    if (!providers->Find(provider)) return Fail(NTE_BAD_UID);
    if (algId != CALG_RC4) return Fail(NTE_BAD_ALGID);
    if (bits < 40 || bits > 128 || bits % 8 != 0) return Fail(NTE_BAD_FLAGS);
    Key key{{material.begin(), material.begin() + bits / 8}};
    if (bits == 40 && !(flags & CRYPT_NO_SALT)) key.bytes.resize(material.size());  // The salt is zeros.
    key.Restart();
    handle = keys->Add(std::move(key));
    return true;
}

}  // namespace

bool CryptAcquireContextA(HCRYPTPROV& provider, const char* providerName, LongWord providerType, LongWord /*flags*/) {
    if (providerType != PROV_RSA_FULL) return Fail(NTE_PROV_TYPE_NOT_DEF);
    if (providerName) return Fail(NTE_KEYSET_NOT_DEF);
    provider = providers->Add({});
    return true;
}

bool CryptReleaseContext(HCRYPTPROV provider) { return providers->Remove(provider) || Fail(NTE_BAD_UID); }

bool CryptCreateHash(HCRYPTPROV provider, LongWord algId, HCRYPTKEY key, LongWord flags, HCRYPTHASH& hash) {
    if (!providers->Find(provider)) return Fail(NTE_BAD_UID);
    if (algId != CALG_MD5) return Fail(NTE_BAD_ALGID);
    if (key != 0) return Fail(NTE_BAD_KEY);
    if (flags != 0) return Fail(NTE_BAD_FLAGS);
    md5_ctx state{};
    md5_init(&state);
    hash = hashes->Add(state);
    return true;
}

bool CryptHashData(HCRYPTHASH hash, const void* data, LongWord length, LongWord flags) {
    const auto state = hashes->Find(hash);
    if (!state) return Fail(NTE_BAD_HASH);
    if (flags != 0) return Fail(NTE_BAD_FLAGS);
    if (length != 0) md5_update(state.get(), length, static_cast<const Byte*>(data));
    return true;
}

bool CryptHashSessionKey(HCRYPTHASH hash, HCRYPTKEY key, LongWord flags) {
    const auto found = keys->Find(key);
    if (!found) return Fail(NTE_BAD_KEY);
    const std::vector<Byte> bigEndian(found->bytes.rbegin(), found->bytes.rend());
    return CryptHashData(hash, bigEndian.data(), static_cast<LongWord>(bigEndian.size()), flags);
}

bool CryptGetHashParam(HCRYPTHASH hash, LongWord param, void* data, LongWord& length) {
    const auto state = hashes->Find(hash);
    if (!state) return Fail(NTE_BAD_HASH);
    const auto answer = [&](const auto& value) {
        if (std::exchange(length, sizeof value) < sizeof value && data) return Fail(NTE_BAD_LEN);
        if (data) std::memcpy(data, &value, sizeof value);
        return true;
    };
    if (param == HP_HASHSIZE) return answer(LongWord{MD5_DIGEST_SIZE});
    return param == HP_HASHVAL ? answer(DigestOf(*state)) : Fail(NTE_BAD_TYPE);
}

bool CryptDestroyHash(HCRYPTHASH hash) { return hashes->Remove(hash) || Fail(NTE_BAD_HASH); }

bool CryptDeriveKey(HCRYPTPROV provider, LongWord algId, HCRYPTHASH baseData, LongWord flags, HCRYPTKEY& key) {
    const auto state = hashes->Find(baseData);
    return state ? MakeKey(provider, algId, DigestOf(*state), flags, key) : Fail(NTE_BAD_HASH);
}

bool CryptGenKey(HCRYPTPROV provider, LongWord algId, LongWord flags, HCRYPTKEY& key) {
    Digest random;
    if (getentropy(random.data(), random.size()) != 0) return Fail(NTE_BAD_KEY);
    return MakeKey(provider, algId, random, flags, key);
}

bool CryptDestroyKey(HCRYPTKEY key) { return keys->Remove(key) || Fail(NTE_BAD_KEY); }

bool CryptEncrypt(HCRYPTKEY key, bool final, void* data, LongWord length) {
    const auto found = keys->Find(key);
    if (!found) return Fail(NTE_BAD_KEY);
    arcfour_crypt(&found->stream, length, static_cast<Byte*>(data), static_cast<const Byte*>(data));
    if (final) found->Restart();
    return true;
}

bool CryptDecrypt(HCRYPTKEY key, bool final, void* data, LongWord length) {
    return CryptEncrypt(key, final, data, length);
}

}  // namespace qx

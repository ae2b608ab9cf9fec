#pragma once

// Hashes and ciphers by handle. MD5 and RC4 are the only algorithms. A call that answers false has set the last error.

#include "platform/rtl/types.h"

namespace qx {

using HCRYPTPROV = THandle;
using HCRYPTHASH = THandle;
using HCRYPTKEY = THandle;

inline constexpr LongWord PROV_RSA_FULL = 1;
inline constexpr LongWord CRYPT_VERIFYCONTEXT = 0xF0000000;

inline constexpr LongWord CALG_DES = 0x6601;
inline constexpr LongWord CALG_RC4 = 0x6801;
inline constexpr LongWord CALG_MD5 = 0x8003;

// Flags of a key. Their upper 16 bits are its length in bits: 40 to 128, or 0 for 128.
inline constexpr LongWord CRYPT_EXPORTABLE = 0x01;
inline constexpr LongWord CRYPT_NO_SALT = 0x10;

inline constexpr LongWord HP_HASHVAL = 2;
inline constexpr LongWord HP_HASHSIZE = 4;

inline constexpr LongWord NTE_BAD_UID = 0x80090001;
inline constexpr LongWord NTE_BAD_HASH = 0x80090002;
inline constexpr LongWord NTE_BAD_KEY = 0x80090003;
inline constexpr LongWord NTE_BAD_LEN = 0x80090004;
inline constexpr LongWord NTE_BAD_ALGID = 0x80090008;
inline constexpr LongWord NTE_BAD_FLAGS = 0x80090009;
inline constexpr LongWord NTE_BAD_TYPE = 0x8009000A;
inline constexpr LongWord NTE_PROV_TYPE_NOT_DEF = 0x80090017;
inline constexpr LongWord NTE_KEYSET_NOT_DEF = 0x80090019;

/// There is one provider, the default one (a null name) of type PROV_RSA_FULL. It keeps no keys.
bool CryptAcquireContextA(HCRYPTPROV& provider, const char* providerName, LongWord providerType, LongWord flags);
bool CryptReleaseContext(HCRYPTPROV provider);

/// MD5 takes no key, so `key` has to be 0.
bool CryptCreateHash(HCRYPTPROV provider, LongWord algId, HCRYPTKEY key, LongWord flags, HCRYPTHASH& hash);
bool CryptHashData(HCRYPTHASH hash, const void* data, LongWord length, LongWord flags);
bool CryptHashSessionKey(HCRYPTHASH hash, HCRYPTKEY key, LongWord flags);
/// `length` holds the room in `data`, and receives the size of the parameter.
bool CryptGetHashParam(HCRYPTHASH hash, LongWord param, void* data, LongWord& length);
bool CryptDestroyHash(HCRYPTHASH hash);

/// The key is the start of the hash value.
bool CryptDeriveKey(HCRYPTPROV provider, LongWord algId, HCRYPTHASH baseData, LongWord flags, HCRYPTKEY& key);
bool CryptGenKey(HCRYPTPROV provider, LongWord algId, LongWord flags, HCRYPTKEY& key);
bool CryptDestroyKey(HCRYPTKEY key);

/// These work in place, and keep the length. After a final block the key stream starts again.
bool CryptEncrypt(HCRYPTKEY key, bool final, void* data, LongWord length);
bool CryptDecrypt(HCRYPTKEY key, bool final, void* data, LongWord length);

}  // namespace qx

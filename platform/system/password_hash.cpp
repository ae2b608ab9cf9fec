#include "platform/system/password_hash.h"

#include <nettle/memops.h>
#include <nettle/pbkdf2.h>
#include <sys/random.h>

#include "platform/rtl/exception.h"
#include "platform/rtl/text/numbers.h"
#include "platform/rtl/text/text.h"

namespace qx {
namespace {

constexpr char kScheme[] = "pbkdf2-sha256";
constexpr int kRounds = 100'000;
constexpr int kMostRounds = 10'000'000;  // A stored hash must not be able to hang its reader.
constexpr std::size_t kSaltSize = 16;
constexpr std::size_t kKeySize = 32;

const std::uint8_t* Bytes(std::string_view text) { return reinterpret_cast<const std::uint8_t*>(text.data()); }

std::string DeriveKey(const std::string& password, const std::string& salt, int rounds) {
    std::string key(kKeySize, '\0');
    pbkdf2_hmac_sha256(password.size(), Bytes(password), static_cast<unsigned>(rounds), salt.size(), Bytes(salt),
                       key.size(), reinterpret_cast<std::uint8_t*>(key.data()));
    return key;
}

}  // namespace

std::string HashPassword(std::string_view password) {
    std::string salt(kSaltSize, '\0');
    Assert(getentropy(salt.data(), salt.size()) == 0, "The system has no random numbers");
    return Join({kScheme, IntToStr(kRounds), BinToHex(salt), BinToHex(DeriveKey(std::string(password), salt, kRounds))},
                "$");
}

bool PasswordMatches(std::string_view password, std::string_view hash) {
    const auto parts = Split(hash, '$');
    if (parts.size() != 4 || parts[0] != kScheme) return false;
    const int rounds = TryStrToInt(parts[1]).value_or(0);
    const auto salt = HexToBin(parts[2]);
    const auto key = HexToBin(parts[3]);
    if (rounds < 1 || rounds > kMostRounds || !salt || !key || key->size() != kKeySize) return false;
    return memeql_sec(DeriveKey(std::string(password), *salt, rounds).data(), key->data(), kKeySize) != 0;
}

}  // namespace qx

/*
 * Checks that a password matches only a hash made from it and that hashing it twice gives
 * different texts, so hashes must be compared through `PasswordMatches`.
 */
#include "platform/system/password_hash.h"

#include "tests/support/testing.h"

namespace qx {
namespace {

TEST(PasswordHash, RecognisesOnlyItsPassword) {
    const std::string hash = HashPassword("sésame");
    EXPECT_NE(hash, HashPassword("sésame"));
    EXPECT_TRUE(PasswordMatches("sésame", hash));
    EXPECT_FALSE(PasswordMatches("Sésame", hash));
    EXPECT_FALSE(PasswordMatches("sésame", hash.substr(0, hash.size() - 2)));
    EXPECT_FALSE(PasswordMatches("", ""));
}

TEST(PasswordHash, ReadsTheVectorOfRfc7914) {
    // Between the dollar signs stand scheme, iteration count, salt and derived key.
    EXPECT_TRUE(PasswordMatches(
        "passwd", "pbkdf2-sha256$1$73616C74$55AC046E56E3089FEC1691C22544B605F94185216DDE0465E68B9D57C20DACBC"));
}

}  // namespace
}  // namespace qx

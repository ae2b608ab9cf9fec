#include "foundation/encryption/crypt_objects.h"
#include "foundation/encryption/encrypted_values.h"
#include "foundation/streams/transfers.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/text/numbers.h"
#include "tests/foundation/storage/storage_fixture.h"
#include "tests/foundation/streams/stream_doubles.h"
#include "tests/support/child_process.h"

namespace qx::test {
namespace {

constexpr TGUID kKey = "{00112233-4455-6677-8899-AABBCCDDEEFF}"_guid;

struct Encryption : StorageFixture {
    void SetUp() override { Open(stIniFile); }
};

TEST_F(Encryption, TheStoredFormIsFixed) {
    QXWriteEncryptedString(data, "Password", std::string("secret\0rest", 11), kKey);
    EXPECT_EQ(values->ReadString("Password", ""), "0C00C9C1D687");
    EXPECT_EQ(QXReadEncryptedString(data, "Password", kKey, "?"), "secret");
    EXPECT_NE(QXReadEncryptedString(data, "Password", GUID_NULL, "?"), "secret");
    QXWriteEncryptedString(data, "Password", "", kKey);
    EXPECT_FALSE(QXValueNameExists(data, "Password"));
    EXPECT_EQ(QXReadEncryptedString(data, "Password", kKey, "?"), "?");
    EXPECT_EQ(QXReadEncryptedString(nullptr, "Password", kKey, "?"), "?");
    EXPECT_THROW(QXWriteEncryptedString(StreamOf(), "Password", "x", kKey), EQXException);
    EXPECT_EQ(QXDecryptGuid(QXEncryptGuid(kKey, kKey), kKey), kKey);
}

TEST_F(Encryption, UnprivilegedProcessesShareAMachineKeyOfTheirOwn) {
    constexpr uid_t kNobody = 65534;
    WriteFileBytes(registry.SystemFolder() + "/machine-id", "0123456789abcdef0123456789abcdef\n");
    RunCommand("chmod 777 " + folder.Path() + " && chmod 555 " + registry.SystemFolder());
    const auto asOrdinaryUser = [](const std::function<void()>& work) {
        return ChildProcess([&] {
                   ASSERT_TRUE(geteuid() != 0 || setuid(kNobody) == 0);
                   EXPECT_NE(QXMachineGuid(), CDfltMachineGuid);
                   work();
               })
            .Succeeds();
    };
    EXPECT_TRUE(asOrdinaryUser([&] { QXWriteEncryptedString(data, "Password", "secret"); }));
    EXPECT_TRUE(asOrdinaryUser([&] { EXPECT_EQ(QXReadEncryptedString(data, "Password", "?"), "secret"); }));
    RunCommand("chmod 700 " + registry.SystemFolder());
}

TEST_F(Encryption, TheUserKeyIsMadeOnceAndHasALastResort) {
    const TGUID made = QXUserGuid();
    EXPECT_NE(made, CDfltUserGuid);
    TRegistry user;
    ASSERT_TRUE(user.OpenKey(CryptographyKeyPath));
    user.WriteStringIfEmpty("UserGuid", "too late");
    EXPECT_EQ(QXUserGuid(), made);

    user.WriteString("UserGuid", " 00112233-4455-6677-8899-AABBCCDDEEFF ");
    EXPECT_EQ(QXUserGuid(), kKey);
    user.WriteString("UserGuid", "no GUID");
    const ScopedValue<TGUID> setting(CDfltUserGuid, made);
    EXPECT_EQ(QXUserGuid(), made);
}

TEST_F(Encryption, TheStreamRestartsPerCallAndLeavesTheCallersBytes) {
    const auto raw = StreamOf();
    const auto stream = NewRef<TQXCryptStream>(raw, kKey, CALG_RC4, true);
    std::string text = "secret";
    QXSafeStreamWrite(stream, text.data(), 6);
    QXSafeStreamWrite(stream, text.data(), 6);
    EXPECT_EQ(text, "secret");
    EXPECT_EQ(BinToHex(QXIStreamContentAsString(raw, 0)), "0C00C9C1D6870C00C9C1D687");
    EXPECT_EQ(QXIStreamContentAsString(stream, 6), "secret");
    EXPECT_EQ(ThrownMessage<ECryptException>([&] { NewRef<TQXCryptStream>(raw, kKey, CALG_DES, true); }),
              "The algorithm is not supported");
}

TEST_F(Encryption, HashesDataAndKeys) {
    const auto hash = NewRef<TQXCryptHash>(QXRSACryptProvider(), CALG_MD5, nullptr, 0);
    const auto digest = [&] {
        std::string value(hash->DataSize(), '\0');
        hash->GetHashParam(HP_HASHVAL, value.data(), value.size());
        return BinToHex(value);
    };
    hash->HashData("abc", 3, 0);
    const std::string before = digest();
    EXPECT_EQ(before, "900150983CD24FB0D6963F7D28E17F72");
    hash->HashSessionKey(NewRef<TQXCryptKey>(QXRSACryptProvider(), CALG_RC4, 0)->GetHandle(), 0);
    EXPECT_NE(digest(), before);
    EXPECT_THROW(hash->HashSessionKey(0, 0), ECryptException);
}

}  // namespace
}  // namespace qx::test

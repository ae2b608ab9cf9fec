/*
 * Checks the compound file storage against other programs (olefile and gsf, run as commands),
 * against its own rules for locks, names and errors, and against damaged input. The tests share a
 * fixture with a temporary folder, a path inside it and one root reference that calls fill again,
 * so what root refers to can change within a test. Put and Get move whole streams, and WriteSample
 * leaves a finished file on disk for a test to reopen.
 */
#include "platform/com/structured_storage.h"

#include <random>

#include "platform/com/global_memory.h"
#include "platform/rtl/file_stream.h"
#include "tests/support/testing.h"

namespace qx::test {
namespace {

constexpr int kOpen = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr int kCreate = kOpen | STGM_CREATE;
constexpr TGUID kClass = "{00112233-4455-6677-8899-AABBCCDDEEFF}"_guid;

// A failed ASSERT leaves only this helper: the test is marked as failed, but its body goes on.
void Put(IStorage* storage, const std::string& name, const std::string& bytes) {
    Ref<IStream> stream;
    ASSERT_EQ(storage->CreateStream(name, kCreate, stream), S_OK);
    ASSERT_EQ(stream->Write(bytes.data(), bytes.size(), nullptr), S_OK);
}

std::string Get(IStorage* storage, const std::string& name) {
    Ref<IStream> stream;
    // The marker keeps a stream that can't be opened apart from an empty one, which gives "".
    if (Failed(storage->OpenStream(name, STGM_READ, stream))) return "<none>";
    // Longer streams would come back cut at this size. Shorter ones must still read with S_OK, and
    // count then gives the real length.
    std::string bytes(200'000, '\0');
    LongWord count = 0;
    EXPECT_EQ(stream->Read(bytes.data(), bytes.size(), &count), S_OK);
    return bytes.substr(0, count);
}

struct CompoundFile : testing::Test {
    void WriteSample() {
        Ref<IStorage> folder;
        Ref<IStorage> empty;
        ASSERT_EQ(StgCreateDocfile(path, kCreate, root), S_OK);
        ASSERT_EQ(root->SetClass(kClass), S_OK);
        ASSERT_EQ(root->CreateStorage("Folder", kCreate, folder), S_OK);
        ASSERT_EQ(root->CreateStorage("Empty", kCreate, empty), S_OK);
        Put(folder, "Größe", "120");
        Put(folder, "Nothing", "");
        // At 5000 bytes this is over the format's 4096-byte limit for small streams, so the sample
        // covers both ways of storing data.
        Put(root, "Big", std::string(5000, 'b'));
        root.reset();
    }

    // Order matters: path is built from temp, and root, declared last, is released before the
    // folder goes away.
    TempFolder temp;
    std::string path = temp / "data.stg";
    Ref<IStorage> root;
};

TEST_F(CompoundFile, OtherProgramsReadOurs) {
    WriteSample();
    // The shell gets this in double quotes, so the script itself may use only single quotes. With
    // raise_defects, olefile fails on incorrect structures instead of reading past them.
    const std::string script =
        "import olefile, sys; f = olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_INCORRECT);"
        "print(f.root.clsid, sorted(f.listdir(storages=True)), f.openstream('folder/Größe').read(), f.get_size('Big'))";
    EXPECT_EQ(RunCommand("/usr/bin/python3 -c \"" + script + "\" " + path).output,
              "00112233-4455-6677-8899-AABBCCDDEEFF [['Big'], ['Empty'], ['Folder'], ['Folder', 'Größe'], "
              "['Folder', 'Nothing']] b'120' 5000\n");
}

TEST_F(CompoundFile, WeReadAndChangeOneOfAnotherProgram) {
    ASSERT_EQ(
        RunCommand("cd " + temp.Path() + " && mkdir d && printf abc > d/v && gsf createole data.stg d 2>&1").status, 0);
    EXPECT_EQ(StgIsStorageFile(path), S_OK);
    ASSERT_EQ(StgOpenStorage(path, kOpen, root), S_OK);
    // The result replaces the reference the call is made on. From here root is the folder D, which
    // must keep the file usable by itself.
    ASSERT_EQ(root->OpenStorage("D", kOpen, root), S_OK);
    EXPECT_EQ(Get(root, "V"), "abc");
    Put(root, "w", "def");
    ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
    // root is still open, so the new stream can only have reached the disk through Commit.
    EXPECT_EQ(RunCommand("gsf cat " + path + " d/v d/w").output, "abcdef");
}

TEST_F(CompoundFile, StaysLockedAcrossCommits) {
    Ref<IStorage> second;
    ASSERT_EQ(StgCreateDocfile(path, kCreate, root), S_OK);
    Put(root, "a", "1");
    ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
    EXPECT_EQ(StgOpenStorage(path, kOpen, second), STG_E_SHAREVIOLATION);
    // STGM_CREATE may replace a file, but not one that is still open elsewhere.
    EXPECT_EQ(StgCreateDocfile(path, kCreate, second), STG_E_SHAREVIOLATION);
    root.reset();
    // Without STGM_CREATE an existing file is kept, and the reads below show its contents survived
    // both refused creates.
    EXPECT_EQ(StgCreateDocfile(path, kOpen, second), STG_E_FILEALREADYEXISTS);
    ASSERT_EQ(StgOpenStorage(path, STGM_READ, second), S_OK);
    EXPECT_EQ(Get(second, "a"), "1");
    EXPECT_EQ(second->DestroyElement("a"), STG_E_ACCESSDENIED);
}

TEST_F(CompoundFile, ChecksNamesAndStaleElements) {
    WriteSample();
    Ref<IStorage> folder;
    Ref<IStream> stream;
    ASSERT_EQ(StgOpenStorage(path, kOpen, root), S_OK);
    // A name has at most 31 characters, so 32 is the first length to be refused.
    for (const std::string& name : Log{"", "a/b", "a!", std::string(32, 'x')}) {
        EXPECT_EQ(root->CreateStream(name, kCreate, stream), STG_E_INVALIDNAME) << name;
    }
    EXPECT_EQ(root->CreateStream("BIG", kOpen, stream), STG_E_FILEALREADYEXISTS);
    // Big exists, but as a stream, and asking for a storage of that name counts as not found.
    EXPECT_EQ(root->OpenStorage("Big", kOpen, folder), STG_E_FILENOTFOUND);
    ASSERT_EQ(root->OpenStorage("Folder", kOpen, folder), S_OK);
    ASSERT_EQ(folder->OpenStream("GRÖßE", kOpen, stream), S_OK);
    // Both folder and the stream inside it are still held here. They stay valid objects, but their
    // calls must now report STG_E_REVERTED.
    ASSERT_EQ(root->DestroyElement("folder"), S_OK);
    EXPECT_EQ(stream->SetSize(1), STG_E_REVERTED);
    EXPECT_EQ(folder->CreateStream("a", kCreate, stream), STG_E_REVERTED);
}

TEST_F(CompoundFile, AFailedSaveIsNeverSilent) {
    const ReportedExceptions reported;
    ASSERT_EQ(StgCreateDocfile(path, kCreate, root), S_OK);
    Put(root, "a", "1");
    RunCommand("rm -r " + temp.Path());
    EXPECT_TRUE(Failed(root->Commit(STGC_DEFAULT)));
    // Leaves an unsaved change behind, so the release below has something to save and no folder to
    // save it in.
    Put(root, "b", "2");
    root.reset();
    // reset() can't return an error, so a failure there has to be reported. One message is
    // expected for the failed Commit and the release together.
    EXPECT_EQ(reported.Messages().size(), 1U);
}

TEST_F(CompoundFile, DamageIsRefusedOrHarmless) {
    WriteSample();
    const std::string good = ReadFileBytes(path);
    const auto open = [&](const std::string& file) {
        Ref<ILockBytes> bytes;
        // With true, the memory block is freed along with the last reference to bytes.
        CreateILockBytesOnHGlobal(0, true, bytes);
        bytes->WriteAt(0, file.data(), static_cast<int>(file.size()), nullptr);
        return StgOpenStorageOnILockBytes(bytes, kOpen, root);
    };
    EXPECT_EQ(open("plain text"), STG_E_INVALIDHEADER);
    EXPECT_EQ(open(good.substr(0, good.size() / 2)), STG_E_DOCFILECORRUPT);

    constexpr std::size_t kTypeInDirectoryEntry = 66;
    std::string lostEntry = good;
    // The name is stored as UTF-16 at the start of its entry, so the match plus 66 is the type
    // byte. The explicit length 6 keeps the zero bytes in the search text. 9 is no type the format
    // defines.
    lostEntry[good.find(std::string("B\0i\0g\0", 6)) + kTypeInDirectoryEntry] = 9;
    EXPECT_EQ(open(lostEntry), STG_E_DOCFILECORRUPT);

    // The fixed seed repeats the same damage in every run, so a reported round can be replayed.
    std::mt19937 random(1);
    for (int round = 0; round < 500; ++round) {
        std::string file = good;
        // Odd rounds change bytes 8 to 79 of the header and leave the 8-byte signature whole,
        // which is why STG_E_INVALIDHEADER isn't accepted below. Even rounds hit the last 2048
        // bytes. S_OK is fine, as a change may land where opening doesn't notice it.
        for (int i = 0; i < 4; ++i)
            file[round % 2 ? 8 + random() % 72 : file.size() - 1 - random() % 2048] = random() % 16;
        const HRESULT result = open(file);
        ASSERT_TRUE(result == S_OK || result == STG_E_DOCFILECORRUPT) << round;
    }
}

TEST_F(CompoundFile, LivesInGlobalMemory) {
    Ref<ILockBytes> bytes;
    HGLOBAL block = 0;
    // With false, the block outlives bytes, so its handle can be used again below.
    ASSERT_EQ(CreateILockBytesOnHGlobal(0, false, bytes), S_OK);
    EXPECT_EQ(StgIsStorageILockBytes(bytes), S_FALSE);
    ASSERT_EQ(StgCreateDocfileOnILockBytes(bytes, kCreate, root), S_OK);
    Put(root, "a", std::string(100'000, 'a'));
    ASSERT_EQ(GetHGlobalFromILockBytes(bytes, block), S_OK);
    root.reset();
    EXPECT_GT(GlobalSize(block), 100'000U);

    ASSERT_EQ(CreateILockBytesOnHGlobal(block, true, bytes), S_OK);
    EXPECT_EQ(StgIsStorageILockBytes(bytes), S_OK);
    ASSERT_EQ(StgOpenStorageOnILockBytes(bytes, kOpen, root), S_OK);
    EXPECT_EQ(Get(root, "a"), std::string(100'000, 'a'));
    root.reset();
    bytes.reset();
    // GlobalFree returns the handle when it fails. Getting block back shows that releasing bytes,
    // created with true this time, had already freed it.
    EXPECT_EQ(GlobalFree(block), block);
}

}  // namespace
}  // namespace qx::test

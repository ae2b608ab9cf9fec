/*
 * Checks how a player keeps media in a field and plays it from a temporary file. The stored form
 * is a byte with the length of the extension, the extension, then the file's bytes. The fixture
 * binds two players to the same field, so a record reaches both and each has to make a copy of its
 * own. The tests follow a file from the drop through the post to those copies and their deletion,
 * then try malformed headers and the published properties.
 */
#include "dbcontrols/media_player.h"

#include <filesystem>

#include "platform/rtl/file_stream.h"
#include "platform/rtl/prop_info.h"
#include "tests/dbcontrols/engine_rows.h"
#include "tests/support/gui/gui_testing.h"

namespace qx::test {
namespace {

std::string Bytes(std::size_t size) {
    std::string bytes(size, '\0');
    // The values repeat after 251 bytes, a prime, so blocks of a usual size that were lost or
    // swapped would not match.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 % 251);
    return bytes;
}

class MediaPlayer : public testing::Test {
protected:
    MediaPlayer() : table(3) {
        for (TQXDBWinMMPlayer* player : {&first, &second}) {
            player->SetDataSource(table.source);
            player->SetDataField("Photo");
        }
        ShowForm(*table.form);
        Settle();
    }

    EngineTable table;
    TQXDBWinMMPlayer& first = Put<TQXDBWinMMPlayer>(*table.form, TRect{10, 10, 250, 150});
    TQXDBWinMMPlayer& second = Put<TQXDBWinMMPlayer>(*table.form, TRect{260, 10, 500, 150});
};

TEST_F(MediaPlayer, ADroppedFileIsStoredBehindItsExtensionAndEachPlayerCopiesItAlone) {
    // More than two blocks of 64 KB, so a copy that stops after its first block is noticed.
    const std::string media = Bytes(150000);
    WriteFileBytes(table.folder / "a.wav", media);
    ASSERT_TRUE(DropFiles(first, {table.folder / "a.wav"}));
    ASSERT_TRUE(WaitFor([&] { return table.rows->GetState() == dsEdit; }));
    table.rows->Post();
    // 3 is the length of "wav", without the dot, so 150004 bytes are stored.
    EXPECT_EQ(table.rows->FieldByName("Photo").GetAsString(), std::string("\x03wav") + media);

    // Both players show the record, each from a file of its own, complete although editing reloads them at once.
    table.rows->Edit();
    ASSERT_TRUE(WaitFor([&] { return !first.GetTempFileName().empty() && !second.GetTempFileName().empty(); }));
    const std::string one = first.GetTempFileName();
    const std::string two = second.GetTempFileName();
    EXPECT_NE(one, two);
    EXPECT_TRUE(std::filesystem::path(one).filename().string().starts_with("~QX"));
    EXPECT_EQ(std::filesystem::path(one).extension(), ".wav");
    ASSERT_TRUE(WaitFor([&] { return ReadFileBytes(one) == media && ReadFileBytes(two) == media; }));
    table.rows->Cancel();
    Screenshot("media-players", table.form.get());

    // Asked again, because the cancelled edit may have loaded the record into a new file. That one
    // and the earlier one must both be gone.
    const std::string shown = first.GetTempFileName();
    table.rows->Next();  // A Null record deletes the files.
    EXPECT_TRUE(first.GetTempFileName().empty());
    EXPECT_FALSE(std::filesystem::exists(shown));
    EXPECT_FALSE(std::filesystem::exists(one));
}

TEST_F(MediaPlayer, AHeaderWithoutMediaOrAHostileExtensionNeitherBlocksNorLeavesTheFolder) {
    table.rows->Edit();
    // The literals are split because an "a" right after \x07 would be read as part of the escape.
    // 7 is the true length of the extension, and no media follows it.
    table.rows->FieldByName("Photo").SetAsString(std::string("\x07") + "a/../xy");
    table.rows->Post();
    Settle();
    const std::string name = first.GetTempFileName();
    // Having no file is a valid outcome too; if there is one, the slashes and dots of the
    // extension must not have moved it out of the temporary folder.
    if (!name.empty()) {
        EXPECT_EQ(std::filesystem::path(name).parent_path(), std::filesystem::temp_directory_path());
    }
    table.rows->Edit();
    table.rows->FieldByName("Photo").SetAsString(std::string("\x05") + "ab");  // Shorter than its header says.
    table.rows->Post();
    Settle();
    EXPECT_TRUE(first.GetTempFileName().empty());
}

// Players take dropped files unless told otherwise, so form files keep only a player that refuses them; they keep the
// player's own settings as well.
TEST_F(MediaPlayer, FormFilesKeepThePlayersSettingsAndAPlayerThatRefusesDroppedFiles) {
    for (const char* name :
         {"FileName", "Volume", "AutoStart", "Frame", "DataField", "ChangeColorOnDataSetStateChange"}) {
        EXPECT_NE(GetPropInfo(&first, name), nullptr) << name;
    }
    const PropInfo* accept = GetPropInfo(&first, "AcceptDroppedFiles");
    ASSERT_NE(accept, nullptr);
    EXPECT_TRUE(first.GetAcceptDroppedFiles());
    // A property at its default is left out of the form file, so taking files is stored only once
    // it is switched off.
    EXPECT_FALSE(accept->IsStored(first));
    first.SetAcceptDroppedFiles(false);
    EXPECT_TRUE(accept->IsStored(first));
}

}  // namespace
}  // namespace qx::test

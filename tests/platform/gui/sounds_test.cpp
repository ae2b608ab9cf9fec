/*
 * Checks which file a system sound is taken from and what happens when there is none. The search
 * path is set through XDG variables, pointing at temporary folders and at the freedesktop theme,
 * which must be installed under /usr/share. Playing is observed by counting the media players that
 * live below the application object.
 */
#include "platform/gui/desktop/sounds.h"

#include <QCoreApplication>
#include <QMediaPlayer>
#include <filesystem>

#include "platform/gui/desktop/desktop.h"
#include "tests/support/gui/gui_testing.h"

namespace qx::test {
namespace {

TEST(Sounds, EachAliasHasTheSoundOfItsOwnInTheDesktopsTheme) {
    const TempFolder user;
    const TempFolder none;
    const EnvironmentVariable home("XDG_DATA_HOME", user.Path());
    // The first folder is empty, so the search has to go on to the next one.
    const EnvironmentVariable system("XDG_DATA_DIRS", none.Path() + ":/usr/share");
    const std::string theme = "/usr/share/sounds/freedesktop/stereo/";
    const struct {
        LongWord alias;
        std::string file;
    } cases[] = {{SND_ALIAS_SYSTEMASTERISK, theme + "dialog-information.oga"},
                 {SND_ALIAS_SYSTEMQUESTION, theme + "window-question.oga"},
                 {SND_ALIAS_SYSTEMEXCLAMATION, theme + "dialog-warning.oga"},
                 {SND_ALIAS_SYSTEMHAND, theme + "dialog-error.oga"},
                 {0x1234, ""}};
    for (const auto& [alias, file] : cases) EXPECT_EQ(SystemSoundFile(alias), file) << alias;

    // The user's own theme comes first, and so does a name that fits the sound better.
    const std::filesystem::path own = std::filesystem::path(user.Path()) / "sounds/freedesktop/stereo";
    std::filesystem::create_directories(own);
    // The content does not matter, only the names. "dialog-question" is preferred to the
    // "window-question" that the system's theme offers.
    for (const char* name : {"dialog-question.wav", "dialog-error.ogg"})
        std::filesystem::copy_file(theme + "bell.oga", own / name);
    EXPECT_EQ(SystemSoundFile(SND_ALIAS_SYSTEMQUESTION), (own / "dialog-question.wav").string());
    EXPECT_EQ(SystemSoundFile(SND_ALIAS_SYSTEMHAND), (own / "dialog-error.ogg").string());
}

// Where a sound is played, a player lives until its end; where none can be heard, the desktop beeps instead.
TEST(Sounds, WithoutTheThemesFileOrASoundDeviceTheBeepStandsIn) {
    ASSERT_TRUE(HasDisplay());
    const auto players = [] { return QCoreApplication::instance()->findChildren<QMediaPlayer*>().size(); };
    const TempFolder none;
    {
        // Both paths lead to an empty folder inside this block. The sound after it needs the real
        // paths back.
        const EnvironmentVariable home("XDG_DATA_HOME", none.Path());
        const EnvironmentVariable system("XDG_DATA_DIRS", none.Path());
        // Still succeeds, since the beep stands in, but creates no player.
        EXPECT_TRUE(PlaySound(SND_ALIAS_SYSTEMHAND, SND_ALIAS_ID | SND_ASYNC));
        EXPECT_EQ(players(), 0);
    }
    EXPECT_TRUE(PlaySound(SND_ALIAS_SYSTEMASTERISK, SND_ALIAS_ID | SND_ASYNC));
    EXPECT_EQ(players(), HasAudioOutput() ? 1 : 0);
    // The call returns before the sound has ended, so the player's removal has to be waited for.
    EXPECT_TRUE(WaitFor([&] { return players() == 0; }));

    // Without SND_ALIAS_ID the number is not taken as an alias.
    EXPECT_FALSE(PlaySound(SND_ALIAS_SYSTEMASTERISK, SND_ASYNC));
    EXPECT_FALSE(PlaySound(0x1234, SND_ALIAS_ID));
}

}  // namespace
}  // namespace qx::test

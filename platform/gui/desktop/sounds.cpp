/*
 * Turns a sound alias id into a file of the desktop's sound theme and plays it without waiting, or
 * beeps. `PlaySound` checks the flags and the id, asks `HasAudioOutput` before it looks for a
 * file, and hands what `SystemSoundFile` finds to `PlayFile`. One table decides both which ids are
 * accepted and which file names are tried. Playback goes on after the call returns, so the player
 * outlives `PlayFile` and is deleted on its own signals.
 */
#include "platform/gui/desktop/sounds.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "platform/gui/desktop/desktop.h"
#include "platform/gui/internal/peer.h"
#include "platform/gui/internal/qt.h"
#include "platform/system/message_loop.h"

namespace qx {
namespace {

struct ThemeSound {
    LongWord alias;
    std::span<const std::string_view> names;  // By preference.
};

constexpr std::string_view kInformation[] = {"dialog-information"};
constexpr std::string_view kQuestion[] = {"dialog-question", "window-question"};
constexpr std::string_view kWarning[] = {"dialog-warning"};
constexpr std::string_view kError[] = {"dialog-error"};
constexpr ThemeSound kThemeSounds[] = {{SND_ALIAS_SYSTEMASTERISK, kInformation},
                                       {SND_ALIAS_SYSTEMQUESTION, kQuestion},
                                       {SND_ALIAS_SYSTEMEXCLAMATION, kWarning},
                                       {SND_ALIAS_SYSTEMHAND, kError}};

constexpr std::string_view kTheme = "freedesktop";
constexpr std::string_view kExtensions[] = {".oga", ".ogg", ".wav"};

const ThemeSound* FindSound(LongWord alias) {
    const auto* found = std::ranges::find(kThemeSounds, alias, &ThemeSound::alias);
    return found == std::end(kThemeSounds) ? nullptr : found;
}

// The folders that hold sound themes, the user's first.
std::vector<std::filesystem::path> SoundFolders() {
    std::vector<std::filesystem::path> folders;
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders.push_back(std::filesystem::path(FromQt(data)) / "sounds");
    return folders;
}

// Plays the file once and then lets go of the player.
void PlayFile(const std::string& file) {
    auto* player = MakeChild<QMediaPlayer>(QCoreApplication::instance());
    player->setAudioOutput(MakeChild<QAudioOutput>(player));
    // The player's own signals lead here, so it must not be deleted on the spot: `deleteLater`
    // waits until control is back in the event loop. A second call, after both an error and an
    // invalid status, does no harm.
    const auto done = [player] { player->deleteLater(); };
    QObject::connect(player, &QMediaPlayer::mediaStatusChanged, player, [done](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia) done();
    });
    QObject::connect(player, &QMediaPlayer::errorOccurred, player, done);
    player->setSource(QUrl::fromLocalFile(ToQt(file)));
    player->play();
}

}  // namespace

std::string SystemSoundFile(LongWord sound) {
    const ThemeSound* theme = FindSound(sound);
    if (!theme) return {};
    const auto folders = SoundFolders();
    // The name counts most, then the folder, then the extension: "dialog-question" in the last
    // folder is taken before "window-question" in the first.
    for (const std::string_view name : theme->names) {
        for (const auto& folder : folders) {
            for (const std::string_view extension : kExtensions) {
                const auto file = folder / kTheme / "stereo" / (std::string(name) + std::string(extension));
                // With an error code the test does not throw; a path that cannot be read counts as
                // missing and the search goes on.
                std::error_code error;
                if (std::filesystem::is_regular_file(file, error)) return file.string();
            }
        }
    }
    return {};
}

bool HasAudioOutput() { return HasDisplay() && IsMainThread() && !QMediaDevices::audioOutputs().isEmpty(); }

bool PlaySound(LongWord sound, LongWord flags) {
    // SND_ALIAS_ID has two bits set, so both are compared: 0x10000 alone is refused.
    if ((flags & SND_ALIAS_ID) != SND_ALIAS_ID || !FindSound(sound)) return false;
    const std::string file = HasAudioOutput() ? SystemSoundFile(sound) : std::string();
    file.empty() ? MessageBeep() : PlayFile(file);
    return true;
}

}  // namespace qx

#pragma once

#include <string>

#include "platform/rtl/types.h"

// The system's sounds: those of the desktop's sound theme, or its beep where no sound can be heard.

namespace qx {

inline constexpr LongWord SND_ASYNC = 0x1;
inline constexpr LongWord SND_ALIAS_ID = 0x110000;

// Sound alias ids.
inline constexpr LongWord SND_ALIAS_SYSTEMASTERISK = 0x2A53;
inline constexpr LongWord SND_ALIAS_SYSTEMQUESTION = 0x3F53;
inline constexpr LongWord SND_ALIAS_SYSTEMEXCLAMATION = 0x2153;
inline constexpr LongWord SND_ALIAS_SYSTEMHAND = 0x4853;

/// Plays a sound by its alias id, which SND_ALIAS_ID says it is, and never waits for it: the file that
/// `SystemSoundFile` finds, on the default audio output. Beeps instead where there is no audio output, no display, or
/// no such file. False for any other sound.
bool PlaySound(LongWord sound, LongWord flags);

/// The file of the desktop's sound theme for a sound alias id. Empty when the theme lacks it, or the id is no alias.
std::string SystemSoundFile(LongWord sound);

/// Whether this machine has a device to play sound on.
bool HasAudioOutput();

}  // namespace qx

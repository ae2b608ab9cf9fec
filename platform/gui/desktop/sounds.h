#pragma once

#include "platform/rtl/types.h"

// The system's sounds. The desktop has none of its own for them, so each of them is its beep.

namespace qx {

inline constexpr LongWord SND_ASYNC = 0x1;
inline constexpr LongWord SND_ALIAS_ID = 0x110000;

// Sound alias ids.
inline constexpr LongWord SND_ALIAS_SYSTEMASTERISK = 0x2A53;
inline constexpr LongWord SND_ALIAS_SYSTEMQUESTION = 0x3F53;
inline constexpr LongWord SND_ALIAS_SYSTEMEXCLAMATION = 0x2153;
inline constexpr LongWord SND_ALIAS_SYSTEMHAND = 0x4853;

/// Plays a sound by its alias id, which SND_ALIAS_ID says it is, and never waits for it. False for any other sound.
bool PlaySound(LongWord sound, LongWord flags);

}  // namespace qx

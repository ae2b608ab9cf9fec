#include "platform/gui/desktop/sounds.h"

#include <algorithm>

#include "platform/gui/desktop/desktop.h"

namespace qx {

bool PlaySound(LongWord sound, LongWord flags) {
    constexpr LongWord kAliases[] = {SND_ALIAS_SYSTEMASTERISK, SND_ALIAS_SYSTEMQUESTION, SND_ALIAS_SYSTEMEXCLAMATION,
                                     SND_ALIAS_SYSTEMHAND};
    if ((flags & SND_ALIAS_ID) != SND_ALIAS_ID || std::ranges::find(kAliases, sound) == std::end(kAliases))
        return false;
    MessageBeep();
    return true;
}

}  // namespace qx

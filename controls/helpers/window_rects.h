#pragma once

#include "foundation/graphics/rectangles.h"
#include "foundation/interfaces/storage.h"
#include "platform/gui/controls/form.h"

// Keeping windows on the screen, and their places and fonts in a value storage.

namespace qx {

/// What a routine may change of a rectangle.
enum class TScalingFlag { sfLeft, sfTop, sfWidth, sfHeight };
using enum TScalingFlag;
using TScalingFlags = Set<TScalingFlag>;

constexpr TRect QXWindowRect(int left, int top, int right, int bottom) { return {left, top, right, bottom}; }

/// Moves the rectangle onto the screen, and then cuts what is still too much.
TRect QXAdjustRectToScreen(TRect rect, TScalingFlags flags);
/// Sets what the rectangle has: a size only when both of its sides are set. Does nothing for null.
void QXAssignWindowRect(const TRect& rect, TForm* form);
/// `CNullRect` for a control without a parent.
TRect QXControlScreenRect(const TControl* control);
/// Where a popup goes: below the anchor and from its left side, unless the screen has more room the other way.
TRect QXCalcPopupPos(const TRect& anchor, TSize size, TScalingFlags flags);

/// Gives the form its stored place, or else `defaultPosition`, and answers its bounds, which are kept on the screen.
/// Without a form it answers what is stored, or `CInvalidWinRect`. This and the next routine throw nothing, and leave
/// the storage at its current key.
TRect QXLoadWindowRect(TForm* form, IQXValueStorage* storage, const std::string& key, TPosition defaultPosition);
void QXStoreWindowRect(IQXValueStorage* storage, const std::string& key, const TRect& rect);

/// These two do nothing without a storage, a key or a font. They leave the storage at `key`.
void QXLoadFont(IQXValueStorage* storage, const std::string& key, const std::string& prefix, TFont* font);
void QXStoreFont(IQXValueStorage* storage, const std::string& key, const std::string& prefix, const TFont* font);

}  // namespace qx

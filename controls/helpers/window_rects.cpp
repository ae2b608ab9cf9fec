#include "controls/helpers/window_rects.h"

#include "foundation/queries.h"
#include "foundation/storage/storage_helpers.h"
#include "platform/gui/desktop/desktop.h"

namespace qx {
namespace {

constexpr int kNotSet = CInvalidWinRect.Left;

/// The two sides of a rectangle along one axis.
struct Span {
    int start;
    int end;
};

Span OnScreen(Span span, int screen, bool move, bool resize) {
    int shift = move && resize ? std::min(screen - span.end, 0) : 0;
    if (move) shift = std::max(shift, -span.start);
    return {span.start + shift, resize ? std::min(span.end + shift, screen) : span.end + shift};
}

/// A popup runs on from `forwardFrom`, or else back from `backFrom`.
Span Beside(int forwardFrom, int backFrom, int size, int screen, bool resize) {
    if (screen < forwardFrom + size && screen - forwardFrom < backFrom) {
        return {resize ? std::max(backFrom - size, 0) : backFrom - size, backFrom};
    }
    return {forwardFrom, resize ? std::min(forwardFrom + size, screen) : forwardFrom + size};
}

int Length(int start, int end) {
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{end} - start, 0, INT32_MAX));
}

bool ReadStoredRect(IQXValueStorage* storage, const std::string& key, TRect& rect) {
    if (!Query<IQXKeyValueDirectory>(storage)) return false;
    auto keeper = New<TQXKeyPathKeeper>(storage, "", false);
    const auto read = [&] {
        return (key.empty() || QXOpenAbsoluteKey(storage, key, false)) && QXReadWindowRect(storage, key, rect);
    };
    return TryFinally(read, [&] { keeper.reset(); });
}

bool OpenFontKey(IQXValueStorage* storage, const std::string& key, bool create, std::string_view callerName) {
    return storage && !key.empty() &&
           QXOpenAbsoluteKey(CheckedQuery<IQXKeyValueDirectory>(storage, callerName), key, create);
}

}  // namespace

TRect QXAdjustRectToScreen(TRect rect, TScalingFlags flags) {
    const TSize screen = ScreenSize();
    const Span across = OnScreen({rect.Left, rect.Right}, screen.cx, flags.Contains(sfLeft), flags.Contains(sfWidth));
    const Span down = OnScreen({rect.Top, rect.Bottom}, screen.cy, flags.Contains(sfTop), flags.Contains(sfHeight));
    return {across.start, down.start, across.end, down.end};
}

void QXAssignWindowRect(const TRect& rect, TForm* form) {
    if (!form) return;
    if (rect.Left != kNotSet) form->SetLeft(rect.Left);
    if (rect.Top != kNotSet) form->SetTop(rect.Top);
    if (rect.Left != kNotSet && rect.Right != kNotSet) form->SetWidth(Length(rect.Left, rect.Right));
    if (rect.Top != kNotSet && rect.Bottom != kNotSet) form->SetHeight(Length(rect.Top, rect.Bottom));
}

TRect QXControlScreenRect(const TControl* control) {
    if (!control || !control->GetParent()) return CNullRect;
    const TPoint origin = control->GetParent()->GetClientOrigin();
    return control->GetBoundsRect().Moved(origin.X, origin.Y);
}

TRect QXCalcPopupPos(const TRect& anchor, TSize size, TScalingFlags flags) {
    const TSize screen = ScreenSize();
    const Span down = Beside(anchor.Bottom, anchor.Top, size.cy, screen.cy, flags.Contains(sfHeight));
    const Span across = Beside(anchor.Left, anchor.Right, size.cx, screen.cx, flags.Contains(sfWidth));
    return QXAdjustRectToScreen({across.start, down.start, across.end, down.end}, flags);
}

TRect QXLoadWindowRect(TForm* form, IQXValueStorage* storage, const std::string& key, TPosition defaultPosition) {
    TRect rect = CInvalidWinRect;
    bool stored = false;
    TryIgnore([&] { stored = ReadStoredRect(storage, key, rect); });
    if (!form) return rect;
    TryIgnore([&] {
        form->SetPosition(stored ? poDesigned : defaultPosition);
        if (stored) QXAssignWindowRect(rect, form);
        form->SetBoundsRect(QXAdjustRectToScreen(form->GetBoundsRect(), {sfLeft, sfTop, sfWidth, sfHeight}));
    });
    return form->GetBoundsRect();
}

void QXStoreWindowRect(IQXValueStorage* storage, const std::string& key, const TRect& rect) {
    TryIgnore([&] {
        if (!Query<IQXKeyValueDirectory>(storage)) return;
        auto keeper = New<TQXKeyPathKeeper>(storage, "", false);
        const auto write = [&] {
            if (key.empty() || QXOpenAbsoluteKey(storage, key, true)) QXWriteWindowRect(storage, key, rect);
        };
        TryFinally(write, [&] { keeper.reset(); });
    });
}

void QXLoadFont(IQXValueStorage* storage, const std::string& key, const std::string& prefix, TFont* font) {
    if (font && OpenFontKey(storage, key, false, "QXLoadFont")) QXReadFont(storage, prefix, *font);
}

void QXStoreFont(IQXValueStorage* storage, const std::string& key, const std::string& prefix, const TFont* font) {
    if (font && OpenFontKey(storage, key, true, "QXStoreFont")) QXWriteFont(storage, prefix, *font);
}

}  // namespace qx

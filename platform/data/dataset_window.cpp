// The window of record buffers, and moving it over the records.

#include <algorithm>

#include "platform/data/data_source.h"
#include "platform/data/dataset.h"

namespace qx {
namespace {

constexpr ResourceString kRecordNotFound = "Record not found";

}  // namespace

void TDataSet::MoveBuffer(int from, int to) {
    const auto start = buffers_.begin();
    if (from < to) {
        std::rotate(start + from, start + from + 1, start + to + 1);
    } else {
        std::rotate(start + to, start + from, start + from + 1);
    }
}

void TDataSet::ClearWindow() {
    record_count_ = 0;
    active_record_ = 0;
    cursor_record_ = kCursorLost;
    bof_ = eof_ = true;
}

/// Gives the window the size that the links ask for, and fills it.
void TDataSet::ResizeWindow() {
    int size = 1;
    for (const TDataSource* source : sources_) {
        for (const TDataLink* link : source->links_) size = std::max(size, link->GetBufferCount());
    }
    if (size == WindowSize()) return;

    const bool opening = !IsBound();
    CursorPosChanged();
    if (const int dropped = active_record_ + 1 - size; dropped > 0) {
        std::rotate(buffers_.begin(), buffers_.begin() + dropped, buffers_.end());
        active_record_ -= dropped;
    }
    record_count_ = std::min(record_count_, size);
    for (; WindowSize() > size; buffers_.pop_back()) FreeRecordBuffer(buffers_.back());
    while (WindowSize() < size) buffers_.push_back(AllocRecordBuffer());

    if (opening) {
        while (record_count_ < size && FetchNext()) eof_ = false;
    } else {
        FillWindow();
    }
}

/// Puts the cursor on a buffer's record. For a new record, that is the place where it is shown.
void TDataSet::SeekRecord(int index) {
    const TRecordBuffer buffer = BufferAt(index);
    const TBookmarkFlag flag = GetBookmarkFlag(buffer);
    if (flag == bfCurrent && cursor_record_ == index) return;
    CursorPosChanged();
    switch (flag) {
        case bfCurrent: return InternalSetToRecord(buffer);
        case bfInserted: return InternalGotoBookmark(GetBookmarkData(buffer));
        case bfBOF: return InternalFirst();
        case bfEOF: return InternalLast();
    }
}

void TDataSet::UpdateCursorPos() {
    if (IsEmpty()) return;
    CursorPosChanged();
    if (GetBookmarkFlag(ActiveBuffer()) == bfInserted) {
        InternalSetToRecord(ActiveBuffer());
    } else {
        SeekRecord(active_record_);
    }
}

/// Afterwards `cursor_record_` names the spare buffer, unless a handler has moved the cursor meanwhile.
bool TDataSet::FetchIntoSpare(TGetMode mode, bool doCheck) {
    bool found = false;
    cursor_record_ = WindowSize();
    const ScopeExit forgetUnlessFound([&] {
        if (!found) CursorPosChanged();
    });
    found = GetRecord(buffers_.back(), mode, doCheck) == grOK;
    return found;
}

/// Adds the record behind the window; a full window loses its first.
bool TDataSet::FetchNext() {
    TGetMode mode = gmNext;
    if (record_count_ > 0) {
        const TBookmarkFlag flag = GetBookmarkFlag(BufferAt(record_count_ - 1));
        if (flag == bfEOF || flag == bfBOF) return false;
        if (flag == bfInserted) mode = gmCurrent;  // It carries the bookmark of the record that it pushed down.
        SeekRecord(record_count_ - 1);
    }
    if (!FetchIntoSpare(mode, true)) return false;
    if (record_count_ < WindowSize()) {
        MoveBuffer(WindowSize(), record_count_++);
    } else {
        MoveBuffer(0, WindowSize());
        --active_record_;
    }
    if (cursor_record_ != kCursorLost) cursor_record_ = record_count_ - 1;
    return true;
}

/// Adds the record before the window; a full window loses its last.
bool TDataSet::FetchPrior() {
    if (record_count_ > 0) SeekRecord(0);
    if (!FetchIntoSpare(gmPrior, true)) return false;
    MoveBuffer(WindowSize(), 0);
    if (record_count_ > 0) ++active_record_;
    if (record_count_ < WindowSize()) ++record_count_;
    if (cursor_record_ != kCursorLost) cursor_record_ = 0;
    return true;
}

void TDataSet::FillWindow() {
    if (record_count_ == 0) return;
    while (record_count_ < WindowSize() && FetchNext()) continue;
    while (record_count_ < WindowSize() && FetchPrior()) continue;
}

/// Leaves in the window only the cursor's record, or the nearest one. False when there is none.
bool TDataSet::RestartWindowAtCursor(bool exact) {
    if (exact) {
        if (!FetchIntoSpare(gmCurrent, true)) throw EDatabaseError(kRecordNotFound);
    } else if (!FetchIntoSpare(gmCurrent, false) && !FetchIntoSpare(gmNext, false) && !FetchIntoSpare(gmPrior, false)) {
        ClearWindow();
        return false;
    }
    MoveBuffer(WindowSize(), 0);
    if (cursor_record_ != kCursorLost) cursor_record_ = 0;
    bof_ = eof_ = false;
    return true;
}

void TDataSet::Refill(TResyncMode mode) {
    const int row = mode.Contains(rmCenter) ? (WindowSize() - 1) / 2 : active_record_;
    if (IsEditing()) {
        MoveBuffer(active_record_, 0);
        CursorPosChanged();
    } else if (!RestartWindowAtCursor(mode.Contains(rmExact))) {
        return;
    }
    record_count_ = 1;
    active_record_ = 0;
    while (active_record_ < row && FetchPrior()) continue;
    FillWindow();
}

void TDataSet::Resync(TResyncMode mode) {
    CheckActive();
    TryFinally([&] { Refill(mode); }, [this] { DataEvent(deDataSetChange); });
}

void TDataSet::Refresh() {
    CheckBrowseMode();
    SeekActiveIfPossible();
    TryFinally([this] { InternalRefresh(); }, [this] { Resync(); });
}

void TDataSet::MoveToEnd(bool last) {
    CheckBrowseMode();
    DoBeforeScroll();
    TryFinally(
        [&] {
            ClearWindow();
            last ? InternalLast() : InternalFirst();
            while (record_count_ < WindowSize() && (last ? FetchPrior() : FetchNext())) (last ? bof_ : eof_) = false;
        },
        [this] { DataEvent(deDataSetChange); });
    DoAfterScroll();
}

void TDataSet::First() { MoveToEnd(false); }

void TDataSet::Last() { MoveToEnd(true); }

/// Makes the next (1) or the prior (-1) record active, and counts in `scrolled` how the window moves.
bool TDataSet::Step(int direction, int& scrolled) {
    const bool forward = direction > 0;
    if (active_record_ == (forward ? record_count_ - 1 : 0)) {
        const bool full = record_count_ == WindowSize();
        if (!(forward ? FetchNext() : FetchPrior())) {
            (forward ? eof_ : bof_) = true;
            return false;
        }
        if (full) scrolled += direction;
    }
    active_record_ += direction;
    return true;
}

int TDataSet::MoveBy(int distance) {
    CheckBrowseMode();
    if (distance == 0 || (distance > 0 ? eof_ : bof_)) return 0;
    DoBeforeScroll();
    if (IsEmpty()) return 0;

    const int direction = distance > 0 ? 1 : -1;
    const int oldCount = record_count_;
    int moved = 0;
    int scrolled = 0;
    bof_ = eof_ = false;
    CursorPosChanged();  // The application may have moved it through a descendant's own operations.
    TryFinally(
        [&] {
            while (moved != distance && Step(direction, scrolled)) moved += direction;
        },
        [&] { DataEvent(record_count_ == oldCount ? deDataSetScroll : deDataSetChange, {.Distance = scrolled}); });
    DoAfterScroll();
    return moved;
}

TBookmark TDataSet::GetBookmark() {
    if (IsEmpty() || GetBookmarkFlag(ActiveBuffer()) != bfCurrent) return {};
    return GetBookmarkData(ActiveBuffer());
}

void TDataSet::GotoBookmark(const TBookmark& bookmark) {
    if (bookmark.empty()) return;
    CheckBrowseMode();
    if (std::ssize(bookmark) != bookmark_size_) throw EDatabaseError(kRecordNotFound);
    DoBeforeScroll();
    SeekActiveIfPossible();  // A cursor that ignores a bookmark then leaves the active record as it is.
    CursorPosChanged();
    InternalGotoBookmark(bookmark);
    Resync({rmExact, rmCenter});
    DoAfterScroll();
}

/// For the operations that must get on when someone else has deleted the active record.
void TDataSet::SeekActiveIfPossible() {
    CursorPosChanged();
    if (!IsEmpty()) TryIgnore([this] { SeekRecord(active_record_); });
}

}  // namespace qx

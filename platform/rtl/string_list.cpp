/*
 * Implements string lists in two layers. `TStrings` builds its editing, searching, name=value and
 * loading methods on a few virtual primitives, so a descendant that supplies those gets the rest.
 * `TStringList` keeps the items in a vector and brackets its edits with `Changing` and `Changed`.
 * Inside an update these two stay silent, and the outermost `BeginUpdate` and `EndUpdate` fire the
 * events through `SetUpdateState`. While the list is sorted, `Add` chooses the place and calls
 * that name a place for a text are refused.
 */
#include "platform/rtl/string_list.h"

#include <algorithm>

#include "platform/rtl/file_stream.h"
#include "platform/rtl/memory_stream.h"
#include "platform/rtl/text/resource_string.h"
#include "platform/rtl/text/text.h"
#include "platform/rtl/variant.h"

namespace qx {

namespace {

constexpr ResourceString RStrDuplicateString = "String list does not allow duplicates";
constexpr ResourceString RStrSortedListError = "Operation not allowed on sorted string list";

template <class Predicate>
int FirstIndex(int count, Predicate matches) {
    for (int index = 0; index < count; ++index) {
        if (matches(index)) return index;
    }
    return -1;
}

}  // namespace

void TStrings::Put(int index, const std::string& text) {
    // Deleting the line loses its object, so it is fetched first and attached to the new line.
    TObject* object = GetObject(index);
    Update([&] {
        PutObject(index, nullptr);
        Delete(index);
        Insert(index, text);
        PutObject(index, object);
    });
}

int TStrings::Add(const std::string& text) {
    const int index = GetCount();
    Insert(index, text);
    return index;
}

int TStrings::AddObject(const std::string& text, TObject* object) {
    const int index = Add(text);
    // Uses the index that `Add` answers, since a sorted list may not append. When `Add` ignores a
    // duplicate, the line already there receives the object.
    PutObject(index, object);
    return index;
}

void TStrings::AddStrings(const TStrings& strings) {
    Update([&] {
        // The count is taken once, so adding an unsorted list to itself doubles it instead of
        // running on.
        for (int index = 0, count = strings.GetCount(); index < count; ++index) {
            AddObject(strings.Get(index), strings.GetObject(index));
        }
    });
}

void TStrings::Exchange(int first, int second) {
    const std::string text = Get(first);
    TObject* object = GetObject(first);
    Update([&] {
        Put(first, Get(second));
        PutObject(first, GetObject(second));
        Put(second, text);
        PutObject(second, object);
    });
}

void TStrings::Move(int from, int to) {
    CheckListIndex(from, GetCount());
    CheckListIndex(to, GetCount());
    if (from == to) return;
    Update([&] {
        // Swaps neighbours step by step, so the lines between keep their order. Moving 0 to 2
        // turns A, B, C into B, A, C and then B, C, A.
        for (const int step = from < to ? 1 : -1; from != to; from += step) Exchange(from, from + step);
    });
}

void TStrings::Assign(TPersistent* source) {
    const auto* strings = As<TStrings>(source);
    if (!strings) return inherited::Assign(source);
    // Without this test `Clear` would empty the source before it is copied.
    if (strings == this) return;
    Update([&] {
        Clear();
        AddStrings(*strings);
    });
}

int TStrings::IndexOf(const std::string& text) const {
    return FirstIndex(GetCount(), [&](int index) { return AnsiSameText(Get(index), text); });
}

int TStrings::IndexOfName(std::string_view name) const {
    return FirstIndex(GetCount(), [&](int index) {
        const std::string line = Get(index);
        const std::size_t equals = line.find('=');
        // Only the first equals sign ends the name, and lines without one never match.
        return equals != line.npos && AnsiSameText(std::string_view(line).substr(0, equals), name);
    });
}

std::string TStrings::GetName(int index) const {
    const std::string line = Get(index);
    return Copy(line, 1, Pos("=", line) - 1);
}

std::string TStrings::GetValue(std::string_view name) const {
    const int index = IndexOfName(name);
    if (index < 0) return {};
    const std::string line = Get(index);
    // The value of "a=b=c" is "b=c". `IndexOfName` has made sure that the sign is there. A missing
    // name and an empty value both give an empty text.
    return line.substr(line.find('=') + 1);
}

void TStrings::SetValue(const std::string& name, const std::string& value) {
    const int index = IndexOfName(name);
    if (value.empty()) {
        if (index >= 0) Delete(index);
    } else if (index >= 0) {
        // A sorted `TStringList` refuses `Put`, so there an existing value cannot be replaced this
        // way.
        Put(index, name + '=' + value);
    } else {
        Add(name + '=' + value);
    }
}

std::string TStrings::GetText() const {
    std::string text;
    for (int index = 0; index < GetCount(); ++index) text.append(Get(index)).append(sLineBreak);
    return text;
}

void TStrings::SetText(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        // Without a further break, `end` is the size of the text and the next `start` lies beyond
        // it, which ends the loop.
        const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        lines.push_back(text.substr(start, end - start));
        // CR LF is skipped as one break: "a\r\nb\n" gives "a" and "b", while "a\n\nb" has an empty
        // line in the middle.
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    SetLines(lines);
}

std::vector<std::string> TStrings::GetLines() const {
    std::vector<std::string> lines;
    for (int index = 0; index < GetCount(); ++index) lines.push_back(Get(index));
    return lines;
}

void TStrings::SetLines(const std::vector<std::string>& lines) {
    Update([&] {
        Clear();
        for (const std::string& line : lines) Add(line);
    });
}

void TStrings::LoadFromStream(TStream& stream) { SetText(stream.ReadToEnd()); }

void TStrings::SaveToStream(TStream& stream) const { stream.WriteBytes(GetText()); }

void TStrings::LoadFromFile(const std::string& fileName) { LoadFromStream(*New<TFileStream>(fileName, fmOpenRead)); }

void TStrings::SaveToFile(const std::string& fileName) const {
    // The text is complete in memory before the file is touched, so a failure while building it
    // leaves the file alone.
    const auto contents = New<TMemoryStream>();
    SaveToStream(*contents);
    contents->SaveToFile(fileName);
}

void TStrings::BeginUpdate() {
    // Called before the count rises, because `Changing` is silent once `IsUpdating` is true.
    // `EndUpdate` lowers the count first for the same reason.
    if (update_count_ == 0) SetUpdateState(true);
    ++update_count_;
}

void TStrings::EndUpdate() {
    if (update_count_ > 0 && --update_count_ == 0) SetUpdateState(false);
}

void TStrings::DefineProperties(TFiler& filer) {
    filer.DefineProperty(
        "Strings",
        [this](const Variant& value) {
            // Only the texts are stored, not the objects. Reading replaces the present lines.
            std::vector<std::string> lines;
            for (const Variant& line : value.Items()) lines.push_back(line.Text());
            SetLines(lines);
        },
        [this] {
            const auto lines = GetLines();
            return Variant::Array({lines.begin(), lines.end()});
        },
        GetCount() > 0);
}

void TStringList::Destroy() {
    // The handlers go first, so that the inherited teardown cannot reach them through these
    // events.
    OnChanging = nullptr;
    OnChange = nullptr;
    inherited::Destroy();
}

void TStringList::Put(int index, const std::string& text) {
    CheckUnsorted();
    CheckListIndex(index, items_.size());
    Changing();
    // The handler of `OnChanging` may have shortened the list, so `at` checks the index again. The
    // object of the item stays.
    items_.at(index).text = text;
    Changed();
}

void TStringList::PutObject(int index, TObject* object) {
    CheckListIndex(index, items_.size());
    Changing();
    items_.at(index).object = object;
    Changed();
}

void TStringList::Clear() {
    if (items_.empty()) return;
    Changing();
    items_.clear();
    Changed();
}

void TStringList::Delete(int index) {
    CheckListIndex(index, items_.size());
    Changing();
    // `At` repeats the index check after `Changing`, for the list may have changed meanwhile.
    items_.erase(items_.begin() + (&At(index) - items_.data()));
    Changed();
}

void TStringList::Insert(int index, const std::string& text) {
    CheckUnsorted();
    // One more than the size, because an index equal to the count appends.
    CheckListIndex(index, items_.size() + 1);
    InsertItem(index, text);
}

int TStringList::Add(const std::string& text) {
    int index = GetCount();
    // Unsorted, `Find` is not called: the text is appended and `duplicates_` has no effect.
    // Sorted, `index` becomes the place for the text, which for an accepted duplicate is in front
    // of its equals.
    if (sorted_ && Find(text, index)) {
        if (duplicates_ == dupIgnore) return index;
        if (duplicates_ == dupError) RaiseDuplicateString();
    }
    InsertItem(index, text);
    return index;
}

void TStringList::Exchange(int first, int second) {
    CheckUnsorted();
    CheckListIndex(first, items_.size());
    CheckListIndex(second, items_.size());
    Changing();
    std::swap(items_.at(first), items_.at(second));
    Changed();
}

int TStringList::IndexOf(const std::string& text) const {
    if (!sorted_) return inherited::IndexOf(text);
    int index = 0;
    return Find(text, index) ? index : -1;
}

bool TStringList::Find(const std::string& text, int& index) const {
    // The binary search needs items ordered by `TextLess`. It stops at the first item not less
    // than the text, so a miss in "a", "c" for "b" leaves `index` at 1.
    const auto found = std::ranges::lower_bound(items_, text, TextLess(), &Item::text);
    index = static_cast<int>(found - items_.begin());
    return found != items_.end() && AnsiSameText(found->text, text);
}

void TStringList::Sort() {
    if (sorted_ || items_.size() < 2) return;
    Changing();
    // Stable, so texts that compare equal keep their order. `sorted_` is not set, and a later
    // `Add` appends again.
    std::ranges::stable_sort(items_, TextLess(), &Item::text);
    Changed();
}

void TStringList::SetSorted(bool value) {
    // Must come before the flag is set, because `Sort` returns at once on a list marked as sorted.
    // Duplicates already present remain.
    if (value) Sort();
    sorted_ = value;
}

void TStringList::Changing() {
    if (!IsUpdating()) OnChanging(*this);
}

void TStringList::Changed() {
    if (!IsUpdating()) OnChange(*this);
}

void TStringList::SetUpdateState(bool updating) { updating ? Changing() : Changed(); }

void TStringList::RaiseDuplicateString() { throw EStringListError(RStrDuplicateString); }

const TStringList::Item& TStringList::At(int index) const {
    CheckListIndex(index, items_.size());
    return items_[index];
}

void TStringList::CheckUnsorted() const {
    // A text put at a place of the caller's choice could break the order that `Find` depends on.
    if (sorted_) throw EStringListError(RStrSortedListError);
}

void TStringList::InsertItem(int index, const std::string& text) {
    Changing();
    // The index is limited to the size in case a handler of `OnChanging` removed items.
    items_.insert(items_.begin() + std::min<std::ptrdiff_t>(index, std::ssize(items_)), {text, nullptr});
    Changed();
}

}  // namespace qx

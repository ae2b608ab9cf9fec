/*
 * Keeps objects or interfaces in a vector of slots, either in the order given or sorted by a
 * compare function. The base class does storage, ordering and searching on plain interfaces; the
 * ItemList template adds typed access, and sends additions through Place, InsertAt and
 * InsertPointer. In a sorted list InsertIdx finds the place by binary search, and calls that would
 * rearrange the items by hand are refused. The mutex is recursive because these methods call one
 * another while holding it, and because freeing an item may lead back into the list.
 */
#include "foundation/collections/lists.h"

#include <algorithm>

#include "foundation/collections/growth.h"
#include "foundation/collections/value_objects.h"
#include "foundation/queries.h"
#include "platform/com/com_runtime.h"
#include "platform/rtl/text/format.h"

namespace qx {
namespace {

constexpr char kListIndex[] = "List Index";
constexpr ResourceString kListIsSorted = "Operation not supported on sorted Lists";
constexpr ResourceString kInvalidCompareResult = "Invalid Compare Result";
constexpr ResourceString kInvalidRotateStart = "Invalid Rotate start Position: %d";
constexpr ResourceString kInvalidRotateDelta = "Invalid Rotate Delta: %d";
constexpr ResourceString kInvalidCapacity = "List capacity out of bounds (%d)";

using Lock = std::lock_guard<std::recursive_mutex>;

}  // namespace

void TQXListBase::Create(bool acceptDuplicates, bool sorted, TQXCompareFunc compare, bool refLifeTime) {
    inherited::Create(refLifeTime);
    accept_duplicates_ = acceptDuplicates;
    sorted_ = sorted;
    compare_ = compare;
}

void TQXListBase::Destroy() {
    // The inherited part runs even if freeing an item throws.
    TryFinally([this] { Clear(); }, [this] { inherited::Destroy(); });
}

int TQXListBase::GetCount() {
    const Lock lock(mutex_);
    return Size();
}

bool TQXListBase::IsEmpty() const {
    const Lock lock(mutex_);
    return slots_.empty();
}

bool TQXListBase::GetSorted() const {
    const Lock lock(mutex_);
    return sorted_;
}

void TQXListBase::SetSorted(bool value) {
    const Lock lock(mutex_);
    // Only a switch from unsorted to sorted sorts; switching off leaves the items as they stand.
    if (std::exchange(sorted_, value) != value && sorted_) Sort();
}

void TQXListBase::SetCompareFunc(TQXCompareFunc compare) {
    const Lock lock(mutex_);
    if (std::exchange(compare_, compare) != compare && compare_ && sorted_) Sort();
}

int TQXListBase::GetCapacity() const {
    const Lock lock(mutex_);
    return static_cast<int>(slots_.capacity());
}

void TQXListBase::SetCapacity(int value) {
    if (!growth::IsValidCapacity(value)) throw EListError(Format(kInvalidCapacity, value));
    const Lock lock(mutex_);
    // A capacity below the number of items is raised to that number, so no item is lost.
    growth::Reallocate(slots_, value);
}

// A fifth of the capacity, but at least 1 and at most 1024: 100 slots change by 20, 3 slots by 1.
int TQXListBase::GrowDelta() const { return growth::Step(GetCapacity()); }

void TQXListBase::CheckIndex(int index, const char* routineName) const {
    // In an empty list the range is 0 to -1, so no index passes.
    QXCheckIntRange(kListIndex, index, 0, Size() - 1, this, routineName);
}

void TQXListBase::CheckUnsorted() const {
    if (sorted_) throw EQXException(kListIsSorted, this, "CheckUnsorted");
}

TCompareResult TQXListBase::Compare(IUnknown* a, IUnknown* b) const {
    return compare_ ? compare_(a, b) : QXCompareByObject(a, b);
}

// An unsorted list is searched from end to end. A sorted one compares only the item at `index`,
// which is enough because InsertIdx answers the first place whose item is not below the new one:
// an equal item would stand right there.
bool TQXListBase::IsDuplicate(IUnknown* item, int index) const {
    if (accept_duplicates_) return false;
    if (!sorted_) return IndexOf(item) >= 0;
    return index >= 0 && index < Size() && Compare(GetItemIntf(index), item) == crAEqualToB;
}

void TQXListBase::InsertPointer(Slot slot, int index) {
    TryFinally(
        [&] {
            // Size() itself is allowed, unlike in CheckIndex, and appends.
            QXCheckIntRange(kListIndex, index, 0, Size(), this, "InsertPointer");
            if (Size() == GetCapacity()) SetCapacity(Size() + GrowDelta());
            // The move empties `slot`, so the release below does nothing after a success. If the
            // check or the growth throws, the slot still owns the object and the release keeps it
            // from being freed.
            slots_.insert(slots_.begin() + index, std::move(slot));
        },
        [&] { slot.owned.release(); });  // An object that did not get in is still the caller's.
}

void TQXListBase::Delete(int index) {
    const Lock lock(mutex_);
    CheckIndex(index, "Delete");
    // The item leaves first: while it is freed it may well come back to the list.
    Slot slot = std::move(slots_[index]);
    slots_.erase(slots_.begin() + index);
    // Gives up one step of room when the rest still fits: at capacity 10 the step is 2, so 8 items
    // or fewer bring it down to 8.
    if (const int shrunk = GetCapacity() - GrowDelta(); shrunk >= Size()) SetCapacity(shrunk);
    FreeItem(slot);
}

void TQXListBase::Clear() {
    const Lock lock(mutex_);
    // The slots are taken out first, so an item that looks at the list while it is freed finds it
    // empty.
    for (Slot& slot : std::exchange(slots_, {})) FreeItem(slot);
}

void TQXListBase::Pack() {
    const Lock lock(mutex_);
    // Runs backwards, because Delete moves the later items down and a forward loop would skip one.
    for (int i = Size() - 1; i >= 0; --i) {
        if (!GetItemIntf(i)) Delete(i);
    }
}

void TQXListBase::Sort() {
    const Lock lock(mutex_);
    if (!slots_.empty()) QuickSort(0, Size() - 1);
}

// Unlike std::sort, this stays inside the list whatever the compare function answers, and loses nothing when it throws.
void TQXListBase::QuickSort(int low, int high) {
    // The pivot is kept as a pointer, not an index, since the swaps below may move its slot.
    IUnknown* pivot = GetItemIntf(low + (high - low) / 2);
    int i = low;
    int j = high;
    while (i <= j) {
        while (i < high && Compare(GetItemIntf(i), pivot) == crALessThanB) ++i;
        while (j > low && Compare(GetItemIntf(j), pivot) == crAGreaterThanB) --j;
        // Also done when i and j meet, as both must then step past each other for the loop to end.
        if (i <= j) std::swap(slots_[i++], slots_[j--]);
    }
    if (low < j) QuickSort(low, j);
    if (i < high) QuickSort(i, high);
}

void TQXListBase::Move(int from, int to) {
    const Lock lock(mutex_);
    CheckUnsorted();
    CheckIndex(from, "MoveEntry");
    CheckIndex(to, "MoveEntry");
    const auto begin = slots_.begin();
    // The items between the two places close up by one. In A B C D E, a move from 1 to 3 gives A C
    // D B E, and from 3 to 1 gives A D B C E.
    if (from < to) std::rotate(begin + from, begin + from + 1, begin + to + 1);
    if (from > to) std::rotate(begin + to, begin + from, begin + from + 1);
}

void TQXListBase::Exchange(int first, int second) {
    if (first == second) return;
    const Lock lock(mutex_);
    CheckUnsorted();
    CheckIndex(first, "Exchange");
    CheckIndex(second, "Exchange");
    std::swap(slots_[first], slots_[second]);
}

void TQXListBase::Reverse() {
    const Lock lock(mutex_);
    CheckUnsorted();
    std::reverse(slots_.begin(), slots_.end());
}

// Turns the items from `startPos` to the end and leaves those before it alone. A positive delta
// moves them towards the end: in A B C D E with start 1, delta 1 gives A E B C D and delta -1
// gives A C D E B. Deltas must stay below the number of items turned, here 4, in either direction.
void TQXListBase::Rotate(int delta, int startPos) {
    const Lock lock(mutex_);
    CheckUnsorted();
    if (startPos < 0 || startPos >= Size()) throw EListError(Format(kInvalidRotateStart, startPos));
    const int span = Size() - startPos;
    if (delta >= span || delta <= -span) throw EListError(Format(kInvalidRotateDelta, delta));
    const auto start = slots_.begin() + startPos;
    std::rotate(start, delta > 0 ? slots_.end() - delta : start - delta, slots_.end());
}

// Answers the first place whose item is not below the key. In 10 20 20 30 the key 20 gives 1, 25
// gives 3 and 40 gives 4, the end. An unsorted list always gives the end.
int TQXListBase::InsertIdx(IUnknown* key) const {
    const Lock lock(mutex_);
    if (!sorted_) return Size();
    const auto isBeforeKey = [&](const Slot& slot) {
        const TCompareResult result = Compare(key, slot.item);
        // An answer outside the three known results would misdirect the search unnoticed, so it is
        // an error.
        if (result < crALessThanB || result > crAGreaterThanB) {
            throw EQXException(kInvalidCompareResult, this, "InsertIdx");
        }
        return result == crAGreaterThanB;
    };
    return static_cast<int>(std::partition_point(slots_.begin(), slots_.end(), isBeforeKey) - slots_.begin());
}

int TQXListBase::IndexOf(IUnknown* key) const {
    const Lock lock(mutex_);
    const int first = sorted_ ? InsertIdx(key) : 0;
    // In a sorted list one candidate is enough, and none is left when the key lies beyond the last
    // item. Among equal items this finds the first.
    const int end = sorted_ ? std::min(first + 1, Size()) : Size();
    for (int i = first; i < end; ++i) {
        if (Compare(GetItemIntf(i), key) == crAEqualToB) return i;
    }
    return -1;
}

int TQXListBase::IndexOfNearest(IUnknown* key) const {
    const Lock lock(mutex_);
    if (!sorted_) throw EQXException(RStrListNotSorted, this, "CheckSorted");
    // The first item not below the key, or the last one if all are below. An empty list gives 0,
    // which is no valid index there.
    return std::max(0, std::min(InsertIdx(key), Size() - 1));
}

bool TQXListBase::Find(IUnknown* key, int& index) const {
    index = IndexOf(key);
    return index >= 0;
}

// A position out of range throws, while an empty slot is reported through the result.
HRESULT TQXListBase::GetIntfByPosition(int position, const IntfOut& intf) {
    const Lock lock(mutex_);
    CheckIndex(position, "GetIntfByPosition");
    IUnknown* item = GetItemIntf(position);
    return item ? item->QueryInterface(intf) : DISP_E_BADINDEX;
}

bool TQXListBase::ExecuteOperation(int operation, IUnknown*) {
    if (operation != Ord(opClear)) return false;
    Clear();
    return true;
}

void TQXListBase::ForEachStorable(const std::function<void(IQXLoadStoreData&)>& step) {
    const Lock lock(mutex_);
    for (int i = 0; i < Size(); ++i) {
        // Empty slots and items without the interface are passed over; the others are visited in
        // list order, so loading and storing follow the same sequence.
        if (Ref<IQXLoadStoreData> item; Succeeded(GetIntfByPosition(i, item))) step(*item);
    }
}

void TQXListBase::LoadData(IQXValueStorage* storage) {
    ForEachStorable([&](IQXLoadStoreData& item) { item.LoadData(storage); });
}

void TQXListBase::StoreData(IQXValueStorage* storage) {
    ForEachStorable([&](IQXLoadStoreData& item) { item.StoreData(storage); });
}

// Takes an index out of range, such as the -1 of a failed search or a refused insertion, and
// answers null for it. Add, Insert, First, Last and SearchForItem rely on this; GetItem checks the
// index first and throws.
template <class Interface>
auto ItemList<Interface>::ItemOrNull(int index) const -> Item* {
    IUnknown* item = index >= 0 && index < this->Size() ? this->GetItemIntf(index) : nullptr;
    return item ? &item->Implementor() : nullptr;
}

template <class Interface>
bool ItemList<Interface>::InsertAt(Item* item, int index) {
    // Tested before a slot is made, so a refused item has not changed hands yet.
    if (this->IsDuplicate(item, index)) return false;
    this->InsertPointer(MakeSlot(item), index);
    return true;
}

/// Answers where the item went, or -1 after letting go of a refused one.
template <class Interface>
int ItemList<Interface>::Place(Item* item, int index) {
    // A sorted list ignores the index that the caller asked for.
    if (this->GetSorted()) index = this->InsertIdx(item);
    if (InsertAt(item, index)) return index;
    // The refused item may be the very object that the list holds, added a second time. Freeing it
    // would leave that slot dangling, so only an object that is not in the list is let go.
    if (IndexOfObj(item) < 0) {
        auto refused = MakeSlot(item);
        this->FreeItem(refused);
    }
    return -1;
}

template <class Interface>
auto ItemList<Interface>::GetItem(int index) const -> Result {
    const Lock lock(this->mutex_);
    this->CheckIndex(index, "GetItem");
    return ItemOrNull(index);
}

template <class Interface>
auto ItemList<Interface>::Add(Item* item) -> Result {
    const Lock lock(this->mutex_);
    return ItemOrNull(AddIdx(item));
}

template <class Interface>
int ItemList<Interface>::AddIdx(Item* item) {
    const Lock lock(this->mutex_);
    return Place(item, this->Size());
}

template <class Interface>
auto ItemList<Interface>::Insert(Item* item, int index) -> Result {
    const Lock lock(this->mutex_);
    return ItemOrNull(Place(item, index));
}

// Looks for the object itself, not for an equal one, and answers the index it had, or -1 if it was
// not there.
template <class Interface>
int ItemList<Interface>::Remove(const Item* item) {
    const Lock lock(this->mutex_);
    const int index = IndexOfObj(item);
    if (index >= 0) this->Delete(index);
    return index;
}

template <class Interface>
auto ItemList<Interface>::First() const -> Result {
    const Lock lock(this->mutex_);
    return ItemOrNull(0);
}

template <class Interface>
auto ItemList<Interface>::Last() const -> Result {
    const Lock lock(this->mutex_);
    return ItemOrNull(this->Size() - 1);
}

// Compares pointers, so it ignores the compare function and walks even a sorted list from the
// start. IndexOf is the search by value.
template <class Interface>
int ItemList<Interface>::IndexOfObj(const Item* item) const {
    const Lock lock(this->mutex_);
    for (int i = 0; i < this->Size(); ++i) {
        if (this->GetItemIntf(i) == item) return i;
    }
    return -1;
}

template <class Interface>
bool ItemList<Interface>::FindObj(const Item* item, int& index) const {
    index = IndexOfObj(item);
    return index >= 0;
}

template <class Interface>
auto ItemList<Interface>::SearchForItem(IUnknown* key) const -> Result {
    const Lock lock(this->mutex_);
    return ItemOrNull(this->IndexOf(key));
}

// The template bodies are in a source file, so other sources can link only to the versions made
// here. A list over another interface needs its own line.
template class ItemList<IQXObjectList>;
template class ItemList<IQXInterfaceList>;

void TQXObjectList::Create(bool ownsObjects, bool acceptDuplicates, bool sorted, TQXCompareFunc compare,
                           bool refLifeTime) {
    inherited::Create(acceptDuplicates, sorted, compare, refLifeTime);
    owns_objects_ = ownsObjects;
}

TQXListBase::Slot TQXObjectList::MakeSlot(TObject* item) {
    // The plain pointer is set in either case; the owning one only if the list owns its objects,
    // and otherwise their lifetime is the caller's affair.
    return {item, nullptr, Owned<TObject>(owns_objects_ ? item : nullptr)};
}

void TQXInterfaceList::Create(bool acceptDuplicates, bool sorted, TQXCompareFunc compare, bool refLifeTime) {
    inherited::Create(acceptDuplicates, sorted, compare, refLifeTime);
}

// Makes a new list in place of what `dest` held and adds the same items in the same order; the
// items themselves are not cloned.
void QXCopyInterfaceList(const IUnknown* source, Ref<IQXInterfaceList>& dest) {
    const auto items = CheckedQuery<IQXInterfaceList>(source, "QXCopyInterfaceList");
    dest = NewRef<TQXInterfaceList>();
    for (int i = 0; i < items->GetCount(); ++i) dest->Add(items->GetItem(i));
}

}  // namespace qx

/*
 * Keeps distinct integers in a sorted vector, so that lookups are binary searches and an index
 * gives the values in ascending order. Changes go through Add and Remove, which adjust the
 * capacity in small steps and then tell the owner, if it supports the change interface.
 */
#include "foundation/collections/integer_map.h"

#include "foundation/collections/growth.h"
#include "foundation/errors/checks.h"
#include "foundation/interfaces/notification.h"
#include "platform/rtl/text/format.h"

namespace qx {
namespace {

constexpr ResourceString kInvalidSize = "Ivalid List Size: %d";

}  // namespace

void TQXIntegerMap::Create(TObject* owner, bool refLifeTime) {
    inherited::Create(refLifeTime);
    owner_ = owner;
}

std::vector<int>::const_iterator TQXIntegerMap::PlaceOf(int value) const {
    return std::lower_bound(values_.begin(), values_.end(), value);
}

void TQXIntegerMap::TellOwner(int value) {
    if (const auto owner = Query<IQXIntegerMapChange>(owner_)) owner->AfterMapChange(value);
}

bool TQXIntegerMap::IsMapped(int value) const { return std::binary_search(values_.begin(), values_.end(), value); }

int TQXIntegerMap::GetMappedValue(int index) const {
    QXCheckIntRange("Map Index", index, 0, std::ssize(values_) - 1, this, "GetMappedValue");
    return values_[static_cast<std::size_t>(index)];
}

void TQXIntegerMap::Add(int value) {
    // Names the class to bypass overrides of IsMapped: what counts here is whether the value is
    // stored. Toggle does ask the override.
    if (!TQXIntegerMap::IsMapped(value)) {
        if (GetCount() == GetCapacity()) SetCapacity(GetCapacity() + growth::Step(GetCapacity()));
        // The place is looked up after the growth, which moves the values and would invalidate an
        // earlier iterator.
        values_.insert(PlaceOf(value), value);
    }
    TellOwner(value);
}

void TQXIntegerMap::AddRange(int first, int last) {
    // Counts in 64 bits, because an int could not step past a range that ends at the largest int.
    for (std::int64_t value = std::min(first, last); value <= std::max(first, last); ++value) {
        Add(static_cast<int>(value));
    }
}

void TQXIntegerMap::Remove(int value) {
    if (TQXIntegerMap::IsMapped(value)) {
        values_.erase(PlaceOf(value));
        // With a capacity of 10 the step is 2, so it shrinks to 8 once 8 or fewer values remain.
        if (const int shrunk = GetCapacity() - growth::Step(GetCapacity()); shrunk >= GetCount()) SetCapacity(shrunk);
    }
    TellOwner(value);
}

void TQXIntegerMap::Toggle(int value) { IsMapped(value) ? Remove(value) : Add(value); }

void TQXIntegerMap::Clear() {
    // The map is emptied first, so the owner finds it empty when it hears of the values.
    for (const int value : std::exchange(values_, {})) TellOwner(value);
}

bool TQXIntegerMap::ExecuteOperation(int operation, IUnknown*) {
    if (operation != Ord(opClear)) return false;
    Clear();
    return true;
}

void TQXIntegerMap::SetCapacity(int value) {
    if (!growth::IsValidCapacity(value)) throw EQXException(Format(kInvalidSize, value), this, "SetCapacity");
    // A capacity below the count drops no values.
    growth::Reallocate(values_, value);
}

}  // namespace qx

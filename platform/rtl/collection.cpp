/*
 * Keeps an ordered list of items and the link from each item back to its collection. SetCollection
 * changes both sides together, so creating, destroying and moving an item all go through it.
 * Changes are reported through Changed to Update, which is held back while update_count_ is not
 * zero.
 */
#include "platform/rtl/collection.h"

#include <algorithm>

namespace qx {

void TCollectionItem::Create(TCollection* collection) { SetCollection(collection); }

void TCollectionItem::Destroy() {
    SetCollection(nullptr);
    inherited::Destroy();
}

void TCollectionItem::SetCollection(TCollection* value) {
    if (value == collection_) return;
    // Checked before the item leaves its old collection, so a wrong class leaves both collections
    // as they were.
    if (value && !InheritsFrom(*value->item_class_)) RaiseInvalidCast();
    if (TCollection* old = std::exchange(collection_, nullptr)) {
        std::erase(old->items_, this);
        old->Changed();
    }
    if (value) {
        value->items_.push_back(this);
        collection_ = value;
        value->Changed();
    }
}

int TCollectionItem::GetIndex() const {
    if (!collection_) return -1;
    return static_cast<int>(std::ranges::find(collection_->items_, this) - collection_->items_.begin());
}

void TCollectionItem::SetIndex(int value) {
    if (!collection_ || value == GetIndex()) return;
    auto& items = collection_->items_;
    CheckListIndex(value, items.size());
    std::erase(items, this);
    // The value is the final index, counted after the removal: moving A to 2 in A, B, C leaves B,
    // C, then gives B, C, A.
    items.insert(items.begin() + value, this);
    Changed(true);
}

TPersistent* TCollectionItem::GetOwner() const { return collection_; }

void TCollectionItem::Changed(bool allItems) {
    if (collection_) collection_->Changed(allItems ? nullptr : this);
}

void TCollection::Create(TPersistent* owner, ClassOf<TCollectionItem> itemClass) {
    owner_ = owner;
    item_class_ = itemClass;
}

void TCollection::Destroy() {
    BeginUpdate();  // For good: nobody is to hear of these changes.
    Clear();
    inherited::Destroy();
}

TCollectionItem& TCollection::GetItem(int index) const {
    CheckListIndex(index, items_.size());
    return *items_[index];
}

TCollectionItem& TCollection::Add() {
    // The update waits until the item is complete.
    BeginUpdate();
    return *TryFinally([this] { return item_class_.New(this).release(); }, [this] { EndUpdate(); });
}

void TCollection::Clear() {
    if (items_.empty()) return;
    BeginUpdate();
    while (!items_.empty()) {
        const Weak<TCollectionItem> item = items_.back();
        item->FreeAndReport();
        // Without this the item would stay last in the list and the loop would not end.
        if (item) item->SetCollection(nullptr);  // It is in the middle of its own `Destroy`.
    }
    EndUpdate();
}

void TCollection::Assign(TPersistent* source) {
    const auto* other = As<TCollection>(source);
    if (!other) return inherited::Assign(source);
    // Clear would empty the source before it is copied.
    if (other == this) return;
    BeginUpdate();
    TryFinally(
        [&] {
            Clear();
            for (TCollectionItem* item : other->items_) Add().Assign(item);
        },
        [this] { EndUpdate(); });
}

// Nested updates report once, when the outermost ends, even if nothing changed.
void TCollection::EndUpdate() {
    --update_count_;
    Changed();
}

void TCollection::Changed(TCollectionItem* item) {
    if (update_count_ == 0) Update(item);
}

}  // namespace qx

#pragma once

#include <string>
#include <vector>

#include "platform/rtl/exception.h"
#include "platform/rtl/persistent.h"

namespace qx {

class TCollection;

/// An item of a `TCollection`, which owns it. Freeing it takes it out.
class TCollectionItem : public TPersistent {
    QX_CLASS(TCollectionItem, TPersistent);

public:
    TCollection* GetCollection() const { return collection_; }
    /// Moves the item to the end of another collection; with null it is the caller's to free.
    void SetCollection(TCollection* value);
    /// -1 outside a collection.
    int GetIndex() const;
    virtual void SetIndex(int value);
    TPersistent* GetOwner() const override;

protected:
    virtual void Create(TCollection* collection);
    void Destroy() override;
    void AfterFailedDestroy() override { SetCollection(nullptr); }
    /// Tells the collection that this item, or every item, has changed.
    void Changed(bool allItems);

private:
    TCollection* collection_ = nullptr;
};

/// An ordered list of items of one class, stored in form files with their published properties.
class TCollection : public TPersistent {
    QX_CLASS(TCollection, TPersistent);

public:
    int GetCount() const { return static_cast<int>(items_.size()); }
    TCollectionItem& GetItem(int index) const;
    const std::vector<TCollectionItem*>& GetItems() const { return items_; }
    TPersistent* GetOwner() const override { return owner_; }

    TCollectionItem& Add();
    void Delete(int index) { GetItem(index).Free(); }
    void Clear();
    void Assign(TPersistent* source) override;

    /// Changes between these two lead to one `Update`. They nest.
    void BeginUpdate() { ++update_count_; }
    void EndUpdate();

protected:
    void Create(TPersistent* owner, ClassOf<TCollectionItem> itemClass);
    void Destroy() override;
    /// One item has changed, or for null the list or all of its items.
    virtual void Update(TCollectionItem* /*item*/) {}
    void Changed(TCollectionItem* item = nullptr);

private:
    friend class TCollectionItem;

    TPersistent* owner_ = nullptr;
    ClassOf<TCollectionItem> item_class_;
    std::vector<TCollectionItem*> items_;
    int update_count_ = 0;
};

/// A collection whose accessors answer its own item class.
template <class Item>
class CollectionOf : public TCollection {
public:
    Item& GetItem(int index) const { return static_cast<Item&>(TCollection::GetItem(index)); }
    Item& operator[](int index) const { return GetItem(index); }
    Item& Add() { return static_cast<Item&>(TCollection::Add()); }

protected:
    void Create(TPersistent* owner, ClassOf<Item> itemClass = Class<Item>()) { TCollection::Create(owner, itemClass); }
};

}  // namespace qx

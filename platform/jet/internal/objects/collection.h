#pragma once

#include <functional>
#include <vector>

#include "platform/jet/dao.h"
#include "platform/jet/internal/failure.h"
#include "platform/jet/internal/values.h"
#include "platform/rtl/text/text.h"

namespace qx::jet {

/// Where a collection gets its items, and what changing it does. Without `append` or `remove`, that fails.
template <class Item>
struct ItemSource {
    std::function<std::vector<Ref<Item>>()> list;
    std::function<void(Item&)> append;
    std::function<void(const std::string&)> remove;
};

/// Any DAO collection. One with a source asks it at every call, and so is never out of date.
template <class Interface>
class TCollection : public Implements<TObject, Interface> {
    QX_CLASS(TCollection, TObject);

public:
    using Item = typename Interface::ItemType;

    std::int16_t GetCount() override { return static_cast<std::int16_t>(Items().size()); }

    Ref<Item> GetItem(const Variant& key) override {
        const auto& items = Items();
        if (!key.IsText()) {
            const int position = key.Type() == varInteger ? key.AsInteger() : IntegerOr(key, -1);
            if (position >= 0 && position < std::ssize(items)) return items[position];
        } else if constexpr (requires(Item & item) { item.GetName(); }) {
            for (const Ref<Item>& item : items) {
                if (AnsiSameText(item->GetName(), key.Text())) return item;
            }
        }
        Fail(kItemNotFound);
    }

    void Refresh() override { Items(); }

    // These two override where the interface is a DynaCollection.
    void Append(Item* item) {
        if (!source_.append) Fail(kWrongKindOfObject);
        if (!item) Fail(kInvalidArgument);
        source_.append(*item);
    }

    void Delete(const std::string& name) {
        if (!source_.remove) Fail(kWrongKindOfObject);
        source_.remove(name);
    }

protected:
    void Create(ItemSource<Item> source, std::vector<Ref<Item>> items) {
        source_ = std::move(source);
        items_ = std::move(items);
    }

private:
    const std::vector<Ref<Item>>& Items() {
        if (source_.list) items_ = source_.list();
        return items_;
    }

    ItemSource<Item> source_;
    std::vector<Ref<Item>> items_;
};

template <class Interface, class Item = typename Interface::ItemType>
Ref<Interface> LiveCollection(std::type_identity_t<ItemSource<Item>> source) {
    return NewRef<TCollection<Interface>>(std::move(source), std::vector<Ref<Item>>());
}

template <class Interface, class Item = typename Interface::ItemType>
Ref<Interface> FixedCollection(std::type_identity_t<std::vector<Ref<Item>>> items) {
    return NewRef<TCollection<Interface>>(ItemSource<Item>(), std::move(items));
}

/// An item for each element.
template <class Item, class Elements, class Make>
std::vector<Ref<Item>> ItemsFor(const Elements& elements, Make make) {
    std::vector<Ref<Item>> items;
    for (const auto& element : elements) items.emplace_back(make(element));
    return items;
}

/// Drops the objects that are gone or closed, and answers the others.
template <class Item, class Handle>
std::vector<Ref<Item>> OpenItems(std::vector<Handle>& objects) {
    std::erase_if(objects, [](const Handle& object) { return !object || !object->IsOpen(); });
    return ItemsFor<Item>(objects, [](const Handle& object) -> Item* { return object.get(); });
}

/// The engine's own object behind an interface that is being appended.
template <class Class>
Class& OwnObject(IUnknown& object) {
    Class* own = As<Class>(&object);
    if (!own) Fail(kInvalidArgument);
    return *own;
}

}  // namespace qx::jet

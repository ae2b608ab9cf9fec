#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "foundation/interfaced_object.h"
#include "foundation/interfaces/collections.h"
#include "foundation/interfaces/exception_info.h"
#include "foundation/interfaces/operations.h"
#include "foundation/interfaces/storage.h"
#include "platform/rtl/text/resource_string.h"

namespace qx {

inline constexpr ResourceString RStrListNotSorted = "Operation not supported on unsorted Lists";

/// Orders two items, or a key and an item. See foundation/collections/value_objects.h for the usual ones.
using TQXCompareFunc = TCompareResult (*)(IUnknown* a, IUnknown* b);

/// What object and interface lists share. Indexes count from 0; one that is out of range throws EQXException.
struct IQXBaselist : virtual IUnknown {
    static constexpr TGUID IID = "{313F4327-7EF8-440D-9B12-2A8EF8240A26}"_guid;
    virtual int GetCount() = 0;
    virtual bool GetSorted() const = 0;
    virtual void SetSorted(bool value) = 0;
    /// Null orders by identity.
    virtual void SetCompareFunc(TQXCompareFunc compare) = 0;
    virtual bool IsEmpty() const = 0;
    virtual void Delete(int index) = 0;
    /// Turns the items from `startPos` on by `delta` places towards the end. This and the next two need an unsorted
    /// list.
    virtual void Rotate(int delta, int startPos) = 0;
    virtual void Exchange(int first, int second) = 0;
    virtual void Reverse() = 0;
    /// Removes the null items.
    virtual void Pack() = 0;
    virtual void Clear() = 0;
    virtual void Sort() = 0;
    /// The first item that compares equal to the key; -1 when there is none.
    virtual int IndexOf(IUnknown* key) const = 0;
    /// In a sorted list, the first item that is not less than the key, or else the last; 0 when it is empty.
    virtual int IndexOfNearest(IUnknown* key) const = 0;
    virtual bool Find(IUnknown* key, int& index) const = 0;
};

/// The operations that take or answer an item. Where there is none, or a duplicate is refused, they answer null or -1.
template <class T, class Answer>
struct ItemListOperations : virtual IQXBaselist {
    using Item = T;
    using Result = Answer;

    virtual Result GetItem(int index) const = 0;
    virtual Result Add(Item* item) = 0;
    virtual int AddIdx(Item* item) = 0;
    /// A sorted list ignores the index.
    virtual Result Insert(Item* item, int index) = 0;
    /// Answers the index that it had.
    virtual int Remove(const Item* item) = 0;
    virtual Result First() const = 0;
    virtual Result Last() const = 0;
    /// These two look for this very item, whatever the compare function.
    virtual int IndexOfObj(const Item* item) const = 0;
    virtual bool FindObj(const Item* item, int& index) const = 0;
    virtual Result SearchForItem(IUnknown* key) const = 0;
};

struct IQXObjectList : ItemListOperations<TObject, TObject*> {
    static constexpr TGUID IID = "{E83BD4DC-E50E-4FC3-9161-9F5829BC6C92}"_guid;
};

struct IQXInterfaceList : ItemListOperations<IUnknown, Ref<IUnknown>> {
    static constexpr TGUID IID = IQXObjectList::IID;
};

/// A list that threads may share, kept sorted on request. Each operation holds the list's lock, also while it compares
/// or frees items; hold its `IQXCriticalSection` to keep the list still for longer. An item that someone else frees
/// reads as null.
class TQXListBase : public Implements<TQXInterfacedObject, IQXLoadStoreData, IQXGetIntfByPosition, IQXExecuteOperation,
                                      IQXGetCount, IQXCriticalSection>,
                    public virtual IQXBaselist {
    QX_CLASS(TQXListBase, TQXInterfacedObject);

public:
    int GetCount() override;
    bool IsEmpty() const override;
    bool GetAcceptDuplicates() const { return accept_duplicates_; }
    bool GetSorted() const override;
    void SetSorted(bool value) override;
    void SetCompareFunc(TQXCompareFunc compare) override;
    int GetCapacity() const;
    void SetCapacity(int value);

    void Delete(int index) override;
    void Clear() override;
    void Pack() override;
    void Sort() override;
    void Move(int from, int to);
    void Exchange(int first, int second) override;
    void Reverse() override;
    void Rotate(int delta, int startPos) override;

    /// Where the key belongs: before its equals, or at the end of an unsorted list.
    virtual int InsertIdx(IUnknown* key) const;
    int IndexOf(IUnknown* key) const override;
    int IndexOfNearest(IUnknown* key) const override;
    bool Find(IUnknown* key, int& index) const override;

    /// DISP_E_BADINDEX for a null item.
    HRESULT GetIntfByPosition(int position, const IntfOut& intf) override;
    /// Knows `opClear` alone.
    bool ExecuteOperation(int operation, IUnknown* parameter) override;
    /// These two pass on to the items that can.
    void LoadData(IQXValueStorage* storage) override;
    void StoreData(IQXValueStorage* storage) override;

    void EnterCriticalSection() override { mutex_.lock(); }
    void LeaveCriticalSection() override { mutex_.unlock(); }

protected:
    /// An item, and what keeps it alive.
    struct Slot {
        Weak<IUnknown> item;
        Ref<IUnknown> reference;
        Owned<TObject> owned;
    };

    void Create(bool acceptDuplicates, bool sorted, TQXCompareFunc compare, bool refLifeTime = false);
    void Destroy() override;

    virtual int GrowDelta() const;
    /// Null for a null item.
    IUnknown* GetItemIntf(int index) const { return slots_[static_cast<std::size_t>(index)].item; }
    /// Lets go of an item that has left the list.
    virtual void FreeItem(Slot& slot) = 0;

    // For these the caller holds the lock.
    int Size() const { return static_cast<int>(slots_.size()); }
    void CheckIndex(int index, const char* routineName) const;
    bool IsDuplicate(IUnknown* item, int index) const;
    void InsertPointer(Slot slot, int index);

    mutable std::recursive_mutex mutex_;

private:
    TCompareResult Compare(IUnknown* a, IUnknown* b) const;
    void QuickSort(int low, int high);
    void CheckUnsorted() const;
    void ForEachStorable(const std::function<void(IQXLoadStoreData&)>& step);

    std::vector<Slot> slots_;
    TQXCompareFunc compare_ = nullptr;
    bool accept_duplicates_ = true;
    bool sorted_ = false;
};

/// The item operations of both kinds of list.
template <class Interface>
class ItemList : public Implements<TQXListBase, Interface> {
public:
    using Item = typename Interface::Item;
    using Result = typename Interface::Result;

    Result GetItem(int index) const override;
    Result Add(Item* item) override;
    int AddIdx(Item* item) override;
    Result Insert(Item* item, int index) override;
    int Remove(const Item* item) override;
    Result First() const override;
    Result Last() const override;
    int IndexOfObj(const Item* item) const override;
    bool FindObj(const Item* item, int& index) const override;
    Result SearchForItem(IUnknown* key) const override;

protected:
    /// False for a refused duplicate. The caller holds the lock.
    virtual bool InsertAt(Item* item, int index);
    /// Holds an item in the way of this list.
    virtual TQXListBase::Slot MakeSlot(Item* item) = 0;

private:
    int Place(Item* item, int index);
    Item* ItemOrNull(int index) const;
};

extern template class ItemList<IQXObjectList>;
extern template class ItemList<IQXInterfaceList>;

/// Objects, borrowed or owned. An owning list takes over what it is given (`Add(New<T>().release())`), and frees a
/// refused duplicate at once unless it holds that very object.
class TQXObjectList : public ItemList<IQXObjectList> {
    QX_CLASS(TQXObjectList, TQXListBase);

public:
    bool GetOwnsObjects() const { return owns_objects_; }

protected:
    void Create(bool ownsObjects, bool acceptDuplicates = true, bool sorted = false, TQXCompareFunc compare = nullptr,
                bool refLifeTime = false);
    Slot MakeSlot(TObject* item) override;
    void FreeItem(Slot& slot) override { slot.owned.reset(); }

private:
    bool owns_objects_ = false;
};

/// Counted references.
class TQXInterfaceList : public ItemList<IQXInterfaceList> {
    QX_CLASS(TQXInterfaceList, TQXListBase);

protected:
    void Create(bool acceptDuplicates = true, bool sorted = false, TQXCompareFunc compare = nullptr,
                bool refLifeTime = false);
    Slot MakeSlot(IUnknown* item) override { return {item, item}; }
    void FreeItem(Slot& slot) override { slot.reference.reset(); }
};

/// A new unsorted list with the items of an interface list. Throws EQXException for any other source.
void QXCopyInterfaceList(const IUnknown* source, Ref<IQXInterfaceList>& dest);

}  // namespace qx

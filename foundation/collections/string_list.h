#pragma once

#include <string>

#include "foundation/interfaces/collections.h"
#include "foundation/interfaces/storage.h"
#include "platform/rtl/string_list.h"

namespace qx {

struct IQXStringList : virtual IQXStrings {
    static constexpr TGUID IID = "{E3773346-9642-4D99-A00F-E9867545979E}"_guid;
    virtual std::string GetName(int index) const = 0;
    virtual std::string GetValue(const std::string& name) const = 0;
    /// The lines that are not empty, joined by ";".
    virtual std::string GetAsValueString() const = 0;
    virtual void SetTextStr(const std::string& value) = 0;
    virtual void SetValue(const std::string& name, const std::string& value) = 0;
    /// One line for each part between ";" that is not blank, without the whitespace around it.
    virtual void SetAsValueString(const std::string& value) = 0;
    virtual void Exchange(int first, int second) = 0;
    virtual void Move(int from, int to) = 0;
    virtual void AddStrings(const TStrings& strings) = 0;
    virtual void Append(const std::string& text) = 0;
    virtual void Insert(int index, const std::string& text) = 0;
};

/// A string list behind interfaces. It can own the objects of its lines, and `Add` applies `Duplicates` whether or not
/// it is sorted.
class TQXStringList : public Implements<TStringList, IQXStringStorage, IQXGetCount, IQXStringList, IQXStrings> {
    QX_CLASS(TQXStringList, TStringList);

public:
    int Add(const std::string& text) override;
    int AddObject(const std::string& text, TObject* object) override;
    void Delete(int index) override;
    void Clear() override;
    bool GetOwnsObjects() const { return owns_objects_; }

    bool IsEmpty() const override { return inherited::GetCount() == 0; }
    /// In a sorted list, the place of the text or where it would go.
    int IndexOfNearest(const std::string& text) const override;
    std::string GetAsValueString() const override;
    void SetAsValueString(const std::string& value) override;
    std::string ReadString(const std::string& valueName, const std::string& defaultValue) override;
    /// An empty value removes the line.
    void WriteString(const std::string& valueName, const std::string& value) override { SetValue(valueName, value); }

    // The inherited operations, as the interfaces name them.
    int GetCount() const override { return inherited::GetCount(); }
    int GetCount() override { return inherited::GetCount(); }
    void BeginUpdate() override { inherited::BeginUpdate(); }
    void EndUpdate() override { inherited::EndUpdate(); }
    std::string Get(int index) const override { return inherited::Get(index); }
    void Put(int index, const std::string& text) override { inherited::Put(index, text); }
    bool GetSorted() const override { return inherited::GetSorted(); }
    void SetSorted(bool value) override { inherited::SetSorted(value); }
    int IndexOf(const std::string& text) const override { return inherited::IndexOf(text); }
    bool Find(const std::string& text, int& index) const override { return inherited::Find(text, index); }
    std::string GetTextStr() const override { return GetText(); }
    void SetTextStr(const std::string& value) override { SetText(value); }
    std::string GetName(int index) const override { return inherited::GetName(index); }
    std::string GetValue(const std::string& name) const override { return inherited::GetValue(name); }
    void SetValue(const std::string& name, const std::string& value) override { inherited::SetValue(name, value); }
    void Exchange(int first, int second) override { inherited::Exchange(first, second); }
    void Move(int from, int to) override { inherited::Move(from, to); }
    void AddStrings(const TStrings& strings) override { inherited::AddStrings(strings); }
    void Append(const std::string& text) override { Add(text); }
    void Insert(int index, const std::string& text) override { inherited::Insert(index, text); }

protected:
    void Create(bool ownsObjects = false, bool refLifeTime = false, bool sorted = false,
                TDuplicates duplicates = dupAccept);
    void Create(const std::string& valueString, bool refLifeTime = false);
    /// Keeps a literal from being taken for `ownsObjects`.
    void Create(const char* valueString, bool refLifeTime = false) { Create(std::string(valueString), refLifeTime); }
    /// Fails an assertion when references to the list remain.
    void Destroy() override;

private:
    void FreeOwnedObject(int index);
    void FreeOwnedObjects();

    bool owns_objects_ = false;
};

}  // namespace qx

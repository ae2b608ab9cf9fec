#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/event.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/persistent.h"

namespace qx {

QX_DEFINE_EXCEPTION(EStringListError, EListError);

/// A list of texts counted from 0, each with an optional borrowed object. Descendants say where the texts are kept.
/// Searches ignore letter case.
class TStrings : public TPersistent {
    QX_CLASS(TStrings, TPersistent);

public:
    virtual int GetCount() const = 0;
    virtual std::string Get(int index) const = 0;
    virtual void Put(int index, const std::string& text);
    virtual TObject* GetObject(int) const { return nullptr; }
    virtual void PutObject(int, TObject*) {}

    virtual void Clear() = 0;
    virtual void Delete(int index) = 0;
    virtual void Insert(int index, const std::string& text) = 0;
    /// Answers the index of the text.
    virtual int Add(const std::string& text);
    virtual int AddObject(const std::string& text, TObject* object);
    virtual void AddStrings(const TStrings& strings);
    virtual void Exchange(int first, int second);
    virtual void Move(int from, int to);
    void Assign(TPersistent* source) override;

    /// These answer -1 when there is none.
    virtual int IndexOf(const std::string& text) const;
    int IndexOfName(std::string_view name) const;

    // Lines of the form name=value.
    std::string GetName(int index) const;
    std::string GetValue(std::string_view name) const;
    /// An empty value removes the line.
    void SetValue(const std::string& name, const std::string& value);

    /// Every line, followed by CR LF.
    virtual std::string GetText() const;
    /// Splits at CR, LF and CR LF. A break at the very end adds no line.
    virtual void SetText(const std::string& text);
    std::vector<std::string> GetLines() const;
    void SetLines(const std::vector<std::string>& lines);

    virtual void LoadFromStream(TStream& stream);
    virtual void SaveToStream(TStream& stream) const;
    void LoadFromFile(const std::string& fileName);
    void SaveToFile(const std::string& fileName) const;

    /// Changes between these two count as one. They nest.
    void BeginUpdate();
    void EndUpdate();
    /// Runs `changes` between `BeginUpdate` and `EndUpdate`.
    template <class Changes>
    void Update(Changes&& changes) {
        BeginUpdate();
        TryFinally(changes, [this] { EndUpdate(); });
    }

    void DefineProperties(TFiler& filer) override;

protected:
    virtual void SetUpdateState(bool /*updating*/) {}
    bool IsUpdating() const { return update_count_ > 0; }

private:
    int update_count_ = 0;
};

enum class TDuplicates { dupIgnore, dupAccept, dupError };
using enum TDuplicates;

/// Texts in memory, sorted on request.
class TStringList : public TStrings {
    QX_CLASS(TStringList, TStrings);

public:
    int GetCount() const override { return static_cast<int>(items_.size()); }
    std::string Get(int index) const override { return At(index).text; }
    void Put(int index, const std::string& text) override;
    TObject* GetObject(int index) const override { return At(index).object; }
    void PutObject(int index, TObject* object) override;

    void Clear() override;
    void Delete(int index) override;
    void Insert(int index, const std::string& text) override;
    /// A sorted list puts the text in its place and applies `Duplicates`.
    int Add(const std::string& text) override;
    void Exchange(int first, int second) override;

    int IndexOf(const std::string& text) const override;
    /// Searches a sorted list. `index` receives the place of the text, or where it would go.
    bool Find(const std::string& text, int& index) const;

    void Sort();
    bool GetSorted() const { return sorted_; }
    void SetSorted(bool value);
    TDuplicates GetDuplicates() const { return duplicates_; }
    void SetDuplicates(TDuplicates value) { duplicates_ = value; }

    TNotifyEvent OnChanging;
    TNotifyEvent OnChange;

protected:
    void Destroy() override;
    virtual void Changing();
    virtual void Changed();
    void SetUpdateState(bool updating) override;
    [[noreturn]] static void RaiseDuplicateString();

private:
    struct Item {
        std::string text;
        Weak<TObject> object;
    };

    const Item& At(int index) const;
    void CheckUnsorted() const;
    void InsertItem(int index, const std::string& text);

    std::vector<Item> items_;
    bool sorted_ = false;
    TDuplicates duplicates_ = dupIgnore;
};

}  // namespace qx

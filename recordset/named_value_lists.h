#pragma once

// Lists of named values: what lookups search for and fill in, and what a named-values container holds.

#include <optional>

#include "foundation/collections/lists.h"
#include "foundation/collections/value_objects.h"
#include "foundation/interfaces.h"

namespace qx {

/// A value to search a column for.
struct TNameAndValueMatch {
    std::string Name;
    OleVariant Value;
    TMatchKind MatchKind = mkExactMatch;
    bool MatchCase = false;
};

inline TNameAndValueMatch NameAndValueMatch(std::string name, OleVariant value, TMatchKind matchKind = mkExactMatch,
                                            bool matchCase = false) {
    return {std::move(name), std::move(value), matchKind, matchCase};
}

/// A match behind interfaces. It knows `ivMatchKind` and `bvMatchCase`.
class TQXNameAndValueMatchObj : public Implements<ValueHolder<TNameAndValueMatch>, IQXAskInteger, IQXAskBoolean,
                                                  IQXGetSetValue, IQXGetValue, IQXGetName> {
    QX_CLASS(TQXNameAndValueMatchObj, TQXInterfacedObject);

public:
    std::string GetName() const override { return value_.Name; }
    OleVariant GetValue() override { return value_.Value; }
    void SetValue(const OleVariant& value) override { value_.Value = value; }
    int AskBoolean(int valueId) override;
    int AskInteger(int valueId) override;
};

class TQXNameAndValueMatchList : public TQXObjectList {
    QX_CLASS(TQXNameAndValueMatchList, TQXObjectList);

protected:
    void Create(const std::vector<TNameAndValueMatch>& matches, bool refLifeTime = false);
};

/// A value of a named-values container, which it tells of every change. It can go back to a saved value.
class TQXFieldNameAndValue : public Implements<TQXNameAndValueObj, IQXGetValueDefinition> {
    QX_CLASS(TQXFieldNameAndValue, TQXNameAndValueObj);

public:
    /// `ReadOnly` does not stop it; that is for controls to heed.
    void SetValue(const OleVariant& value) override;
    void SaveValue() { old_value_ = GetValue(); }
    /// Tells nobody, and does nothing unless a value was saved.
    void RestoreValue();
    void ClearOldValue() { old_value_.reset(); }

    /// By the present value. Throws EQXException when no data type fits that, as for Null.
    TQXFieldDataType GetDataType() const override;
    TQXAllowNullValues GetNullValuesAllowed() const override { return nvNullableUnknown; }
    bool GetUpdatable() const override { return !read_only_; }

protected:
    void Create(TObject* owner, const std::string& name, const Variant& value, bool readOnly, bool refLifeTime = false);
    void NotifyValueChange();

private:
    Weak<TObject> owner_;
    std::optional<OleVariant> old_value_;
    bool read_only_ = false;
};

/// Owns `TQXNameAndValueObj` items whose names differ by more than letter case.
class TQXNameAndValueList : public Implements<TQXObjectList, IQXGetIntfByName> {
    QX_CLASS(TQXNameAndValueList, TQXObjectList);

public:
    /// Null when there is none.
    TQXNameAndValueObj* FindValueByName(const std::string& name) const;
    /// E_FAIL when there is none.
    HRESULT GetIntfByName(const std::string& name, const IntfOut& intf) override;

    // These reach the items that are a `TQXFieldNameAndValue`.
    void SaveValues() { ForEachField(&TQXFieldNameAndValue::SaveValue); }
    void RestoreValues() { ForEachField(&TQXFieldNameAndValue::RestoreValue); }
    void ClearOldValues() { ForEachField(&TQXFieldNameAndValue::ClearOldValue); }

protected:
    /// Each name starts with Null.
    void Create(const TStringArray& names, bool refLifeTime = false);

private:
    void ForEachField(void (TQXFieldNameAndValue::*step)());
};

}  // namespace qx

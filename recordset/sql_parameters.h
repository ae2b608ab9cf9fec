#pragma once

#include "foundation/collections/lists.h"
#include "foundation/interfaced_object.h"
#include "foundation/interfaces/collections.h"
#include "foundation/interfaces/values.h"

namespace qx {

/// A ":name" parameter. Its list frees it with the next change of the SQL text.
class TQXSqlParameter : public Implements<TQXInterfacedObject, IQXGetName, IQXGetValue, IQXGetSetValue> {
    QX_CLASS(TQXSqlParameter, TQXInterfacedObject);

public:
    std::string GetName() const override { return name_; }
    /// Null until it is given one.
    OleVariant GetValue() override { return value_; }
    /// Tells the list, which schedules an execution of the statement, even of a closed one.
    void SetValue(const OleVariant& value) override;
    /// Tells nobody.
    virtual void AssignValue(const OleVariant& value) { value_ = value; }

protected:
    void Create(TObject* owner, const std::string& name, const OleVariant& value);

private:
    TObject* owner_ = nullptr;
    std::string name_;
    OleVariant value_;
};

/// The parameters of a statement's SQL text, sorted by name. Names are compared without regard to letter case.
class TQXSqlParameterList
    : public Implements<TQXInterfacedPersistent, IQXGetIntfByPosition, IQXGetIntfByName, IQXGetCount> {
    QX_CLASS(TQXSqlParameterList, TQXInterfacedPersistent);

public:
    int GetCount() override { return items_->GetCount(); }
    /// Null when there is none.
    TQXSqlParameter* FindParameterByName(const std::string& name) const;
    /// By position, from 0, or by name. Throws when there is none, as the two interface methods do.
    TQXSqlParameter& GetParameter(const Variant& index) const;
    HRESULT GetIntfByName(const std::string& name, const IntfOut& intf) override;
    HRESULT GetIntfByPosition(int position, const IntfOut& intf) override;

    void Assign(TPersistent* source) override;
    /// Takes the values of the names that both lists have, and tells nobody.
    virtual void AssignParamValues(TPersistent* source);
    /// Rebuilds the list from the owner's published property "SQL". Names that stay keep their values.
    virtual void ParseForParameters();
    virtual void OnParameterValueChanged();

    bool GetReExecuteAfterParamValueChange() const { return re_execute_; }
    void SetReExecuteAfterParamValueChange(bool value) { re_execute_ = value; }

    static void Publish(Publisher<TQXSqlParameterList> published);

protected:
    void Create(TObject* owner);

private:
    TQXSqlParameter& At(int position) const { return Cast<TQXSqlParameter>(items_->GetItem(position)); }
    void Add(const std::string& name, const OleVariant& value);

    TObject* owner_ = nullptr;
    bool re_execute_ = true;
    Owned<TQXObjectList> items_;
};

}  // namespace qx

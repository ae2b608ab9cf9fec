/*
 * Implements queries and their parameters. The query object owns the argument values, and a
 * parameter object is a view that finds its value there by name. A stored query reads its SQL from
 * the database each time, while a temporary or detached one uses its own copy. Changes go to the
 * database first and to the object afterwards.
 */
#include "platform/jet/internal/objects/query_def.h"

#include "platform/jet/internal/objects/database.h"
#include "platform/jet/internal/objects/properties.h"

namespace qx::jet {
namespace {

class TParameter : public Implements<TObject, Parameter, DaoObject> {
    QX_CLASS(TParameter, TObject);

public:
    Ref<Properties> GetProperties() override {
        return PropertyList<Parameter>(this)
            .Add("Name", dbText, &Parameter::GetName)
            .Add("Type", dbInteger, &Parameter::GetType)
            .Add("Direction", dbInteger, &Parameter::GetDirection)
            .Add("Value", GetType(), &Parameter::GetValue,
                 [](Parameter& self, const Variant& value) { self.SetValue(value); });
    }
    std::string GetName() override { return name_; }
    std::int16_t GetType() override { return static_cast<std::int16_t>(type_ == kNoType ? dbText : type_); }
    std::int16_t GetDirection() override { return dbParamInput; }

    // Looks the value up on every read, so two objects for the same parameter agree. An argument
    // that has not been set reads as Empty.
    Variant GetValue() override {
        const ParameterValue* argument = FindNamed(query_->Arguments(), name_);
        return argument ? argument->value : Variant();
    }

    // Removes the old value before adding the new one, so a name occurs at most once. Setting
    // Empty just removes it. Without a declared type the value's own type is used for conversion,
    // though kNoType is still what gets recorded.
    void SetValue(const Variant& value) override {
        ParameterValues& arguments = query_->Arguments();
        std::erase_if(arguments, [&](auto& argument) { return AnsiSameText(argument.name, name_); });
        if (!value.IsEmpty())
            arguments.push_back({name_, type_, ConvertValue(value, type_ == kNoType ? TypeOfValue(value) : type_)});
    }

protected:
    void Create(TQueryDef* query, const ParameterValue& parameter) {
        query_ = query;
        name_ = parameter.name;
        type_ = parameter.type;
    }

private:
    // A strong reference: a parameter keeps its query alive, and so the arguments too.
    Ref<TQueryDef> query_;
    std::string name_;
    int type_ = kNoType;
};

}  // namespace

void TQueryDef::Create(TDatabase* database, StoredQuery query) {
    database_ = database;
    query_ = std::move(query);
}

// The database is held weakly, so it may be closed or gone; a detached query ends here as well.
TDatabase& TQueryDef::Owner() const {
    if (!database_ || !database_->IsOpen()) Fail(kObjectInvalid);
    return *database_;
}

void TQueryDef::AppendTo(TDatabase& database) {
    // The result is dropped: SQL that cannot be described throws here, before anything is stored.
    // The two members are set last, so a failed append leaves the query detached.
    database.ParametersOf(query_.sql);
    database.ReplaceQuery({}, &query_);
    database_ = &database;
    stored_ = true;
}

// A detached query takes the change unchecked, a temporary one has its SQL examined, and a stored
// one is also replaced in the database. That step needs the old name, which is why query_ is
// assigned last; it also stays as it was if a step throws.
void TQueryDef::Change(const StoredQuery& query) {
    if (database_) Owner().ParametersOf(query.sql);
    if (stored_) Owner().ReplaceQuery(query_.name, &query);
    query_ = query;
}

std::string TQueryDef::GetSQL() {
    if (!stored_) return query_.sql;
    // Kept in a local because the pointer found next points into it. If the query was dropped or
    // renamed by other means, the name is not found and the object counts as invalid.
    const auto queries = Owner().StoredQueries();
    const StoredQuery* query = FindNamed(queries, query_.name);
    if (!query) Fail(kObjectInvalid);
    return query->sql;
}

Ref<Properties> TQueryDef::GetProperties() {
    return PropertyList<QueryDef>(this)
        .Add("Name", dbText, &QueryDef::GetName)
        .Add("SQL", dbMemo, &QueryDef::GetSQL, [](QueryDef& self, const Variant& value) { self.SetSQL(TextOr(value)); })
        .Add("RecordsAffected", dbLong, &QueryDef::GetRecordsAffected);
}

Ref<Parameters> TQueryDef::GetParameters() {
    // Parameters are worked out from the SQL whenever the collection is read, so a change of SQL
    // changes them. Values already set stay with the query and are matched again by name.
    return LiveCollection<Parameters>({[self = Ref(this)] {
        return ItemsFor<Parameter>(self->Owner().ParametersOf(self->GetSQL()),
                                   [&](auto& parameter) { return NewRef<TParameter>(self.get(), parameter); });
    }});
}

Ref<Recordset> TQueryDef::OpenRecordset(const Variant& type, const Variant& options, const Variant& lockEdit) {
    return Owner().Open(
        {query_.name, GetSQL(), arguments_, IntegerOr(type, 0), IntegerOr(options, 0), IntegerOr(lockEdit, 0)});
}

void TQueryDef::Execute(const Variant& options) {
    // Cleared first, so a statement that throws does not leave the count of an earlier one.
    records_affected_ = 0;
    records_affected_ = Owner().Run(GetSQL(), arguments_, IntegerOr(options, 0));
}

}  // namespace qx::jet

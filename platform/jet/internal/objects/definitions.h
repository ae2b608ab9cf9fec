/*
 * Holds the state behind table definitions. TDefinition carries one flag, and a setter built on
 * Define works until MarkAppended sets that flag, which nothing here clears again. TDefinedField
 * wraps a Column with such setters, while its value members fail until a derived class overrides
 * them. The functions at the end make new definition objects or list those of a database.
 */
#pragma once

#include "platform/jet/internal/objects/collection.h"
#include "platform/jet/internal/store/catalog.h"

// The objects that describe tables. Each is detached, and can be filled in, until it is appended.

namespace qx::jet {

class TDatabase;

/// An object whose setters work only until it is appended.
class TDefinition : public TObject {
    QX_CLASS(TDefinition, TObject);

public:
    void CheckDetached() const;
    void MarkAppended() { appended_ = true; }

protected:
    TDefinition() = default;

    // Checks before it assigns, so a refused change leaves the member as it was. Value is a type
    // of its own because a setter's argument may differ from the member, as with the std::int16_t
    // that SetType passes.
    template <class T, class Value>
    void Define(T& member, const Value& value) {
        CheckDetached();
        member = value;
    }

private:
    bool appended_ = false;
};

// Describes a column without belonging to any rows.
class TDefinedField : public Implements<TDefinition, Field, DaoObject> {
    QX_CLASS(TDefinedField, TDefinition);

public:
    const Column& Info() const { return column_; }

    Ref<Properties> GetProperties() override;
    std::string GetName() override { return column_.name; }
    void SetName(const std::string& value) override { Define(column_.name, value); }
    std::int16_t GetType() override { return static_cast<std::int16_t>(column_.type); }
    void SetType(std::int16_t value) override { Define(column_.type, value); }
    int GetSize() override { return column_.size; }
    void SetSize(int value) override { Define(column_.size, value); }
    int GetAttributes() override { return column_.attributes; }
    void SetAttributes(int value) override { Define(column_.attributes, value); }
    bool GetRequired() override { return column_.required; }
    void SetRequired(bool value) override { Define(column_.required, value); }
    std::string GetForeignName() override { return column_.foreignName; }
    void SetForeignName(const std::string& value) override { Define(column_.foreignName, value); }
    bool GetDataUpdatable() override { return column_.updatable; }

    // A definition has no current row to read from or write to, so the four value members throw; a
    // field of a recordset replaces them.
    Variant GetValue() override { Fail(kWrongKindOfObject); }
    void SetValue(const Variant&) override { Fail(kWrongKindOfObject); }
    int GetFieldSize() override { Fail(kWrongKindOfObject); }
    void AppendChunk(const Variant&) override { Fail(kWrongKindOfObject); }

protected:
    // Fills column_ directly rather than through Define, so it works whatever the state of the
    // flag.
    void Create(Column column = {}) { column_ = std::move(column); }

    Column column_;
};

Ref<Field> NewField(Column column = {});
Ref<Index> NewIndex(IndexInfo index = {});
Ref<TableDef> NewTableDef(std::string name = {});
Ref<Relation> NewRelation(RelationInfo relation = {});

Ref<Indexes> IndexesOf(TDatabase& database, const std::string& table);
Ref<TableDefs> TableDefsOf(TDatabase& database);
Ref<Relations> RelationsOf(TDatabase& database);
Ref<Containers> MakeContainers();

}  // namespace qx::jet

/*
 * Implements the objects that describe a schema, namely tables, fields, indexes and relations, and
 * the collections that list and change them. A definition is created detached and gathers its
 * parts in memory; appending it to a database's collection turns it into a schema change and marks
 * it as appended, after which it refuses to be altered or appended again. Collections of a
 * database hold no items: they read the catalog at each call and build new objects that are
 * already marked. Only collections of parts still being put together work on a list in memory.
 */
#include "platform/jet/internal/objects/definitions.h"

#include "platform/jet/internal/objects/database.h"
#include "platform/jet/internal/objects/properties.h"
#include "platform/jet/internal/store/schema.h"

namespace qx::jet {
namespace {

// Rejects, in this order, an object that is not the engine's own class and one that is already
// part of a collection.
template <class Class>
Class& Detached(IUnknown& object) {
    Class& own = OwnObject<Class>(object);
    own.CheckDetached();
    return own;
}

// Marks an object built from what is already stored, so that it cannot be changed or appended as
// if it were new.
template <class Class>
Ref<Class> Appended(Ref<Class> object) {
    object->MarkAppended();
    return object;
}

/// The fields or indexes of a detached definition. They are appended for good together with it.
template <class Interface, class Class>
Ref<Interface> PendingItems(TDefinition* owner, std::vector<Ref<Class>>& items) {
    using Item = typename Interface::ItemType;
    // The closures refer to a vector inside the owner, so the owner must outlive them. One counted
    // reference in the list closure is enough for all three, because the collection holds them
    // together; the other two use a plain pointer.
    return LiveCollection<Interface>({
        [keep = Ref(owner), &items] { return std::vector<Ref<Item>>(items.begin(), items.end()); },
        [owner, &items](Item& item) {
            // Once the owner is appended, its list of parts is closed, even for a collection
            // obtained earlier.
            owner->CheckDetached();
            // The item is not marked here, so a pending field or index can still be changed until
            // its owner is appended.
            items.emplace_back(&Detached<Class>(item));
        },
        [owner, &items](const std::string& name) {
            owner->CheckDetached();
            // Names are compared without regard to case. std::erase_if answers how many items it
            // removed, and 0 means that there was no such name.
            if (!std::erase_if(items, [&](auto& item) { return AnsiSameText(item->GetName(), name); }))
                Fail(kItemNotFound);
        },
    });
}

/// Carries out the change that appends an item, and marks the item.
template <class Class, class Step>
void AppendTo(TDatabase& database, IUnknown& item, Step step) {
    // The item is marked only after the schema change has succeeded. If the change throws, the
    // item is still detached and can be corrected and appended again.
    Class& own = Detached<Class>(item);
    database.ChangeSchema([&](Schema& schema) { step(schema, own); });
    own.MarkAppended();
}

class TIndex : public Implements<TDefinition, Index, DaoObject> {
    QX_CLASS(TIndex, TDefinition);

public:
    const IndexInfo& Info() const { return index_; }

    Ref<Properties> GetProperties() override {
        return PropertyList<Index>(this)
            .Add("Name", dbText, &Index::GetName)
            .Add("Primary", dbBoolean, &Index::GetPrimary)
            .Add("Unique", dbBoolean, &Index::GetUnique)
            .Add("Fields", dbMemo, &Index::GetFields);
    }
    std::string GetName() override { return index_.name; }
    void SetName(const std::string& value) override { Define(index_.name, value); }
    bool GetPrimary() override { return index_.primary; }
    void SetPrimary(bool value) override { Define(index_.primary, value); }
    // A primary index counts as unique even if Unique was never set; Info still passes on the two
    // flags as they were set.
    bool GetUnique() override { return index_.unique || index_.primary; }
    void SetUnique(bool value) override { Define(index_.unique, value); }
    std::string GetFields() override { return IndexFieldsToText(index_.fields); }
    void SetFields(const std::string& value) override { Define(index_.fields, IndexFieldsFromText(value)); }

protected:
    void Create(IndexInfo index) { index_ = std::move(index); }

private:
    IndexInfo index_;
};

// A null database_ means that the table is still being defined, and its fields and indexes live in
// the vectors below. Once database_ is set, those vectors are no longer read and the catalog
// answers instead.
class TTableDef : public Implements<TDefinition, TableDef, DaoObject> {
    QX_CLASS(TTableDef, TDefinition);

public:
    TableInfo Info() const {
        // Read anew at each call, so an attached object shows later changes to its table, such as
        // an added column.
        if (database_) return database_->GetCatalog()->Table(name_);
        TableInfo table{name_};
        for (const auto& field : fields_) table.columns.push_back(field->Info());
        for (const auto& index : indexes_) table.indexes.push_back(index->Info());
        return table;
    }

    // The fields and indexes are marked too, because the caller may still hold them and must not
    // change or append them again.
    void Attach(TDatabase& database) {
        database_ = &database;
        MarkAppended();
        for (const auto& field : fields_) field->MarkAppended();
        for (const auto& index : indexes_) index->MarkAppended();
    }

    Ref<Properties> GetProperties() override {
        // Listed for the class and not for the interface, because the two dates come from Info,
        // which the interface does not offer.
        return PropertyList<TTableDef>(this)
            .Add("Name", dbText, &TableDef::GetName)
            .Add("Attributes", dbLong, &TableDef::GetAttributes)
            .Add("DateCreated", dbDate, [](TTableDef& self) { return self.Info().created; })
            .Add("LastUpdated", dbDate, [](TTableDef& self) { return self.Info().updated; });
    }
    std::string GetName() override { return name_; }
    void SetName(const std::string& value) override { Define(name_, value); }
    int GetAttributes() override { return Info().attributes; }

    Ref<Fields> GetFields() override {
        if (!database_) return PendingItems<Fields>(this, fields_);
        // The collection holds this table object, and through it the database, so both outlive the
        // caller's references.
        const Ref<TTableDef> self(this);
        return LiveCollection<Fields>({
            [self] {
                // Each listing makes new field objects, so two requests for the same column give
                // different objects with equal contents.
                return ItemsFor<Field>(self->Info().columns,
                                       [](auto& column) { return Appended(NewRef<TDefinedField>(column)); });
            },
            [self](Field& field) {
                AppendTo<TDefinedField>(*self->database_, field,
                                        [&](Schema& schema, auto& own) { schema.AddColumn(self->name_, own.Info()); });
            },
            [self](const std::string& name) {
                self->database_->ChangeSchema([&](Schema& schema) { schema.DropColumn(self->name_, name); });
            },
        });
    }

    Ref<Indexes> GetIndexes() override {
        // The live collection needs only the database and the table's name; the pending one works
        // on this object's own list.
        return database_ ? IndexesOf(*database_, name_) : PendingItems<Indexes>(this, indexes_);
    }
    Ref<Field> CreateField(const Variant& name, const Variant& type, const Variant& size) override {
        // Without arguments the field is a text field of size 0.
        return NewField({TextOr(name), IntegerOr(type, dbText), IntegerOr(size, 0)});
    }
    Ref<Index> CreateIndex(const Variant& name) override { return NewIndex({TextOr(name)}); }

protected:
    // A database is given when the table comes from the catalog, and the object is then attached
    // at once; without one it stays detached until TableDefs appends it.
    void Create(std::string name, TDatabase* database) {
        name_ = std::move(name);
        if (database) Attach(*database);
    }

private:
    std::string name_;
    Ref<TDatabase> database_;
    std::vector<Ref<TDefinedField>> fields_;
    std::vector<Ref<TIndex>> indexes_;
};

class TRelation : public Implements<TDefinition, Relation, DaoObject> {
    QX_CLASS(TRelation, TDefinition);

public:
    RelationInfo Info() const {
        // The field lists are left out here and rebuilt from fields_, which holds the current
        // state. A field named ID with the foreign name CustomerID adds ID to fields and
        // CustomerID to foreignFields, at the same position.
        RelationInfo relation{relation_.name, relation_.table, relation_.foreignTable, relation_.attributes};
        for (const auto& field : fields_) {
            relation.fields.push_back(field->GetName());
            relation.foreignFields.push_back(field->GetForeignName());
        }
        return relation;
    }

    Ref<Properties> GetProperties() override {
        return PropertyList<Relation>(this)
            .Add("Name", dbText, &Relation::GetName)
            .Add("Table", dbText, &Relation::GetTable)
            .Add("ForeignTable", dbText, &Relation::GetForeignTable)
            .Add("Attributes", dbLong, &Relation::GetAttributes);
    }
    std::string GetName() override { return relation_.name; }
    void SetName(const std::string& value) override { Define(relation_.name, value); }
    std::string GetTable() override { return relation_.table; }
    void SetTable(const std::string& value) override { Define(relation_.table, value); }
    std::string GetForeignTable() override { return relation_.foreignTable; }
    void SetForeignTable(const std::string& value) override { Define(relation_.foreignTable, value); }
    int GetAttributes() override { return relation_.attributes; }
    void SetAttributes(int value) override { Define(relation_.attributes, value); }
    // Serves an appended relation as well: listing works as before, while appending and deleting
    // fail in the owner's CheckDetached.
    Ref<Fields> GetFields() override { return PendingItems<Fields>(this, fields_); }
    Ref<Field> CreateField(const Variant& name) override { return NewField({TextOr(name)}); }

protected:
    void Create(RelationInfo relation) {
        relation_ = std::move(relation);
        // Runs for a relation read from the catalog; a newly created one has no fields yet. The
        // two lists are parallel, and at() throws if the foreign one is shorter.
        for (std::size_t i = 0; i < relation_.fields.size(); ++i) {
            fields_.push_back(Appended(NewRef<TDefinedField>(
                Column{.name = relation_.fields[i], .foreignName = relation_.foreignFields.at(i)})));
        }
    }

private:
    RelationInfo relation_;
    std::vector<Ref<TDefinedField>> fields_;
};

class TContainer : public Implements<TObject, Container, DaoObject> {
    QX_CLASS(TContainer, TObject);

public:
    Ref<Properties> GetProperties() override {
        return PropertyList<Container>(this).Add("Name", dbText, &Container::GetName);
    }
    std::string GetName() override { return name_; }

protected:
    void Create(const char* name) { name_ = name; }

private:
    std::string name_;
};

}  // namespace

void TDefinition::CheckDetached() const {
    // The single gate behind the one-way step from detached to appended.
    if (appended_) Fail("Cannot change or append an object that is already part of a collection.");
}

Ref<Properties> TDefinedField::GetProperties() {
    // Value is listed with the column's own type, so the type of that property differs from field
    // to field.
    return PropertyList<Field>(this)
        .Add("Name", dbText, &Field::GetName)
        .Add("Type", dbInteger, &Field::GetType)
        .Add("Size", dbLong, &Field::GetSize)
        .Add("Attributes", dbLong, &Field::GetAttributes)
        .Add("Required", dbBoolean, &Field::GetRequired)
        .Add("DataUpdatable", dbBoolean, &Field::GetDataUpdatable)
        .Add("Value", column_.type, &Field::GetValue,
             [](Field& field, const Variant& value) { field.SetValue(value); });
}

Ref<Field> NewField(Column column) { return NewRef<TDefinedField>(std::move(column)); }
Ref<Index> NewIndex(IndexInfo index) { return NewRef<TIndex>(std::move(index)); }
Ref<TableDef> NewTableDef(std::string name) { return NewRef<TTableDef>(std::move(name), nullptr); }
Ref<Relation> NewRelation(RelationInfo relation) { return NewRef<TRelation>(std::move(relation)); }

Ref<Indexes> IndexesOf(TDatabase& database, const std::string& table) {
    // Turns the reference into a counted one, which the closures copy, so the collection keeps the
    // database object alive.
    const Ref<TDatabase> db(&database);
    return LiveCollection<Indexes>({
        [db, table] {
            // The temporary pointer to the catalog lives until the whole expression ends, so the
            // indexes stay valid while ItemsFor walks them.
            return ItemsFor<Index>(db->GetCatalog()->Table(table).indexes,
                                   [](auto& index) { return Appended(NewRef<TIndex>(index)); });
        },
        [db, table](Index& index) {
            AppendTo<TIndex>(*db, index, [&](Schema& schema, auto& own) { schema.CreateIndex(table, own.Info()); });
        },
        [db, table](const std::string& name) {
            db->ChangeSchema([&](Schema& schema) { schema.DropIndex(table, name); });
        },
    });
}

Ref<TableDefs> TableDefsOf(TDatabase& database) {
    const Ref<TDatabase> db(&database);
    return LiveCollection<TableDefs>({
        [db] {
            // The new object receives only the table's name; columns, indexes and dates are looked
            // up when they are asked for.
            return ItemsFor<TableDef>(db->GetCatalog()->tables,
                                      [&](auto& table) { return NewRef<TTableDef>(table.name, db.get()); });
        },
        [db](TableDef& table) {
            AppendTo<TTableDef>(*db, table, [](Schema& schema, auto& own) { schema.CreateTable(own.Info()); });
            // Attach must follow the schema change: with database_ set, Info would look the table
            // up in the catalog, where it does not exist before CreateTable. AppendTo has marked
            // only the table, and Attach also marks its fields and indexes.
            OwnObject<TTableDef>(table).Attach(*db);
        },
        [db](const std::string& name) { db->ChangeSchema([&](Schema& schema) { schema.DropTable(name); }); },
    });
}

Ref<Relations> RelationsOf(TDatabase& database) {
    const Ref<TDatabase> db(&database);
    return LiveCollection<Relations>({
        [db] {
            // Relations are copied whole from the catalog, unlike tables, so an object obtained
            // earlier does not show later changes.
            return ItemsFor<Relation>(db->GetCatalog()->relations,
                                      [](auto& relation) { return Appended(NewRef<TRelation>(relation)); });
        },
        [db](Relation& relation) {
            AppendTo<TRelation>(*db, relation, [](Schema& schema, auto& own) { schema.CreateRelation(own.Info()); });
        },
        [db](const std::string& name) { db->ChangeSchema([&](Schema& schema) { schema.DropRelation(name); }); },
    });
}

Ref<Containers> MakeContainers() {
    // A fixed collection has no source, so Refresh changes nothing. The template argument of
    // NewRef is spelled out because it cannot be deduced when the function is passed as a value;
    // it matches the reference to each array element that ItemsFor hands over.
    return FixedCollection<Containers>(ItemsFor<Container>(std::array{"Databases", "Relationships", "Tables"},
                                                           NewRef<TContainer, const char* const&>));
}

}  // namespace qx::jet

/*
 * Parses CREATE, ALTER and DROP statements into a list of steps and returns an action that applies
 * them to the schema. Parsing is complete before the action exists, so syntax errors come up
 * without touching the store. Steps for indexes and counters are queued as they are read, the step
 * that creates the table or column is put in front of them, and relations follow at the end. The
 * action runs the whole list inside one Schema::Change. Steps hold copies of names and
 * definitions, since the parser is gone when they run.
 */
#include "platform/jet/internal/failure.h"
#include "platform/jet/internal/sql/translator.h"
#include "platform/jet/internal/store/schema.h"

namespace qx::jet {
namespace {

/// Reads a CREATE, ALTER or DROP into the steps that carry it out.
class DefinitionParser {
public:
    using Step = std::function<void(Schema&)>;

    // Both members work on the same token stream, so a value parsed by the translator also moves
    // this parser forward.
    explicit DefinitionParser(Translator& translator) : translator_(translator), in_(translator.In()) {}

    std::vector<Step> Parse() {
        if (in_.Accept("CREATE")) {
            in_.Accept("TABLE") ? CreateTable() : CreateIndex();
        } else if (in_.Accept("ALTER")) {
            AlterTable();
        } else {
            in_.Expect("DROP");
            Drop();
        }
        // A relation may refer to a key that the statement defines after it.
        for (const RelationInfo& relation : relations_) Add([=](Schema& schema) { schema.CreateRelation(relation); });
        return steps_;
    }

private:
    void Add(Step step) { steps_.push_back(std::move(step)); }

    void CreateTable() {
        // Sets table_ before the columns are read, because their constraints and counters take the
        // table's name from it.
        TableInfo table{table_ = in_.TakeName()};
        in_.Expect("(");
        do {
            // Constraint returns false without consuming a token when none comes next, so the item
            // can still be read as a column.
            if (!Constraint(nullptr)) table.columns.push_back(ColumnDefinition());
        } while (in_.Accept(","));
        in_.Expect(")");
        // Reading the columns has already queued steps that need the table. For a counter with a
        // start value and PRIMARY KEY, the order becomes CreateTable, SetCounter, CreateIndex.
        steps_.insert(steps_.begin(), [table](Schema& schema) { schema.CreateTable(table); });
    }

    void CreateIndex() {
        IndexInfo index;
        index.unique = in_.Accept("UNIQUE");
        in_.Expect("INDEX");
        index.name = in_.TakeName();
        in_.Expect("ON");
        table_ = in_.TakeName();
        index.fields = IndexFields();
        if (in_.Accept("WITH")) {
            // These two options are recognised just to name them in the error; PRIMARY is the one
            // that is carried out.
            if (in_.At("DISALLOW") || in_.At("IGNORE"))
                Fail(kNotSupported, "WITH " + UpperCase(in_.Peek().text) + " NULL");
            in_.Expect("PRIMARY");
            index.primary = true;
        }
        AddIndex(std::move(index));
    }

    void AlterTable() {
        in_.Expect("TABLE");
        // The local copy is what the steps capture. Capturing the member would capture the parser
        // itself, which no longer exists when they run.
        const std::string table = table_ = in_.TakeName();
        if (in_.At("ALTER")) Fail(kNotSupported, "ALTER COLUMN");
        if (in_.Accept("ADD")) {
            if (Constraint(nullptr)) return;
            in_.Accept("COLUMN");
            const Column column = ColumnDefinition();
            // Goes in front, since an index from the column's own constraints can be created only
            // once the column exists.
            steps_.insert(steps_.begin(), [=](Schema& schema) { schema.AddColumn(table, column); });
            return;
        }
        in_.Expect("DROP");
        const bool constraint = in_.Accept("CONSTRAINT");
        if (!constraint) in_.Accept("COLUMN");
        // The name is taken from the tokens now, while the capture is built, and not when the step
        // runs.
        Add([=, name = in_.TakeName()](Schema& schema) {
            if (!constraint) return schema.DropColumn(table, name);
            // A constraint's name may belong to a relation or an index, which the schema can tell
            // only at run time. A relation counts only if this table is its foreign side;
            // otherwise the name is taken for an index.
            const RelationInfo* relation = FindNamed(schema.Current().relations, name);
            relation&& AnsiSameText(relation->foreignTable, table) ? schema.DropRelation(name)
                                                                   : schema.DropIndex(table, name);
        });
    }

    void Drop() {
        if (in_.Accept("TABLE")) return Add([name = in_.TakeName()](Schema& schema) { schema.DropTable(name); });
        in_.Expect("INDEX");
        const std::string index = in_.TakeName();
        in_.Expect("ON");
        Add([index, table = in_.TakeName()](Schema& schema) { schema.DropIndex(table, index); });
    }

    Column ColumnDefinition() {
        Column column{in_.TakeName()};
        TakeType(in_, column);
        // The start and step of a counter are optional, and the step is 1 if left out: (10) starts
        // at 10 and goes up by 1.
        if (column.IsCounter() && in_.Accept("(")) {
            const int first = in_.TakeInteger();
            const int step = in_.Accept(",") ? in_.TakeInteger() : 1;
            in_.Expect(")");
            Add([=, table = table_](Schema& schema) { schema.SetCounter(table, first, step); });
        }
        // The clauses may come in any order. The first token that fits none of them ends the
        // column; a plain NULL is accepted and changes nothing.
        for (;;) {
            if (in_.Accept("NOT")) {
                in_.Expect("NULL");
                column.required = true;
            } else if (in_.Accept("DEFAULT")) {
                const std::size_t start = in_.Position();
                // Parsed just to find where the expression ends; the default is stored as its
                // source text.
                translator_.ParseValue();
                column.defaultValue = in_.TextSince(start);
            } else if (!in_.Accept("NULL") && !Constraint(&column)) {
                return column;
            }
        }
    }

    /// Reads a constraint of the column, or of the table, if one comes next.
    bool Constraint(const Column* column) {
        const std::string name = in_.Accept("CONSTRAINT") ? in_.TakeName() : "";
        // PRIMARY alone is not enough: the next token must be KEY, and both are then skipped
        // together.
        const bool primary = in_.At("PRIMARY") && in_.At("KEY", 1);
        if (primary || in_.At("UNIQUE")) {
            in_.MoveTo(in_.Position() + (primary ? 2 : 1));
            // A column's constraint covers that column alone, while a table's constraint reads its
            // list in parentheses.
            IndexInfo index{name, primary, true, column ? std::vector<IndexField>{{column->name}} : IndexFields()};
            if (name.empty()) index.name = primary ? "PrimaryKey" : IndexFieldsToText(index.fields, '_').substr(1);
            AddIndex(std::move(index));
        } else if (column && in_.At("REFERENCES")) {
            References(name, {column->name});
        } else if (!column && in_.At("FOREIGN") && in_.At("KEY", 1)) {
            in_.MoveTo(in_.Position() + 2);
            References(name, in_.TakeNames());
        } else if (name.empty()) {
            // Nothing has been consumed here. After a CONSTRAINT name, though, an unknown kind is
            // an error, as the statement can no longer be read another way.
            return false;
        } else {
            in_.FailHere();
        }
        return true;
    }

    void References(const std::string& name, std::vector<std::string> fields) {
        in_.Expect("REFERENCES");
        // The table being defined is the foreign side. Without a name, the relation is called
        // after it and its first field: Orders and Customer give OrdersCustomer.
        RelationInfo relation{name.empty() ? table_ + fields[0] : name, in_.TakeName(), table_};
        relation.foreignFields = std::move(fields);
        if (in_.At("(")) relation.fields = in_.TakeNames();
        // Both cascades may be given, one after the other, and their flags add up. An action other
        // than CASCADE is an error.
        while (in_.Accept("ON")) {
            const bool update = in_.Accept("UPDATE");
            if (!update) in_.Expect("DELETE");
            in_.Expect("CASCADE");
            relation.attributes |= update ? dbRelationUpdateCascade : dbRelationDeleteCascade;
        }
        relations_.push_back(std::move(relation));
    }

    std::vector<IndexField> IndexFields() {
        std::vector<IndexField> fields;
        in_.Expect("(");
        do {
            // The braces evaluate from left to right, so the name is read before its direction.
            // Ascending is the default.
            fields.push_back({in_.TakeName(), !in_.Accept("ASC") && in_.Accept("DESC")});
        } while (in_.Accept(","));
        in_.Expect(")");
        return fields;
    }

    void AddIndex(IndexInfo index) {
        Add([table = table_, index = std::move(index)](Schema& schema) { schema.CreateIndex(table, index); });
    }

    Translator& translator_;
    Tokens& in_;
    // The table that the statement is about, read by the helpers that queue indexes, counters and
    // relations.
    std::string table_;
    std::vector<Step> steps_;
    std::vector<RelationInfo> relations_;
};

}  // namespace

Action ParseDefinition(Store& store, Translator& translator) {
    // Parses at once and keeps just the steps. The store is captured by reference, so it must
    // outlive the action.
    return [&store, steps = DefinitionParser(translator).Parse()] {
        Schema::Change(store, [&](Schema& schema) {
            for (const auto& step : steps) step(schema);
        });
        return 0;
    };
}

}  // namespace qx::jet

#pragma once

// What a dataset knows about its columns and indexes.

#include <string>
#include <string_view>

#include "platform/data/db_types.h"
#include "platform/rtl/collection.h"
#include "platform/rtl/text/text.h"

namespace qx {

class TDataSet;

/// A collection whose items have a `Name`.
template <class Item>
class NamedItems : public CollectionOf<Item> {
public:
    /// Ignores letter case; null when there is none.
    Item* Find(std::string_view name) const {
        return FindIf([name](const Item& item) { return AnsiSameText(item.Name, name); });
    }
    /// The first item that passes the test, or null.
    template <class Test>
    Item* FindIf(Test test) const {
        for (TCollectionItem* item : this->GetItems()) {
            if (test(static_cast<const Item&>(*item))) return static_cast<Item*>(item);
        }
        return nullptr;
    }
};

enum class TFieldAttribute { faReadOnly, faRequired };
using TFieldAttributes = Set<TFieldAttribute>;

class TFieldDef : public TCollectionItem {
    QX_CLASS(TFieldDef, TCollectionItem);

public:
    std::string Name;
    TFieldType DataType = ftUnknown;
    /// 0 leaves a field the size of its class.
    int Size = 0;
    /// The column, counted from 1.
    int FieldNo = 0;
    TFieldAttributes Attributes;
};

class TFieldDefs : public NamedItems<TFieldDef> {
    QX_CLASS(TFieldDefs, NamedItems<TFieldDef>);

public:
    /// The definition's `FieldNo` starts as its position.
    TFieldDef& Add(const std::string& name, TFieldType dataType, int size = 0, bool required = false);
    /// Reads the definitions of a closed dataset; those of an open one are up to date.
    void Update();

protected:
    void Create(TDataSet& dataset);
    using TCollection::Update;
};

enum class TIndexOption { ixPrimary, ixUnique, ixDescending, ixCaseInsensitive };
using enum TIndexOption;
using TIndexOptions = Set<TIndexOption>;

class TIndexDef : public TCollectionItem {
    QX_CLASS(TIndexDef, TCollectionItem);

public:
    void Assign(TPersistent* source) override;

    std::string Name;
    /// Field names with ";" between them.
    std::string Fields;
    TIndexOptions Options;

    static void Publish(Publisher<TIndexDef> published);
};

class TIndexDefs : public NamedItems<TIndexDef> {
    QX_CLASS(TIndexDefs, NamedItems<TIndexDef>);

public:
    TIndexDef& Add(const std::string& name, const std::string& fields, TIndexOptions options = {});

protected:
    void Create(TDataSet& dataset);
};

}  // namespace qx

/*
 * Fills the lists of column and index definitions that belong to a dataset. Both lists are created
 * with the dataset as owner, and the column list later goes back through that owner to have its
 * definitions read.
 */
#include "platform/data/definitions.h"

#include "platform/data/dataset.h"
#include "platform/rtl/properties.h"

namespace qx {

void TFieldDefs::Create(TDataSet& dataset) { inherited::Create(&dataset); }

TFieldDef& TFieldDefs::Add(const std::string& name, TFieldType dataType, int size, bool required) {
    TFieldDef& def = inherited::Add();
    def.Name = name;
    def.DataType = dataType;
    def.Size = size;
    // The new item is already counted here, so the first definition gets 1 and the third gets 3.
    def.FieldNo = GetCount();
    def.Attributes.Put(TFieldAttribute::faRequired, required);
    return def;
}

void TFieldDefs::Update() { Cast<TDataSet>(GetOwner()).InitFieldDefs(); }

void TIndexDef::Publish(Publisher<TIndexDef> published) {
    published.Property("Name", &TIndexDef::Name);
    published.Property("Fields", &TIndexDef::Fields);
    published.Property("Options", &TIndexDef::Options).Default(TIndexOptions());
}

void TIndexDef::Assign(TPersistent* source) {
    const auto* other = As<TIndexDef>(source);
    // A source of another class goes to the base before any member has changed.
    if (!other) return inherited::Assign(source);
    Name = other->Name;
    Fields = other->Fields;
    Options = other->Options;
}

void TIndexDefs::Create(TDataSet& dataset) { inherited::Create(&dataset); }

TIndexDef& TIndexDefs::Add(const std::string& name, const std::string& fields, TIndexOptions options) {
    TIndexDef& def = inherited::Add();
    def.Name = name;
    def.Fields = fields;
    def.Options = options;
    return def;
}

}  // namespace qx

#pragma once

#include <cstdint>
#include <string>

#include "platform/jet/dao_constants.h"
#include "platform/jet/dao_ids.h"
#include "platform/rtl/variant.h"

// The DAO interfaces that describe values: collections, properties and fields. See dao.h for the conventions.

namespace qx::dao {

template <class Item>
struct Collection : virtual IUnknown {
    using ItemType = Item;

    virtual std::int16_t GetCount() = 0;
    /// By position, counted from 0, or by name in any letter case. Throws when there is no such item.
    virtual Ref<Item> GetItem(const Variant& item) = 0;
    virtual void Refresh() = 0;
};

template <class Item>
struct DynaCollection : Collection<Item> {
    /// Makes a detached object part of its parent.
    virtual void Append(Item* item) = 0;
    virtual void Delete(const std::string& name) = 0;
};

struct Property : virtual IUnknown {
    static constexpr TGUID IID = "{EF1FCB8D-1E15-43B4-8489-2E399F122920}"_guid;

    virtual std::string GetName() = 0;
    /// dbBoolean to dbTimeStamp.
    virtual std::int16_t GetType() = 0;
    virtual Variant GetValue() = 0;
    virtual void SetValue(const Variant& value) = 0;
};

/// Only a Jet database takes further properties.
struct Properties : DynaCollection<Property> {
    static constexpr TGUID IID = DaoGuid(0x29);
};

/// `_DAO`: what all objects but collections, properties and errors are.
struct DaoObject : virtual IUnknown {
    static constexpr TGUID IID = "{055BBB23-C07E-469A-A276-23440A979504}"_guid;

    virtual Ref<Properties> GetProperties() = 0;
};

/// A column of a recordset, where it has a value, or of a definition, where the setters work until it is appended.
struct Field : virtual DaoObject {
    static constexpr TGUID IID = IID__Field;

    virtual std::string GetName() = 0;
    virtual void SetName(const std::string& value) = 0;
    /// dbBoolean to dbTimeStamp.
    virtual std::int16_t GetType() = 0;
    virtual void SetType(std::int16_t value) = 0;
    /// In characters for a text, in bytes otherwise; 0 for memos, long binaries and computed texts.
    virtual int GetSize() = 0;
    virtual void SetSize(int value) = 0;
    virtual int GetAttributes() = 0;
    virtual void SetAttributes(int value) = 0;
    virtual bool GetRequired() = 0;
    virtual void SetRequired(bool value) = 0;
    /// In a relation: the field of the foreign table that refers to this one.
    virtual std::string GetForeignName() = 0;
    virtual void SetForeignName(const std::string& value) = 0;
    virtual bool GetDataUpdatable() = 0;

    /// Texts, memos and GUIDs (in braces) are varOleStr, binaries byte arrays.
    virtual Variant GetValue() = 0;
    /// Needs a pending Edit or AddNew. Converts to the field's type, and refuses what does not fit.
    virtual void SetValue(const Variant& value) = 0;
    /// The bytes that the value of a text or binary field holds; 0 for Null.
    virtual int GetFieldSize() = 0;
    /// The first call of an edit replaces the value; later ones add to it.
    virtual void AppendChunk(const Variant& value) = 0;
};

/// A recordset's field that lends its value out instead of copying it, for readers that go through many rows.
struct IQXFieldValue : virtual IUnknown {
    static constexpr TGUID IID = "{6A0F3E27-91C4-4B85-A2D6-3C7E5B18F94D}"_guid;

    /// What `GetValue` answers, valid until the next call on the recordset or on one of its fields.
    virtual const Variant& PeekValue() = 0;
};

struct Fields : DynaCollection<Field> {
    static constexpr TGUID IID = DaoGuid(0x53);
};

}  // namespace qx::dao

#pragma once

// Capability interfaces: collections and enumeration.

#include <string>

#include "foundation/vocabulary.h"
#include "platform/rtl/object.h"
#include "platform/rtl/variant.h"

namespace qx {

struct IQXGetCount : virtual IUnknown {
    static constexpr TGUID IID = "{93880081-2684-11D5-AB38-000021DCAD19}"_guid;
    virtual int GetCount() = 0;
};

struct IQXGetSetCount : virtual IQXGetCount {
    static constexpr TGUID IID = "{93880082-2684-11D5-AB38-000021DCAD19}"_guid;
    virtual void SetCount(int value) = 0;
};

struct IQXGetIntfByName : virtual IUnknown {
    static constexpr TGUID IID = "{4694A883-24F6-11D5-AB38-000021DCAD19}"_guid;
    virtual HRESULT GetIntfByName(const std::string& name, const IntfOut& intf) = 0;
};

struct IQXGetIntfByPosition : virtual IUnknown {
    static constexpr TGUID IID = "{4694A884-24F6-11D5-AB38-000021DCAD19}"_guid;
    virtual HRESULT GetIntfByPosition(int position, const IntfOut& intf) = 0;
};

/// The detail items for a key value of the named item.
struct IQXGetSubItems : virtual IUnknown {
    static constexpr TGUID IID = "{967AED57-89B8-4547-8A8F-36A3D8C7CD32}"_guid;
    virtual HRESULT GetSubItems(const std::string& name, const OleVariant& value, const IntfOut& intf) = 0;
};

/// Tells the names that a `TQXEnumId` selects to the sink's `IQXTellEnumString`, one by one.
struct IQXEnumerateValues : virtual IUnknown {
    static constexpr TGUID IID = "{525D8C22-275A-11D5-AB38-000021DCAD19}"_guid;
    virtual void EnumerateValues(int enumId, IUnknown* sink) = 0;
};

struct IQXTellEnumString : virtual IUnknown {
    static constexpr TGUID IID = "{C74E385E-C615-4398-BECE-8B7D537DA87E}"_guid;
    virtual void TellEnumString(IUnknown* source, int enumId, const std::string& value) = 0;
};

/// Contents for a grid: the columns in one call, then one call for each row.
struct IQXGridEnum : virtual IUnknown {
    static constexpr TGUID IID = "{AE8DC80B-FAE5-452A-9B03-8529208F3FB0}"_guid;
    virtual void CreateColumns(const TCreateColumnsProc& createColumnsProc) = 0;
    virtual void EnumRows(const TAddRowProc& addRowProc) = 0;
};

}  // namespace qx

/*
 * Declares the contracts by which a single value is read, written, shown and described, along with
 * its key, field name, flags and buffers. Most pairs split reading from writing: the writing
 * interface extends the reading one under its own IID, so a query shows whether an object can be
 * changed. The item and field helpers of the library find an object in a container and then use
 * these contracts on it.
 */
#pragma once

// Capability interfaces: values and value buffers.

#include <string>

#include "foundation/vocabulary.h"
#include "platform/rtl/object.h"
#include "platform/rtl/variant.h"

namespace qx {

/// Null stands for a missing value.
struct IQXGetValue : virtual IUnknown {
    static constexpr TGUID IID = "{5DC49C42-1BBE-11D5-AB38-000021DCAD19}"_guid;
    // Not const, so an implementer may do work to fetch the value. `QXGetItemValue` also answers
    // Null for an item it may miss, so its callers cannot tell that from a null value.
    virtual OleVariant GetValue() = 0;
};

// `QXSetItemValue` asks a container for this interface; an item that offers only `IQXGetValue` can
// be read but not set that way.
struct IQXGetSetValue : virtual IQXGetValue {
    static constexpr TGUID IID = "{5DC49C44-1BBE-11D5-AB38-000021DCAD19}"_guid;
    virtual void SetValue(const OleVariant& value) = 0;
};

struct IQXGetAsString : virtual IUnknown {
    static constexpr TGUID IID = "{E9C68D6B-270D-4197-907B-70F1DCFE6BC8}"_guid;
    virtual std::string GetAsString() = 0;
};

struct IQXSetAsString : virtual IUnknown {
    static constexpr TGUID IID = "{3DEF2A34-E03D-413F-A199-9054C3FBBFD4}"_guid;
    virtual void SetAsString(const std::string& value) = 0;
};

struct IQXGetDisplayText : virtual IUnknown {
    static constexpr TGUID IID = "{290C3D44-1C5A-11D5-AB38-000021DCAD19}"_guid;
    // `QXFieldDisplayText` reads a field through this method, apart from `GetValue` and
    // `GetAsString`, so the text shown may differ from the value.
    virtual std::string GetDisplayText() = 0;
};

struct IQXGetKeyValue : virtual IUnknown {
    static constexpr TGUID IID = "{CD641721-D2B5-11D5-A5E4-00E0987755DD}"_guid;
    virtual OleVariant GetKeyValue() = 0;
};

struct IQXGetSetKeyValue : virtual IQXGetKeyValue {
    static constexpr TGUID IID = "{CD641722-D2B5-11D5-A5E4-00E0987755DD}"_guid;
    virtual void SetKeyValue(const OleVariant& value) = 0;
};

struct IQXGetModified : virtual IUnknown {
    static constexpr TGUID IID = "{CC345281-29B8-11D5-AB38-000021DCAD19}"_guid;
    virtual bool GetModified() const = 0;
};

struct IQXGetSetModified : virtual IQXGetModified {
    static constexpr TGUID IID = "{CC345282-29B8-11D5-AB38-000021DCAD19}"_guid;
    virtual void SetModified(bool value) = 0;
};

struct IQXGetReadOnly : virtual IUnknown {
    static constexpr TGUID IID = "{88A90C63-47A5-49AE-89CC-E123ACB6D629}"_guid;
    virtual bool GetReadOnly() const = 0;
};

struct IQXGetSetReadOnly : virtual IQXGetReadOnly {
    static constexpr TGUID IID = "{B551AD30-8A05-4B59-9D1C-75FD8F9A478E}"_guid;
    virtual void SetReadOnly(bool value) = 0;
};

// Describes the value and not its present content: its type, whether it may be null and whether it
// may be updated.
struct IQXGetValueDefinition : virtual IUnknown {
    static constexpr TGUID IID = "{37239761-153F-11D5-A5E4-00E0987755DD}"_guid;
    virtual TQXFieldDataType GetDataType() const = 0;
    virtual TQXAllowNullValues GetNullValuesAllowed() const = 0;
    virtual bool GetUpdatable() const = 0;
};

struct IQXGetFieldName : virtual IUnknown {
    static constexpr TGUID IID = "{A4650FA2-2522-11D5-AB38-000021DCAD19}"_guid;
    virtual std::string GetFieldName() const = 0;
};

struct IQXGetSetFieldName : virtual IQXGetFieldName {
    static constexpr TGUID IID = "{E9FB6119-3353-4E77-A555-DB4F4DB8838A}"_guid;
    virtual void SetFieldName(const std::string& value) = 0;
};

/// `accessMode` is a `TQXValueBufferAccessMode`, `instance` a `TQXValueBufferInstance`. Write access starts an edit.
struct IQXAccessValueBuffer : virtual IUnknown {
    static constexpr TGUID IID = "{478594C1-2CE4-11D5-AB38-000021DCAD19}"_guid;
    // A refusal comes back as an HRESULT, so check it before using `intf`. Ask for write access
    // only when a change is meant, since the request alone begins an edit.
    virtual HRESULT AccessValueBuffer(int accessMode, const IntfOut& intf, int instance) = 0;
};

/// The buffer of a `TQXValueBufferInstance`, without access checks.
struct IQXGetValueBufferIntf : virtual IUnknown {
    static constexpr TGUID IID = "{48E70686-D324-4EF7-B1D7-E646EA0F612A}"_guid;
    virtual HRESULT GetValueBufferIntf(int instance, const IntfOut& intf) = 0;
};

/// A bit mask whose meaning is the implementer's.
struct IQXGetAttributes : virtual IUnknown {
    static constexpr TGUID IID = "{5771C661-3BF8-11D5-AB38-000021DCAD19}"_guid;
    virtual LongWord GetAttributes() const = 0;
};

struct IQXGetSetAttributes : virtual IQXGetAttributes {
    static constexpr TGUID IID = "{E94E2166-597A-4937-A700-FBE37EEDE291}"_guid;
    // Takes a whole mask and not a change to it. To add a bit, read the mask first: 5 with bit
    // value 2 added is written back as 7.
    virtual void SetAttributes(LongWord value) = 0;
};

}  // namespace qx

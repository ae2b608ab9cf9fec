#pragma once

// Capability interfaces: identity, names and handles.

#include <string>

#include "foundation/vocabulary.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/object.h"

namespace qx {

struct IQXGetClassName : virtual IUnknown {
    static constexpr TGUID IID = "{661893A0-C7B2-4039-A87B-D302BAC9BBAD}"_guid;
    virtual std::string GetClassName() const = 0;
};

struct IQXGetName : virtual IUnknown {
    static constexpr TGUID IID = "{D7242466-1DD0-494E-97CF-7944331A9116}"_guid;
    virtual std::string GetName() const = 0;
};

struct IQXGetSetName : virtual IQXGetName {
    static constexpr TGUID IID = "{423674CA-F5D1-4C34-ADF6-E592ACD9D4AA}"_guid;
    virtual void SetName(const std::string& value) = 0;
};

struct IQXGetCaption : virtual IUnknown {
    static constexpr TGUID IID = "{D58F5578-B03A-4C74-B490-5A49C2869215}"_guid;
    virtual std::string GetCaption() const = 0;
};

struct IQXGetSetCaption : virtual IQXGetCaption {
    static constexpr TGUID IID = "{0337ABA5-8CD4-4C8C-B9C8-B62BB44A33D8}"_guid;
    virtual void SetCaption(const std::string& value) = 0;
};

struct IQXGetHint : virtual IUnknown {
    static constexpr TGUID IID = "{08E916C0-5208-4513-BB23-71747E5140C3}"_guid;
    virtual std::string GetHint() const = 0;
};

struct IQXGetSetHint : virtual IQXGetHint {
    static constexpr TGUID IID = "{225B8C2D-4FD3-4D6E-B331-6AA331F761BC}"_guid;
    virtual void SetHint(const std::string& value) = 0;
};

struct IQXGetFileName : virtual IUnknown {
    static constexpr TGUID IID = "{D3ECCB42-A563-4CC4-B375-79931031ECBA}"_guid;
    virtual std::string GetFileName() const = 0;
};

struct IQXGetSetFileName : virtual IQXGetFileName {
    static constexpr TGUID IID = "{ECFB879F-86F6-41A3-A685-0C899A2B5BCA}"_guid;
    virtual void SetFileName(const std::string& value) = 0;
};

struct IQXGetHandle : virtual IUnknown {
    static constexpr TGUID IID = "{5BB45961-15A9-11D5-A5E4-00E0987755DD}"_guid;
    virtual THandle GetHandle() const = 0;
};

struct IQXGetSetHandle : virtual IQXGetHandle {
    static constexpr TGUID IID = "{A6D2A402-1F1E-11D5-AB38-000021DCAD19}"_guid;
    virtual void SetHandle(THandle value) = 0;
};

struct IQXGetHandleType : virtual IUnknown {
    static constexpr TGUID IID = "{39ED6E5A-DD09-4956-B5C3-58F203EA1A08}"_guid;
    virtual int GetHandleType() const = 0;
};

struct IQXGetGUID : virtual IUnknown {
    static constexpr TGUID IID = "{54A2C24B-EAF3-4DE7-9359-27A88214E02D}"_guid;
    virtual TGUID GetGUID() const = 0;
};

struct IQXGetSetGUID : virtual IQXGetGUID {
    static constexpr TGUID IID = "{7A0B2960-72B6-4CEE-BAC9-69C58CFCAF3E}"_guid;
    virtual void SetGUID(const TGUID& value) = 0;
};

struct IQXGetParentObj : virtual IUnknown {
    static constexpr TGUID IID = "{B8487F83-E75D-4E5A-BB2D-BA857CC846FE}"_guid;
    virtual TObject* GetParentObj() const = 0;
};

struct IQXGetSetParentObj : virtual IQXGetParentObj {
    static constexpr TGUID IID = "{C7306C62-6C64-4D05-85C1-2593F8960951}"_guid;
    virtual void SetParentObj(TObject* value) = 0;
};

/// `kind` is a `TObejctKindId`.
struct IQXGetReferencedObject : virtual IUnknown {
    static constexpr TGUID IID = "{39537557-DB60-4ADA-AC3E-717B7F3AB475}"_guid;
    virtual Ref<IUnknown> GetReferencedObject(int kind) = 0;
};

/// Shares its GUID with its parent; a query for this type fails on an object that has only the getter.
struct IQXGetSetReferencedObject : virtual IQXGetReferencedObject {
    static constexpr TGUID IID = "{39537557-DB60-4ADA-AC3E-717B7F3AB475}"_guid;
    virtual void SetReferencedObject(int kind, IUnknown* object) = 0;
};

/// An interface of the object that a published property holds.
struct IQXGetPropertyIntf : virtual IUnknown {
    static constexpr TGUID IID = "{746A0021-33EC-11D5-AB38-000021DCAD19}"_guid;
    virtual HRESULT GetPropertyIntf(const std::string& propertyName, const IntfOut& intf) = 0;
};

struct IQXGetInterfaceSource : virtual IUnknown {
    static constexpr TGUID IID = "{DFB04E9F-BC8D-474C-9134-B242699810EC}"_guid;
    virtual Ref<IUnknown> GetInterfaceSource() const = 0;
};

struct IQXGetSetInterfaceSource : virtual IQXGetInterfaceSource {
    static constexpr TGUID IID = "{06B67B17-78B5-4A54-8959-3EDE25F0CDEA}"_guid;
    virtual void SetInterfaceSource(IUnknown* value) = 0;
};

struct IQXUserAccount : virtual IUnknown {
    static constexpr TGUID IID = "{42129443-AFC0-4103-91E1-0ED04AB8584B}"_guid;
    virtual std::string GetUsername() const = 0;
    virtual std::string GetPassword() const = 0;
    virtual bool GetSaveUserData() const = 0;
    virtual void SetUsername(const std::string& value) = 0;
    virtual void SetPassword(const std::string& value) = 0;
    virtual void SetSaveUserData(bool value) = 0;
};

struct IQXFileEntry : virtual IUnknown {
    static constexpr TGUID IID = "{1F883BC2-19F8-4F67-9633-B0CA563F7DC0}"_guid;
    virtual std::string GetFileName() const = 0;
    virtual std::string GetDisplayName() const = 0;
    virtual TFileAttributes GetAttributes() const = 0;
    virtual TDateTime GetCreationTime() const = 0;
    virtual TDateTime GetLastAccessTime() const = 0;
    virtual TDateTime GetLastWriteTime() const = 0;
    virtual std::int64_t GetSizeInBytes() const = 0;
};

}  // namespace qx

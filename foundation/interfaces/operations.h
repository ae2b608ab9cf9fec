#pragma once

// Capability interfaces: operations, questions and state.

#include "foundation/vocabulary.h"
#include "platform/rtl/object.h"

namespace qx {

/// `operation` is a `TQXOperation`.
struct IQXCanExecuteOperation : virtual IUnknown {
    static constexpr TGUID IID = "{9BA70E7C-CB2C-4404-8203-2BD68ABED85B}"_guid;
    virtual bool CanExecuteOperation(int operation, IUnknown* parameter) = 0;
};

/// `operation` is a `TQXOperation`.
struct IQXExecuteOperation : virtual IUnknown {
    static constexpr TGUID IID = "{DCC23FA6-D77E-44C9-95BA-DFAA264451FD}"_guid;
    virtual bool ExecuteOperation(int operation, IUnknown* parameter) = 0;
};

/// Asks a `TQXAskBoolValueId` and answers a `TQXBoolAskResult`: `barUnknown` for a question the object does not know.
struct IQXAskBoolean : virtual IUnknown {
    static constexpr TGUID IID = "{7AAFA581-DC29-4C9A-B182-0E3F2BB412BB}"_guid;
    virtual int AskBoolean(int valueId) = 0;
};

/// Asks a `TQXAskIntValueId`; the answer to a question the object does not know is `CUnknownInteger`.
struct IQXAskInteger : virtual IUnknown {
    static constexpr TGUID IID = "{501B3BB4-BF5F-4B7A-8094-76FF8FF5C847}"_guid;
    virtual int AskInteger(int valueId) = 0;
};

struct IQXGetState : virtual IUnknown {
    static constexpr TGUID IID = "{427EF9A1-220B-11D5-AB38-000021DCAD19}"_guid;
    virtual int GetState() const = 0;
};

struct IQXGetSetState : virtual IQXGetState {
    static constexpr TGUID IID = "{427EF9A2-220B-11D5-AB38-000021DCAD19}"_guid;
    virtual void SetState(int value) = 0;
};

struct IQXSaveRestoreState : virtual IUnknown {
    static constexpr TGUID IID = "{D5DC937A-959B-47D9-96BF-2FB011C6071D}"_guid;
    virtual Ref<IUnknown> CaptureState() = 0;
    virtual void RestoreState(IUnknown* state) = 0;
};

struct IQXAssignFromObj : virtual IUnknown {
    static constexpr TGUID IID = "{347F1FD6-9775-4612-A9D4-828415E0E274}"_guid;
    virtual void AssignFromObj(TObject* source) = 0;
};

struct IQXAssignToObj : virtual IUnknown {
    static constexpr TGUID IID = "{76BE483F-13F2-408C-A6DC-75F2F10EA32A}"_guid;
    virtual void AssignToObj(TObject* dest) = 0;
};

struct IQXAssignFromIntf : virtual IUnknown {
    static constexpr TGUID IID = "{B4047CE2-4821-4B08-BC3F-0EFA7D2A0481}"_guid;
    virtual void AssignFromIntf(IUnknown* source) = 0;
};

struct IQXAssignToIntf : virtual IUnknown {
    static constexpr TGUID IID = "{5DC7F8E2-00BD-487F-A8F6-1FCF8706CF7D}"_guid;
    virtual void AssignToIntf(IUnknown* dest) = 0;
};

/// An interface of a new copy of the object, which lives as long as its references.
struct IQXCreateCopyQI : virtual IUnknown {
    static constexpr TGUID IID = "{82C8DD54-9DEC-455F-9C94-CF0D6CC7E0A7}"_guid;
    virtual HRESULT CreateCopyQI(const IntfOut& intf) = 0;
};

struct IQXMapIntegerOnInteger : virtual IUnknown {
    static constexpr TGUID IID = "{1BC6F7EB-C230-48BA-B383-B332D555DA6F}"_guid;
    virtual int MapIntegerOnInteger(int value) = 0;
};

}  // namespace qx

#pragma once

// Capability interfaces: activation, connection and notification.

#include <string>

#include "foundation/vocabulary.h"
#include "platform/rtl/object.h"

namespace qx {

struct IQXGetActive : virtual IUnknown {
    static constexpr TGUID IID = "{BEB78B21-2B77-11D5-AB38-000021DCAD19}"_guid;
    virtual bool GetActive() const = 0;
};

struct IQXGetSetActive : virtual IQXGetActive {
    static constexpr TGUID IID = "{731F9581-1642-11D5-A5E4-00E0987755DD}"_guid;
    virtual void SetActive(bool value) = 0;
};

/// Checks that throw when the object is in the other state.
struct IQXVerifyActivation : virtual IUnknown {
    static constexpr TGUID IID = "{290C3D48-1C5A-11D5-AB38-000021DCAD19}"_guid;
    virtual void CheckIsActive(const std::string& routineName) = 0;
    virtual void CheckIsInactive(const std::string& routineName) = 0;
};

struct IQXActiveChangeNotifications : virtual IUnknown {
    static constexpr TGUID IID = "{4D3692B3-522B-4BF2-BA82-EAB98198B755}"_guid;
    virtual void BeforeActiveChange(bool newActive) = 0;
    virtual void AfterActiveChange(bool newActive) = 0;
};

struct IQXCreateConnectionPoint : virtual IUnknown {
    static constexpr TGUID IID = "{FD024422-1DE8-11D5-AB38-000021DCAD19}"_guid;
    virtual void CreateConnectionPoint(const TGUID& iid) = 0;
};

/// A sink that a connection point container can ask to disconnect.
struct IQXConnectedObject : virtual IUnknown {
    static constexpr TGUID IID = "{0D697004-1D84-11D5-AB38-000021DCAD19}"_guid;
    virtual void DisconnectFromConnectionPoint(IUnknown* container, const TGUID& iid, int cookie) = 0;
};

/// Lets an owner break the reference cycles of its part before it goes.
struct IQXNotifyOwnerDestroy : virtual IUnknown {
    static constexpr TGUID IID = "{A213DBA5-1F9B-11D5-AB38-000021DCAD19}"_guid;
    virtual void OwnerIsAboutToDestroy() = 0;
};

/// Disabling nests; both calls answer the new count, which never falls below 0.
struct IQXEnableNotifications : virtual IUnknown {
    static constexpr TGUID IID = "{D59116D7-62F4-4408-A482-DB2E2B8A5ACD}"_guid;
    virtual int GetNotifyDisableCount() const = 0;
    virtual int EnableNotifications(int argument) = 0;
    virtual int DisableNotifications(int argument) = 0;
};

struct IQXPositionChangeNotifications : virtual IUnknown {
    static constexpr TGUID IID = "{290C3D43-1C5A-11D5-AB38-000021DCAD19}"_guid;
    virtual void BeforePositionChange() = 0;
    virtual void AfterPositionChange() = 0;
};

/// `operation` is a `TQXOperation`.
struct IQXOperationNotifications : virtual IUnknown {
    static constexpr TGUID IID = "{B9FCB8C1-10D6-41FE-83A3-6F85140419FC}"_guid;
    virtual void BeforeOperation(int operation, IUnknown* parameter) = 0;
    virtual void AfterOperation(int operation, IUnknown* parameter) = 0;
};

struct IQXSQLChangeNotifications : virtual IUnknown {
    static constexpr TGUID IID = "{139A2141-26B2-11D5-AB38-000021DCAD19}"_guid;
    virtual void AfterSQLChange() = 0;
};

struct IQXNamedValueChange : virtual IUnknown {
    static constexpr TGUID IID = "{40B69A62-2819-11D5-AB38-000021DCAD19}"_guid;
    virtual void AfterValueChange(const std::string& name) = 0;
};

struct IQXValidateValues : virtual IUnknown {
    static constexpr TGUID IID = "{BB458E41-2C19-11D5-AB38-000021DCAD19}"_guid;
    virtual bool ValidateValues() = 0;
};

struct IQXStateChangeNotifications : virtual IUnknown {
    static constexpr TGUID IID = "{C3A9CA45-1ACD-11D5-AB38-000021DCAD19}"_guid;
    virtual void BeforeStateChange(int oldState, int newState) = 0;
    virtual void AfterStateChange(int oldState, int newState) = 0;
};

/// A sink sets `cancel` to end the transfer.
struct IQXProgressNotifications : virtual IUnknown {
    static constexpr TGUID IID = "{837A4D36-0F99-4EF2-82CF-0F375A522E5C}"_guid;
    virtual void BeforeProgress(int total) = 0;
    virtual void OnProgress(int bytesTransferred, bool& cancel) = 0;
};

/// The owner of an integer map, told of each value that was added or removed.
struct IQXIntegerMapChange : virtual IUnknown {
    static constexpr TGUID IID = "{1EEF030C-E9BA-478F-809F-81E0EEE100B6}"_guid;
    virtual void AfterMapChange(int value) = 0;
};

}  // namespace qx

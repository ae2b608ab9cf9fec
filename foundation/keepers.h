#pragma once

#include <string>

#include "foundation/interfaced_object.h"
#include "foundation/interfaces/cursors.h"
#include "foundation/interfaces/exception_info.h"
#include "foundation/interfaces/notification.h"
#include "foundation/interfaces/operations.h"
#include "foundation/interfaces/storage.h"

// The guards that do something when they are made and undo it when they are freed:
//
//     const auto quiet = New<TQXNotificationDisabler>(recordset, 0, 0);
//
// A guard stays idle when its target is null or lacks the capability, and drops an exception of its undo step, unless
// its comment says otherwise.

namespace qx {

struct IStream;

/// Keeps COM initialised on this thread.
class TQXCOMInitializer : public TQXInterfacedObject {
    QX_CLASS(TQXCOMInitializer, TQXInterfacedObject);

public:
    bool GetInitialized() const { return initialized_; }

protected:
    void Create(LongWord coInitFlags, bool refLifeTime = false);
    void Destroy() override;

private:
    bool initialized_ = false;
};

class TQXNotificationDisabler : public TQXInterfacedObject {
    QX_CLASS(TQXNotificationDisabler, TQXInterfacedObject);

protected:
    void Create(IUnknown* target, int reEnableArg, int disableArg, bool refLifeTime = false);
    void Destroy() override;

private:
    Ref<IQXEnableNotifications> target_;
    int re_enable_arg_ = 0;
};

/// Moves to `newPosition` unless that is -1, and goes back at the end.
class TQXPositionKeeper : public TQXInterfacedObject {
    QX_CLASS(TQXPositionKeeper, TQXInterfacedObject);

protected:
    void Create(IUnknown* target, int newPosition = -1, bool refLifeTime = false);
    void Destroy() override;

private:
    int position_ = 0;
    Ref<IQXGetSetPosition> target_;
};

/// Restores what `IQXSaveRestoreState` captured.
class TQXStateKeeper : public TQXInterfacedObject {
    QX_CLASS(TQXStateKeeper, TQXInterfacedObject);

protected:
    void Create(IUnknown* target, bool refLifeTime = false);
    void Destroy() override;

private:
    Ref<IQXSaveRestoreState> target_;
    Ref<IUnknown> state_;
};

/// Keeps notifications off from before the state is captured until after it is restored.
class TQXQuietStateKeeper : public TQXInterfacedObject {
    QX_CLASS(TQXQuietStateKeeper, TQXInterfacedObject);

protected:
    void Create(IUnknown* target, int reEnableArg, int disableArg, bool refLifeTime = false);
    void Destroy() override;

private:
    Owned<TQXStateKeeper> state_keeper_;
    Owned<TQXNotificationDisabler> disabler_;
};

/// Opens or closes the target, and brings back its former state at the end.
class TQXActiveKeeper : public TQXInterfacedObject {
    QX_CLASS(TQXActiveKeeper, TQXInterfacedObject);

protected:
    void Create(IUnknown* target, bool newActive, bool refLifeTime = false);
    void Destroy() override;

private:
    Ref<IQXGetSetActive> target_;
    bool active_ = false;
};

/// Opens a key of a storage unless `keyPath` is empty, and reopens the former key at the end. Throws for a storage
/// without `IQXKeyValueDirectory`, and lets an exception of the reopening pass.
class TQXKeyPathKeeper : public TQXInterfacedObject {
    QX_CLASS(TQXKeyPathKeeper, TQXInterfacedObject);

protected:
    void Create(IUnknown* storage, const std::string& keyPath, bool createKey, bool refLifeTime = false);
    void Destroy() override;

private:
    Ref<IQXKeyValueDirectory> directory_;
    std::string key_path_;
};

/// Seeks to `newPosition` unless that is negative, and goes back at the end.
class TQXIStreamPosKeeper : public TQXInterfacedObject {
    QX_CLASS(TQXIStreamPosKeeper, TQXInterfacedObject);

protected:
    void Create(IStream* stream, std::int64_t newPosition = -1, bool refLifeTime = false);
    void Destroy() override;

private:
    Ref<IStream> stream_;
    std::int64_t position_ = 0;
};

/// Throws EQXException when a key that is to be created cannot be. False for a storage without keys.
bool QXOpenKey(IUnknown* storage, const std::string& key, bool createIfMissing);
/// The same for a key below the base key, whatever the current one is.
bool QXOpenAbsoluteKey(IUnknown* storage, const std::string& key, bool createIfMissing);

}  // namespace qx

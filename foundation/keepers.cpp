/*
 * Implements guards that change something in `Create` and put it back in `Destroy`: COM,
 * notifications, position, state, activity, the current key and a stream position. `Create` saves
 * the old value and keeps a reference to the target; an empty reference tells `Destroy` that there
 * is nothing to undo. Several undo steps run through one helper that drops exceptions. The two key
 * functions at the end serve the key guard and other callers alike.
 */
#include "foundation/keepers.h"

#include "foundation/queries.h"
#include "foundation/text/string_utils.h"
#include "platform/com/com_runtime.h"
#include "platform/com/stream_interfaces.h"
#include "platform/rtl/text/format.h"

namespace qx {
namespace {

constexpr ResourceString kCannotCreateKey = "Failed to create persistent key \"%s\"";

/// Runs the undo step of a guard that has a target, and lets go of the target.
template <class I, class Step>
void UndoQuietly(Ref<I>& target, Step step) {
    // The reference is moved out before the step runs, so the guard no longer holds the target
    // meanwhile, and it is released even when the step throws. An empty target skips the step.
    if (const Ref<I> held = std::move(target)) TryIgnore([&] { step(*held); });
}

}  // namespace

void TQXCOMInitializer::Create(LongWord coInitFlags, bool refLifeTime) {
    inherited::Create(refLifeTime);
    HRCheckObj(CoInitializeEx(coInitFlags), this, "Create");
    // Set only once the call has succeeded, because COM wants one `CoUninitialize` for each
    // successful `CoInitializeEx` and none for a failed one.
    initialized_ = true;
}

void TQXCOMInitializer::Destroy() {
    // COM counts per thread, so the guard must be freed on the thread that made it.
    if (initialized_) CoUninitialize();
    inherited::Destroy();
}

void TQXNotificationDisabler::Create(IUnknown* target, int reEnableArg, int disableArg, bool refLifeTime) {
    inherited::Create(refLifeTime);
    re_enable_arg_ = reEnableArg;
    target_ = Query<IQXEnableNotifications>(target);
    if (target_) target_->DisableNotifications(disableArg);
}

void TQXNotificationDisabler::Destroy() {
    UndoQuietly(target_, [this](auto& target) { target.EnableNotifications(re_enable_arg_); });
    inherited::Destroy();
}

void TQXPositionKeeper::Create(IUnknown* target, int newPosition, bool refLifeTime) {
    inherited::Create(refLifeTime);
    const auto positioned = Query<IQXGetSetPosition>(target);
    if (!positioned) return;
    // Read before `target_` is set, so the undo step cannot run with a position that was never
    // fetched.
    position_ = positioned->GetPosition();
    target_ = positioned;
    if (newPosition != -1) target_->SetPosition(newPosition);
}

void TQXPositionKeeper::Destroy() {
    UndoQuietly(target_, [this](auto& target) { target.SetPosition(position_); });
    inherited::Destroy();
}

void TQXStateKeeper::Create(IUnknown* target, bool refLifeTime) {
    inherited::Create(refLifeTime);
    const auto restorable = Query<IQXSaveRestoreState>(target);
    if (!restorable) return;
    // If the capture throws, `target_` is still empty and no state is restored.
    state_ = restorable->CaptureState();
    target_ = restorable;
}

void TQXStateKeeper::Destroy() {
    UndoQuietly(target_, [this](auto& target) { target.RestoreState(state_); });
    inherited::Destroy();
}

void TQXQuietStateKeeper::Create(IUnknown* target, int reEnableArg, int disableArg, bool refLifeTime) {
    inherited::Create(refLifeTime);
    disabler_ = New<TQXNotificationDisabler>(target, reEnableArg, disableArg);
    state_keeper_ = New<TQXStateKeeper>(target);
}

void TQXQuietStateKeeper::Destroy() {
    // The reverse of the order in `Create`, spelled out because members are destroyed in reverse
    // order of declaration: left to that, `disabler_` would go first and the restoring would send
    // notifications.
    state_keeper_.reset();
    disabler_.reset();
    inherited::Destroy();
}

void TQXActiveKeeper::Create(IUnknown* target, bool newActive, bool refLifeTime) {
    inherited::Create(refLifeTime);
    const auto activatable = Query<IQXGetSetActive>(target);
    if (!activatable) return;
    active_ = activatable->GetActive();
    // Kept even when the target already is in the wanted state; the end then sets the same state
    // again.
    target_ = activatable;
    target_->SetActive(newActive);
}

void TQXActiveKeeper::Destroy() {
    UndoQuietly(target_, [this](auto& target) { target.SetActive(active_); });
    inherited::Destroy();
}

void TQXKeyPathKeeper::Create(IUnknown* storage, const std::string& keyPath, bool createKey, bool refLifeTime) {
    inherited::Create(refLifeTime);
    if (!storage) return;
    const auto directory = CheckedQuery<IQXKeyValueDirectory>(storage, "TQXKeyPathKeeper.Create");
    key_path_ = directory->CurrentKeyPath();
    directory_ = directory;
    if (!keyPath.empty()) QXOpenKey(storage, keyPath, createKey);
}

void TQXKeyPathKeeper::Destroy() {
    // The base clean-up runs even when the reopening throws. A former key that has been deleted
    // meanwhile is created again. Without a directory, `QXOpenKey` answers false and nothing
    // happens.
    TryFinally([this] { QXOpenAbsoluteKey(directory_, key_path_, true); }, [this] { inherited::Destroy(); });
}

void TQXIStreamPosKeeper::Create(IStream* stream, std::int64_t newPosition, bool refLifeTime) {
    constexpr char kRoutine[] = "TQXIStreamPosKeeper.Create";
    inherited::Create(refLifeTime);
    if (!stream) return;
    // A seek of 0 from the current place moves nothing and only reports the position.
    HRCheckObj(stream->Seek(0, STREAM_SEEK_CUR, &position_), this, kRoutine);
    stream_ = stream;
    if (newPosition >= 0) HRCheckObj(stream->Seek(newPosition, STREAM_SEEK_SET, nullptr), this, kRoutine);
}

void TQXIStreamPosKeeper::Destroy() {
    // The result is ignored, so a failed return to the old position stays silent.
    if (stream_) stream_->Seek(position_, STREAM_SEEK_SET, nullptr);
    inherited::Destroy();
}

bool QXOpenKey(IUnknown* storage, const std::string& key, bool createIfMissing) {
    const auto directory = Query<IQXKeyValueDirectory>(storage);
    if (!directory) return false;
    const bool opened = directory->OpenKey(key, createIfMissing);
    // A key that is merely looked for may be absent, which is answered as false; only a failed
    // creation throws.
    if (!opened && createIfMissing) throw EQXException(Format(kCannotCreateKey, key), storage, "QXOpenKey");
    return opened;
}

bool QXOpenAbsoluteKey(IUnknown* storage, const std::string& key, bool createIfMissing) {
    // The outer slashes are stripped so that the path starts with exactly one backslash, which
    // marks it as counted from the base key. An empty key becomes "\", the base key itself.
    return QXOpenKey(storage, '\\' + QXStrip(key, "\\/"), createIfMissing);
}

}  // namespace qx

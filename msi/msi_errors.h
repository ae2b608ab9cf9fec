#pragma once

// The check around every installer call, and the records that those calls hand out.

#include "foundation/errors/exceptions.h"
#include "foundation/interfaces.h"
#include "platform/installer/installer.h"

namespace qx {

/// An installer call failed. The message holds the code, its text and the installer's error record.
class EMsiError : public EQXException {
    QX_EXCEPTION(EMsiError, EQXException);

public:
    /// The help context is always 0.
    EMsiError(LongWord errorCode, const IUnknown* raisor, const std::string& routineName, LongWord helpCtx = 0,
              RaiseSite raisedAt = RaiseSite::Here());
    /// For a failure found before the installer is called; `errorRecord` says what it is.
    EMsiError(LongWord errorCode, const std::string& errorRecord, const IUnknown* raisor,
              const std::string& routineName, RaiseSite raisedAt = RaiseSite::Here());

    LongWord ErrorCode;
};

/// Throws EMsiError unless the code is 0.
void MsiCheck(LongWord code, const IUnknown* raisor, std::string_view routineName, LongWord helpCtx = 0);

/// Leaves `value` alone for record 0.
void QXMsiRecordGetString(MSIHANDLE record, int field, const IUnknown* raisor, std::string& value,
                          std::string_view routineName);

/// Owns a record handle.
class TQXMsiRecord : public Implements<TQXInterfacedObject, IQXGetAsString, IQXGetCount, IQXGetHandle> {
    QX_CLASS(TQXMsiRecord, TQXInterfacedObject);

public:
    THandle GetHandle() const override { return handle_; }
    bool HandleAllocated() const { return handle_ != 0; }
    /// Without field 0.
    int GetCount() override;
    std::string GetString(int field, std::string_view routineName) const;
    /// The fields that are not empty, field 0 too, separated by commas.
    std::string GetAsString() override;

protected:
    /// Errors name the owner.
    void Create(const IUnknown* owner, bool refLifeTime);
    /// The names or types of the columns of the owner, whose handle is a view.
    void Create(const IUnknown* owner, MSICOLINFO columnInfo, bool refLifeTime);
    /// Takes the handle over.
    void Create(MSIHANDLE handle, const IUnknown* owner, bool refLifeTime);
    void Destroy() override;

private:
    Weak<const IUnknown> owner_;
    MSIHANDLE handle_ = 0;
};

}  // namespace qx

#pragma once

#include <string>

#include "foundation/interfaced_object.h"
#include "foundation/interfaces/cursors.h"
#include "foundation/interfaces/geometry.h"
#include "foundation/interfaces/identity.h"
#include "foundation/interfaces/storage.h"
#include "foundation/interfaces/values.h"

// Holders of one value each, which serve as the items of lists and as keys to search them, and the functions that
// order lists by such a value.

namespace qx {

/// A value that is given at construction.
template <class Value>
class ValueHolder : public TQXInterfacedObject {
protected:
    void Create(const Value& value, bool refLifeTime = false) {
        TQXInterfacedObject::Create(refLifeTime);
        value_ = value;
    }

    Value value_{};
};

class TQXNameObj : public Implements<ValueHolder<std::string>, IQXGetName> {
    QX_CLASS(TQXNameObj, TQXInterfacedObject);

public:
    std::string GetName() const override { return value_; }
};

class TQXHandleObj : public Implements<ValueHolder<THandle>, IQXGetHandle> {
    QX_CLASS(TQXHandleObj, TQXInterfacedObject);

public:
    THandle GetHandle() const override { return value_; }
};

class TQXIntegerObj : public ValueHolder<int> {
    QX_CLASS(TQXIntegerObj, TQXInterfacedObject);

public:
    int GetValue() const { return value_; }
};

class TQXPositionObj : public Implements<TQXIntegerObj, IQXGetPosition> {
    QX_CLASS(TQXPositionObj, TQXIntegerObj);

public:
    int GetPosition() const override { return value_; }
};

class TQXLeftObj : public Implements<TQXIntegerObj, IQXGetLeft> {
    QX_CLASS(TQXLeftObj, TQXIntegerObj);

public:
    int GetLeft() const override { return value_; }
};

class TQXKeyValueObj : public Implements<ValueHolder<OleVariant>, IQXGetKeyValue> {
    QX_CLASS(TQXKeyValueObj, TQXInterfacedObject);

public:
    OleVariant GetKeyValue() override { return value_; }
};

class TQXGuidObj : public Implements<ValueHolder<TGUID>, IQXGetGUID> {
    QX_CLASS(TQXGuidObj, TQXInterfacedObject);

public:
    TGUID GetGUID() const override { return value_; }
};

class TQXNameAndValueObj : public Implements<TQXInterfacedObject, IQXGetName, IQXGetValue, IQXGetSetValue,
                                             IQXGetDisplayText, IQXSetAsString, IQXLoadStoreData> {
    QX_CLASS(TQXNameAndValueObj, TQXInterfacedObject);

public:
    std::string GetName() const override { return name_; }
    OleVariant GetValue() override { return value_; }
    void SetValue(const OleVariant& value) override { value_ = value; }
    std::string GetDisplayText() override { return VarToStr(value_); }
    /// Keeps the type of the value. A number may have "." for the user's decimal separator. Throws EVariantError.
    void SetAsString(const std::string& text) override;
    /// A storage without the value leaves it as it is.
    void LoadData(IQXValueStorage* storage) override;
    void StoreData(IQXValueStorage* storage) override;

protected:
    void Create(const std::string& name, const Variant& value, bool refLifeTime = false);

    std::string name_;
    OleVariant value_;
};

class TQXUserAccountObj : public Implements<TQXInterfacedObject, IQXUserAccount> {
    QX_CLASS(TQXUserAccountObj, TQXInterfacedObject);

public:
    std::string GetUsername() const override { return username_; }
    std::string GetPassword() const override { return password_; }
    bool GetSaveUserData() const override { return save_user_data_; }
    void SetUsername(const std::string& value) override { username_ = value; }
    void SetPassword(const std::string& value) override { password_ = value; }
    void SetSaveUserData(bool value) override { save_user_data_ = value; }

protected:
    void Create(const std::string& username, const std::string& password, bool saveUserData, bool refLifeTime = false);

private:
    std::string username_;
    std::string password_;
    bool save_user_data_ = false;
};

/// By identity.
TCompareResult QXCompareByObject(IUnknown* a, IUnknown* b);

// These throw EQXException for an item that lacks the interface of the value. Names compare in any letter case.

TCompareResult QXCompareByLeft(IUnknown* a, IUnknown* b);
TCompareResult QXCompareByName(IUnknown* a, IUnknown* b);
TCompareResult QXCompareByPosition(IUnknown* a, IUnknown* b);
TCompareResult QXCompareByKeyValue(IUnknown* a, IUnknown* b);
TCompareResult QXCompareByGuid(IUnknown* a, IUnknown* b);
TCompareResult QXCompareByHandle(IUnknown* a, IUnknown* b);
TCompareResult QXCompareFileEntryByName(IUnknown* a, IUnknown* b);
TCompareResult QXCompareFileEntryBySize(IUnknown* a, IUnknown* b);
TCompareResult QXCompareFileEntryByLastMod(IUnknown* a, IUnknown* b);

}  // namespace qx

#pragma once

// The sub-objects through which components and controls bind to a recordset.

#include "foundation/components/interface_connector.h"
#include "foundation/interfaces.h"

namespace qx {

using TQXObjectProc = Event<void()>;
/// `operation` is a `TQXOperation`.
using TQXOperationNotifyEvent = Event<void(int operation, IUnknown* parameter)>;
using TQXFieldValueChangeNotifyEvent = Event<void(IUnknown* sender, const std::string& fieldName)>;
using TQXFieldNameChangeNotifyEvent =
    Event<void(IUnknown* sender, const std::string& oldFieldName, const std::string& newFieldName)>;

/// Connects to a recordset and turns its notifications into events. A missing recordset, interface or field is no
/// error: the answer is E_FAIL, false or an empty text.
class TQXRecordsetIntfSource
    : public Implements<TQXActivatableIntfSource, IQXPositionChangeNotifications, IQXOperationNotifications,
                        IQXNamedValueChange, IQXSQLChangeNotifications, IQXValidateValues, IQXEnumerateValues> {
    QX_CLASS(TQXRecordsetIntfSource, TQXActivatableIntfSource);

public:
    /// An interface of the recordset; null when there is none.
    template <class I>
    Ref<I> Source() const {
        Ref<I> intf;
        GetSourceIntf(intf);
        return intf;
    }
    /// `rsInactive` when the recordset cannot tell.
    int SourceState() const override;
    HRESULT GetIntfByName(const std::string& name, const IntfOut& intf) const;
    HRESULT GetIntfByPosition(int position, const IntfOut& intf) const;
    void EnumerateValues(int enumId, IUnknown* sink) override;
    bool FieldCanModify(const std::string& fieldName) const;

    virtual bool CanEdit();
    /// Starts an edit, or an insert when the recordset is empty. Answers whether one is under way.
    virtual bool Edit();
    /// What a bound control shows in a designer.
    virtual std::string DesignTimeDisplayText();

    void BeforePositionChange() override { OnBeforePositionChange(); }
    void AfterPositionChange() override { OnAfterPositionChange(); }
    void BeforeOperation(int operation, IUnknown* parameter) override { OnBeforeOperation(operation, parameter); }
    void AfterOperation(int operation, IUnknown* parameter) override { OnAfterOperation(operation, parameter); }
    void AfterValueChange(const std::string& name) override { OnAfterFieldValueChange(GetInterfaceSource(), name); }
    void AfterSQLChange() override { OnAfterSQLChange(); }
    bool ValidateValues() override;

    TQXObjectProc OnBeforePositionChange;
    TQXObjectProc OnAfterPositionChange;
    TQXOperationNotifyEvent OnBeforeOperation;
    TQXOperationNotifyEvent OnAfterOperation;
    TQXFieldValueChangeNotifyEvent OnAfterFieldValueChange;
    TQXObjectProc OnAfterSQLChange;
    /// Rejects the values by throwing.
    TQXObjectProc OnValidateFieldValues;

    static void Publish(Publisher<TQXRecordsetIntfSource> published);

protected:
    void Create(TObject* owner, OpenArray<TGUID> neededIIDs = {}, OpenArray<TQXIntfConnectData> connectData = {});
    /// That of the recordset's SQL.
    std::string TableName(const std::string& fallback) const;
};

/// How a detail follows its master.
class TQXRecordsetMasterSource : public TQXRecordsetIntfSource {
    QX_CLASS(TQXRecordsetMasterSource, TQXRecordsetIntfSource);

public:
    /// Whether the owner opens and closes with the master.
    bool GetAutoActivate() const { return auto_activate_; }
    void SetAutoActivate(bool value) { auto_activate_ = value; }
    /// This is how a closing master closes the owner, so it needs `AutoActivate`.
    void SetActive(bool value) override;

    static void Publish(Publisher<TQXRecordsetMasterSource> published);

private:
    bool auto_activate_ = true;
};

/// Binds to one field.
class TQXFieldIntfSource : public Implements<TQXRecordsetIntfSource, IQXGetName, IQXGetSetName> {
    QX_CLASS(TQXFieldIntfSource, TQXRecordsetIntfSource);

public:
    std::string GetFieldName() const { return field_name_; }
    void SetFieldName(const std::string& value);
    std::string GetName() const override { return field_name_; }
    void SetName(const std::string& value) override { SetFieldName(value); }

    using inherited::FieldCanModify;
    using inherited::GetIntfByName;
    HRESULT GetIntfByName(const IntfOut& intf) const { return GetIntfByName(field_name_, intf); }
    bool FieldCanModify() const { return FieldCanModify(field_name_); }
    bool Edit() override { return FieldCanModify() && inherited::Edit(); }
    std::string DesignTimeDisplayText() override;
    void Assign(TPersistent* source) override;

    TQXFieldNameChangeNotifyEvent OnAfterFieldNameChange;

    static void Publish(Publisher<TQXFieldIntfSource> published);

private:
    std::string field_name_;
};

/// Binds to the list of a lookup control.
class TQXLookupIntfSource : public TQXRecordsetIntfSource {
    QX_CLASS(TQXLookupIntfSource, TQXRecordsetIntfSource);

public:
    std::string GetKeyFieldName() const { return key_field_name_; }
    void SetKeyFieldName(const std::string& value) { key_field_name_ = value; }
    /// Separated by commas or semicolons.
    std::string GetDisplayFieldNames() const { return display_field_names_; }
    void SetDisplayFieldNames(const std::string& value);
    TStringArray GetDisplayFields() const;
    /// Which of the display fields an incremental search uses; kept within their number.
    int GetDisplaySearchFieldIdx() const { return display_search_field_idx_; }
    void SetDisplaySearchFieldIdx(int value);

    void Assign(TPersistent* source) override;

    static void Publish(Publisher<TQXLookupIntfSource> published);

protected:
    void Create(TObject* owner);

private:
    void LimitSearchFieldIndex();

    std::string key_field_name_;
    std::string display_field_names_;
    int display_search_field_idx_ = 0;
};

/// Binds a tree control to a self-referencing table.
class TQXTreeIntfSource : public TQXRecordsetIntfSource {
    QX_CLASS(TQXTreeIntfSource, TQXRecordsetIntfSource);

public:
    std::string GetKeyFieldName() const { return key_; }
    void SetKeyFieldName(const std::string& value) { Rename(key_, value); }
    /// Separated by commas or semicolons.
    std::string GetNodeTitleFieldNames() const { return node_titles_; }
    void SetNodeTitleFieldNames(const std::string& value) { Rename(node_titles_, value); }
    TStringArray GetNodeTitleFields() const;
    std::string GetParentFieldName() const { return parent_; }
    void SetParentFieldName(const std::string& value) { Rename(parent_, value); }
    std::string GetImageIndexFieldName() const { return image_index_; }
    void SetImageIndexFieldName(const std::string& value) { Rename(image_index_, value); }
    std::string GetSelectedIndexFieldName() const { return selected_index_; }
    void SetSelectedIndexFieldName(const std::string& value) { Rename(selected_index_, value); }
    std::string GetStateImageIdxFieldName() const { return state_image_; }
    void SetStateImageIdxFieldName(const std::string& value) { Rename(state_image_, value); }

    int GetFixedImageIndex() const { return fixed_image_index_; }
    void SetFixedImageIndex(int value) { fixed_image_index_ = value; }
    int GetFixedSelectedImageIndex() const { return fixed_selected_image_index_; }
    void SetFixedSelectedImageIndex(int value) { fixed_selected_image_index_ = value; }

    std::string DesignTimeDisplayText() override;
    /// Leaves the state image's field, the fixed indexes and `AlwaysNotify` as they are.
    void Assign(TPersistent* source) override;

    TQXFieldNameChangeNotifyEvent OnAfterFieldNameChange;

    static void Publish(Publisher<TQXTreeIntfSource> published);

protected:
    void Create(TObject* owner);

private:
    void Rename(std::string& name, const std::string& value);

    std::string key_;
    std::string node_titles_;
    std::string parent_;
    std::string image_index_;
    std::string selected_index_;
    std::string state_image_;
    int fixed_image_index_ = -1;
    int fixed_selected_image_index_ = -1;
};

}  // namespace qx

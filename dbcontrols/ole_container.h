#pragma once

// A container of a document stored in a BLOB field as a compound file. The container reads the layouts that other
// programs store and writes the document back as a bare compound file; the classes of this process work on the
// documents that they know, and a default handler keeps all others intact (see ole_objects.h).

#include <string>

#include "controls/base/control_bases.h"
#include "controls/helpers/drawing.h"
#include "controls/helpers/ole_documents.h"
#include "dbcontrols/field_data_link.h"
#include "dbcontrols/ole_objects.h"
#include "platform/com/global_memory.h"
#include "platform/com/structured_storage.h"

namespace qx {

class TDataSource;
class TMenuItem;
class TPopupMenu;
class TQXDBOleContainer;

enum class TAdditionalCtxMenuEntry { acCreateObject, acSaveToFile, acShowAsIcon };
using enum TAdditionalCtxMenuEntry;
using TAdditionalCtxMenuEntries = Set<TAdditionalCtxMenuEntry>;

/// Holds the document: the compound file in global memory, its root storage, and the object that works on it.
class TOleClientSite : public TQXInterfacedObject, public IOleObjectSite {
    QX_CLASS(TOleClientSite, TQXInterfacedObject);

public:
    bool OleObjDefined() const { return object_ != nullptr; }
    /// Whether the object's window is open.
    bool OleServerIsRunning() const { return server_running_; }
    TOleObject* GetOleObject() const { return object_.get(); }
    /// The document's class, as a name; empty when unknown.
    std::string GetObjectClass() const { return object_ ? object_->GetClassName() : std::string(); }
    void CloseAndRelease();
    /// Reads a compound file from the stream's position to its end. Throws EQXException "Invalid Storage Format".
    void CreateOleObjFromStream(TStream& stream);
    /// Writes the object's changes into the storage; throws EOleSysError when that fails.
    void SaveObject();
    /// Closes the object's window. Throws EQXException "Operation canceled" when the user keeps it open.
    void Close(TOleCloseOption saveOption);
    /// Writes the bytes of the compound file; nothing without a document.
    void SaveToStream(TStream* stream);
    /// A new document that holds the file's bytes and name, or with `link` its name only.
    void CreateOleObjFromFile(const std::string& fileName, bool link);
    /// A new, empty document of the class.
    void CreateOleObjFromClass(const TGUID& classId);
    /// Asks for a class or a file. True when an object was made; `createdNew` when it is a new, empty one.
    bool CreateOleObjectByDialog(bool& createdNew);
    /// The document on the clipboard, in a format of the library's own, and back.
    void Copy();
    void Paste();
    /// 0 runs the object's primary verb, 1 to 6 the common verbs -1 to -6; any other number does nothing. Throws
    /// EOleSysError when the object cannot run it.
    void ExecuteVerb(int verb);
    /// The object's verbs; none without an object.
    std::vector<TOleVerb> EnumVerbs() const;
    /// The object's size in pixels; (0, 0) without an object or a picture of it.
    TPoint OleObjExtent() const;

    void OnDataChange() override;
    void OnShowWindow(bool show) override;

protected:
    void Create(TQXDBOleContainer* container);
    void Destroy() override;

private:
    friend class TQXDBOleContainer;
    void CreateNewStorage();
    template <class Make>
    void CreateInNewStorage(Make make);

    TQXDBOleContainer* container_ = nullptr;
    Ref<ILockBytes> lock_bytes_;
    Ref<IStorage> storage_;
    std::unique_ptr<TOleObject> object_;
    bool server_running_ = false;
    bool busy_ = false;
};

/// Shows the document kept in a BLOB field, and writes it back when the record is posted.
class TQXDBOleContainer : public TQXFramedWinControl, public IQXDBStateFollower {
    QX_CLASS(TQXDBOleContainer, TQXFramedWinControl);

public:
    std::string GetAbout() const;
    TField* GetField() const { return data_link_->GetField(); }
    const std::string& GetDataField() const { return data_link_->GetFieldName(); }
    void SetDataField(const std::string& value) { data_link_->SetFieldName(value); }
    TDataSource* GetDataSource() const { return data_link_->GetDataSource(); }
    void SetDataSource(TDataSource* value);
    bool GetChangeColorOnDataSetStateChange() const { return change_color_; }
    void SetChangeColorOnDataSetStateChange(bool value) { change_color_ = value; }
    /// The link has a field of an active data set.
    bool GetActive() const;
    TOleClientSite& OleClientSite();
    const std::string& GetLastLoadError() const { return last_load_error_; }
    TQXDBFieldDataLink& GetDataLink() const { return *data_link_; }

    void SetupForDatasetState(TDataSet* dataset) override;
    /// Reads any of the layouts; only one behind the container stream header passes its load error on.
    virtual void LoadFromStream(TStream* stream);
    /// Whether 12 bytes start with "BDOC"; they stay read then, and otherwise the position goes back.
    static bool IsContainerStreamFormat(TStream& stream);
    /// A bare compound file, or one behind a header with an object and a class name. Never throws.
    void LoadOleDocFromStream(TStream* stream);
    void SaveToStream(TStream* stream) { OleClientSite().SaveToStream(stream); }
    void SaveToFile(const std::string& fileName);
    /// Each of these needs the record in edit mode, and marks it modified.
    void LoadFromFile(const std::string& fileName, bool link);
    void Copy();
    void Cut();
    void Paste();
    /// Asks for a class or a file; the document shown goes only once one is chosen and the record is in edit mode. A
    /// new, empty document is opened at once.
    void CreateObject();
    /// Runs the verb of the document (see `TOleClientSite::ExecuteVerb`).
    void ExecuteVerb(int verb) { OleClientSite().ExecuteVerb(verb); }
    TBorderStyle GetBorderStyle() const { return border_style_; }
    void SetBorderStyle(TBorderStyle value);
    TOleDrawAspect GetDrawAspect() const { return draw_aspect_; }
    void SetDrawAspect(TOleDrawAspect value);
    TLayoutAttributes GetLayout() const { return layout_; }
    void SetLayout(TLayoutAttributes value);
    TContextMenuOrigins GetContextMenuOrigins() const { return menu_origins_; }
    void SetContextMenuOrigins(TContextMenuOrigins value);
    TAdditionalCtxMenuEntries GetAdditionalContextMenuEntries() const { return menu_entries_; }
    void SetAdditionalContextMenuEntries(TAdditionalCtxMenuEntries value);
    /// The assigned popup menu when the origins allow it, else the container's own.
    TPopupMenu* GetPopupMenu() const override;
    /// Puts the own commands into the menu, or takes them out, and sets their states.
    void BuildContextMenu();
    void SetupcontextMenu();
    /// Adds an item for each of the object's verbs that belongs on a container's menu, and takes them out again.
    void AddOleCtxMenuItems(TPopupMenu& menu);
    void UnMergeOleCtxMenuItems(TPopupMenu& menu);
    static bool IsOleMenuItem(const TMenuItem& item);
    TFileDropAction GetFileDropAction() const { return file_drop_action_; }
    void SetFileDropAction(TFileDropAction value);
    void RegisterFileDropping();
    /// Embeds or links the first file, as `FileDropAction` says.
    virtual void DroppedFilesAction(const TStrings& fileNames);

    TQXFilesDroppedEvent OnFilesDropped;

    static void Publish(Publisher<TQXDBOleContainer> published);

protected:
    void Create(TComponent* owner) override;
    void Destroy() override;
    void Notification(TComponent* component, TOperation operation) override;
    virtual void DataChange(TObject& sender);
    virtual void UpdateData(TObject& sender);
    virtual void ActiveChanged(TObject& sender);
    virtual void InitClientSite();
    virtual void CloseClientSite();
    // The handlers of the context menu's own items: a verb of the document, and the three commands.
    void OnOleCtxMenuItemClicked(TObject& sender);
    void OnCreateObject(TObject& sender);
    void OnSaveToFile(TObject& sender);
    void OnShowAsIcon(TObject& sender);
    void DblClick() override;
    void Paint() override;
    void KeyDown(Word& key, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void FilesDropped(const std::vector<std::string>& fileNames) override;
    void Loaded() override;
    void CreateParams(TCreateParams& params) const override;
    void GotFocus() override { Invalidate(); }
    void LostFocus() override { Invalidate(); }

private:
    bool TryLoad(TStream& stream);

    TPopupMenu& VerbMenu() const;

    Owned<TQXDBFieldDataLink> data_link_;
    Owned<TOleClientSite> site_;
    mutable Owned<TPopupMenu> verb_menu_;
    TOleDrawAspect draw_aspect_ = daContent;
    TBorderStyle border_style_ = bsSingle;
    TPoint extent_;
    TLayoutAttributes layout_{laCentered, laAdjustToControlSize, laKeepXYRatio};
    TContextMenuOrigins menu_origins_{coControlMenu, coOleObject, coCreateNew};
    TAdditionalCtxMenuEntries menu_entries_{acCreateObject, acSaveToFile, acShowAsIcon};
    std::string last_load_error_;
    TFileDropAction file_drop_action_ = fdaCreateObjectFromFile;
    bool change_color_ = true;
};

}  // namespace qx

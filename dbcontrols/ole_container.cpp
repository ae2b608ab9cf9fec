#include "dbcontrols/ole_container.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>

#include "comdataset/fields/blob_fields.h"
#include "controls/base/about_property.h"
#include "controls/helpers/drawing.h"
#include "controls/helpers/menus.h"
#include "dbcontrols/insert_object_dialog.h"
#include "foundation/errors/exceptions.h"
#include "foundation/errors/hooks.h"
#include "foundation/errors/messages.h"
#include "platform/com/class_table.h"
#include "platform/com/ole_error.h"
#include "platform/data/data_source.h"
#include "platform/gui/controls/menu.h"
#include "platform/gui/desktop/clipboard.h"
#include "platform/gui/desktop/message_box.h"
#include "platform/gui/graphics/drawing.h"
#include "platform/gui/widgets/file_dialogs.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/memory_stream.h"
#include "platform/rtl/properties.h"
#include "platform/rtl/text/format.h"
#include "platform/rtl/text/unicode.h"

namespace qx {
namespace {

constexpr char kEmpty[] = "< Empty >";
constexpr char kContainerSignature[] = "BDOC";
constexpr int kContainerHeaderSize = 12;
constexpr int kNamedHeaderSize = 20;
/// How far into the BLOB a document of an unknown class is looked for.
constexpr std::int64_t kLastScanPosition = 200;

constexpr int kNewStorageMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
/// Verb items of the menu carry their verb's number plus this.
constexpr std::intptr_t kVerbTagBase = 0xFFFFFF;

/// The clipboard's format for a document of this library.
Word OleObjectFormat() { return RegisterClipboardFormat("QX Embedded Object"); }

void Check(HRESULT result, const char* what) {
    if (Failed(result)) throw EOleSysError(what, result);
}

std::int16_t ReadInt16(const char* bytes) {
    return static_cast<std::int16_t>(static_cast<unsigned char>(bytes[0]) | static_cast<unsigned char>(bytes[1]) << 8);
}

/// Where the compound file of a named object of that class starts; -1 for a class that the table lacks, and for none.
int KnownDataOffset(std::string_view className) {
    if (className.empty()) return -1;
    for (const TOLEHeaderData& row : COLEContainers) {
        const std::size_t count = std::min(row.Name.size(), className.size());
        const bool same =
            std::equal(row.Name.begin(), row.Name.begin() + static_cast<std::ptrdiff_t>(count), className.begin(),
                       [](char a, char b) { return std::tolower(a) == std::tolower(b); });
        if (same) return row.DataOffset;
    }
    return -1;
}

}  // namespace

std::string QXDBControlsAboutCaption();

// The site.

void TOleClientSite::Create(TQXDBOleContainer* container) {
    inherited::Create(false);
    container_ = container;
}

void TOleClientSite::Destroy() {
    container_ = nullptr;
    CloseAndRelease();
    inherited::Destroy();
}

void TOleClientSite::CloseAndRelease() {
    if (busy_) return;
    if (object_) {
        const bool wasRunning = server_running_;
        busy_ = true;  // Its window's closing is no news for the container now.
        TryFinally([&] { object_->Close(OLECLOSE_NOSAVE); }, [&] { busy_ = false; });
        server_running_ = false;
        if (wasRunning && container_) container_->Invalidate();
    }
    object_ = nullptr;
    storage_ = nullptr;
    lock_bytes_ = nullptr;
}

void TOleClientSite::CreateOleObjFromStream(TStream& stream) {
    if (busy_) return;
    CloseAndRelease();
    try {
        const std::string bytes = stream.ReadToEnd();
        const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, bytes.size());
        if (!block) throw EOleSysError("GlobalAlloc", E_OUTOFMEMORY);
        if (!bytes.empty()) {
            std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
            GlobalUnlock(block);
        }
        if (Failed(CreateILockBytesOnHGlobal(block, true, lock_bytes_))) {
            GlobalFree(block);
            throw EOleSysError("CreateILockBytesOnHGlobal", E_FAIL);
        }
        if (bytes.empty() || StgIsStorageILockBytes(lock_bytes_) != S_OK) {
            throw EQXException(RStrInvalidStorageFormat, this, "CreateOleObjFromStream");
        }
        Check(StgOpenStorageOnILockBytes(lock_bytes_, STGM_SHARE_EXCLUSIVE | STGM_READWRITE, storage_),
              "StgOpenStorageOnILockBytes");
        object_ = OleLoad(storage_, *this);
    } catch (...) {
        CloseAndRelease();
        throw;
    }
}

void TOleClientSite::CreateNewStorage() {
    assert(storage_ == nullptr && "FStorage = nil");
    assert(lock_bytes_ == nullptr && "FStorageLockBytes = nil");
    Check(CreateILockBytesOnHGlobal(0, true, lock_bytes_), "CreateILockBytesOnHGlobal");
    Check(StgCreateDocfileOnILockBytes(lock_bytes_, kNewStorageMode, storage_), "StgCreateDocfileOnILockBytes");
}

template <class Make>
void TOleClientSite::CreateInNewStorage(Make make) {
    if (busy_) return;
    CloseAndRelease();
    try {
        CreateNewStorage();
        object_ = make();
    } catch (...) {
        CloseAndRelease();
        throw;
    }
}

void TOleClientSite::CreateOleObjFromFile(const std::string& fileName, bool link) {
    CreateInNewStorage([&] { return OleCreateFromFile(fileName, link, storage_, *this); });
}

void TOleClientSite::CreateOleObjFromClass(const TGUID& classId) {
    CreateInNewStorage([&] { return OleCreate(classId, storage_, *this); });
}

// The dialog runs before anything is released: a cancelled one leaves the document shown, and one that can't be
// stored (the record can't be edited) too.
bool TOleClientSite::CreateOleObjectByDialog(bool& createdNew) {
    createdNew = false;
    if (!container_) return false;
    TQXInsertObject choice;
    choice.Flags = IOF_SELECTCREATENEW | IOF_DISABLEDISPLAYASICON;
    if (!QXInsertObjectDialog(container_, choice) || !container_->GetDataLink().Edit()) return false;
    if (choice.Flags & IOF_SELECTCREATENEW) {
        CreateOleObjFromClass(choice.ClassId);
        createdNew = true;
        return true;
    }
    if (choice.Flags & IOF_SELECTCREATEFROMFILE) {
        CreateOleObjFromFile(choice.FileName, (choice.Flags & IOF_CHECKLINK) != 0);
        return true;
    }
    return false;
}

void TOleClientSite::Copy() {
    if (!OleObjDefined()) return;
    SaveObject();
    const auto bytes = New<TMemoryStream>();
    SaveToStream(bytes.get());
    Clipboard::SetData({{OleObjectFormat(), bytes->GetBytes()}});
}

void TOleClientSite::Paste() {
    const std::optional<std::string> bytes = Clipboard::GetData(OleObjectFormat());
    if (!bytes) return;
    const auto stream = New<TMemoryStream>();
    stream->SetBytes(*bytes);
    CreateOleObjFromStream(*stream);
}

void TOleClientSite::SaveObject() {
    if (object_ && storage_) object_->Save();
}

void TOleClientSite::Close(TOleCloseOption saveOption) {
    if (!object_) return;
    if (object_->Close(saveOption) == OLE_E_PROMPTSAVECANCELLED) {
        throw EQXException(RStrOperationCanceled, this, "Close");
    }
    server_running_ = false;
}

void TOleClientSite::ExecuteVerb(int verb) {
    if (!container_ || busy_ || !object_ || std::abs(verb) > 6) return;
    object_->DoVerb(-std::abs(verb));
}

std::vector<TOleVerb> TOleClientSite::EnumVerbs() const {
    return object_ ? object_->EnumVerbs() : std::vector<TOleVerb>{};
}

TPoint TOleClientSite::OleObjExtent() const { return object_ ? object_->GetExtent() : TPoint{}; }

void TOleClientSite::OnDataChange() {
    if (!container_ || busy_) return;
    busy_ = true;
    TryFinally(
        [&] {
            if (container_->GetDataLink().Edit()) container_->GetDataLink().Modified();
        },
        [&] { busy_ = false; });
    container_->Invalidate();
}

void TOleClientSite::OnShowWindow(bool show) {
    server_running_ = show;
    if (!container_ || busy_) return;
    try {
        container_->SetupcontextMenu();
        container_->Invalidate();
    } catch (const Exception&) {
    }
}

void TOleClientSite::SaveToStream(TStream* stream) {
    if (!stream || !lock_bytes_) return;
    HGLOBAL block = 0;
    Check(GetHGlobalFromILockBytes(lock_bytes_, block), "GetHGlobalFromILockBytes");
    const std::size_t size = GlobalSize(block);
    if (size == 0) return;
    const void* bytes = GlobalLock(block);
    TryFinally([&] { stream->WriteBuffer(bytes, static_cast<std::int64_t>(size)); }, [&] { GlobalUnlock(block); });
}

// The container.

void TQXDBOleContainer::Create(TComponent* owner) {
    inherited::Create(owner);
    ControlStyle.Include(csReplicatable);
    ControlStyle.Include(csOpaque);
    SetParentColor(false);
    SetColor(clWindow);
    SetTabStop(true);
    SetBounds(GetLeft(), GetTop(), 100, 100);
    data_link_ = New<TQXDBFieldDataLink>();
    data_link_->SetControl(this);
    data_link_->OnDataChange = [this](TObject& sender) { DataChange(sender); };
    data_link_->OnUpdateData = [this](TObject& sender) { UpdateData(sender); };
    data_link_->OnActiveChange = [this](TObject& sender) { ActiveChanged(sender); };
    BuildContextMenu();
}

void TQXDBOleContainer::Destroy() {
    verb_menu_ = nullptr;
    if (site_) site_->CloseAndRelease();
    site_ = nullptr;
    data_link_ = nullptr;
    inherited::Destroy();
}

std::string TQXDBOleContainer::GetAbout() const { return QXDBControlsAboutCaption(); }

void TQXDBOleContainer::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation == opRemove && data_link_ && component == GetDataSource()) SetDataSource(nullptr);
}

void TQXDBOleContainer::SetDataSource(TDataSource* value) {
    data_link_->SetDataSource(value);
    if (value) value->FreeNotification(this);
}

bool TQXDBOleContainer::GetActive() const {
    const TDataSet* dataset = data_link_->GetDataSet();
    return dataset && GetField() && dataset->GetActive();
}

TOleClientSite& TQXDBOleContainer::OleClientSite() {
    if (!site_) site_ = New<TOleClientSite>(this);
    return *site_;
}

void TQXDBOleContainer::SetupForDatasetState(TDataSet* dataset) {
    if (!dataset) return;
    if (change_color_) SetColor(QXDBCtrlColors[dataset->GetState()]);
    if (GetEnabled() != dataset->GetCanModify()) SetEnabled(dataset->GetCanModify());
    RegisterFileDropping();
}

void TQXDBOleContainer::SetFileDropAction(TFileDropAction value) {
    if (std::exchange(file_drop_action_, value) != value) RegisterFileDropping();
}

void TQXDBOleContainer::RegisterFileDropping() {
    const TField* field = GetField();
    if (!GetVisible()) return;
    DragAcceptFiles(field && !IsDesigning() && GetActive() && GetEnabled() &&
                    file_drop_action_ != fdaDisableFileDropping && field->GetCanModify());
}

void TQXDBOleContainer::FilesDropped(const std::vector<std::string>& fileNames) {
    QXHandleDroppedFiles(fileNames, *this, OnFilesDropped,
                         [this](const TStrings& names) { DroppedFilesAction(names); });
}

void TQXDBOleContainer::DroppedFilesAction(const TStrings& fileNames) {
    if (fileNames.GetCount() == 0) return;
    bool link = file_drop_action_ == fdaCreateLinkToFile;
    if (file_drop_action_ == fdaAskDialog) {
        const int answer = QXMessageBox(RStrOleDropFileAsk, svConfirmation, MB_YESNOCANCEL);
        if (answer == IDCANCEL) return;
        link = answer == IDNO;
    }
    LoadFromFile(fileNames.Get(0), link);
}

void TQXDBOleContainer::LoadFromFile(const std::string& fileName, bool link) {
    if (fileName.empty() || !data_link_->Edit()) return;
    CloseClientSite();
    OleClientSite().CreateOleObjFromFile(fileName, link);
    data_link_->Modified();
    InitClientSite();
    Invalidate();
}

void TQXDBOleContainer::CreateObject() {
    bool createdNew = false;
    if (OleClientSite().CreateOleObjectByDialog(createdNew)) {
        last_load_error_.clear();
        data_link_->Modified();
        InitClientSite();
        if (createdNew) ExecuteVerb(-2);
    }
    Invalidate();
}

void TQXDBOleContainer::SetDrawAspect(TOleDrawAspect value) {
    if (std::exchange(draw_aspect_, value) == value) return;
    extent_ = site_ ? site_->OleObjExtent() : TPoint{};
    SetupcontextMenu();
    Invalidate();
}

void TQXDBOleContainer::SetBorderStyle(TBorderStyle value) {
    if (std::exchange(border_style_, value) != value) BorderChanged();
}

void TQXDBOleContainer::CreateParams(TCreateParams& params) const {
    inherited::CreateParams(params);
    if (border_style_ == bsSingle) params.Border = true;
}

void TQXDBOleContainer::SetLayout(TLayoutAttributes value) {
    if (std::exchange(layout_, value) != value) Invalidate();
}

void TQXDBOleContainer::SetContextMenuOrigins(TContextMenuOrigins value) {
    if (std::exchange(menu_origins_, value) != value) BuildContextMenu();
}

void TQXDBOleContainer::SetAdditionalContextMenuEntries(TAdditionalCtxMenuEntries value) {
    if (std::exchange(menu_entries_, value) != value) BuildContextMenu();
}

// Its entries' states are set as it opens: changing them while it is open would rebuild it under the user's click.
TPopupMenu& TQXDBOleContainer::VerbMenu() const {
    if (!verb_menu_) {
        verb_menu_ = New<TPopupMenu>(nullptr);
        verb_menu_->OnPopup = [this](TObject&) { const_cast<TQXDBOleContainer*>(this)->SetupcontextMenu(); };
    }
    Assert(verb_menu_ != nullptr, "FPopupVerbMenu <> nil");
    return *verb_menu_;
}

TPopupMenu* TQXDBOleContainer::GetPopupMenu() const {
    TPopupMenu* assigned = inherited::GetPopupMenu();
    return menu_origins_.Contains(coControlMenu) && assigned ? assigned : &VerbMenu();
}

bool TQXDBOleContainer::IsOleMenuItem(const TMenuItem& item) {
    const std::intptr_t verb = item.GetTag() - kVerbTagBase;
    return verb >= 0 && verb <= 6;
}

void TQXDBOleContainer::UnMergeOleCtxMenuItems(TPopupMenu& menu) {
    const std::vector<TMenuItem*> items = menu.GetItems().GetItems();
    for (TMenuItem* item : items) {
        if (IsOleMenuItem(*item)) item->Free();
    }
}

// The object's verbs go first, in its order. A click passes the verb's number to `ExecuteVerb`, which runs -number.
void TQXDBOleContainer::AddOleCtxMenuItems(TPopupMenu& menu) {
    int index = 0;
    for (const TOleVerb& verb : OleClientSite().EnumVerbs()) {
        if ((verb.Attributes & OLEVERBATTRIB_ONCONTAINERMENU) == 0 || verb.Verb < 0 || verb.Verb > 6) continue;
        TMenuItem* item = New<TMenuItem>(this).release();
        item->SetCaption(verb.Name);
        item->SetTag(verb.Verb + kVerbTagBase);
        item->OnClick = [this](TObject& sender) { OnOleCtxMenuItemClicked(sender); };
        menu.GetItems().Insert(index++, *item);
    }
}

void TQXDBOleContainer::OnOleCtxMenuItemClicked(TObject& sender) {
    ExecuteVerb(static_cast<int>(static_cast<TMenuItem&>(sender).GetTag() - kVerbTagBase));
}

void TQXDBOleContainer::OnCreateObject(TObject&) { CreateObject(); }

void TQXDBOleContainer::OnSaveToFile(TObject&) {
    const auto dialog = New<TSaveDialog>(nullptr);
    dialog->SetTitle(RStrSaveOleObjDlgTitle.str());
    dialog->SetFilter("All Files (*.*)|*.*");
    dialog->SetOptions(dialog->GetOptions() | TOpenOptions{ofOverwritePrompt});
    if (dialog->Execute()) SaveToFile(dialog->GetFileName());
}

void TQXDBOleContainer::OnShowAsIcon(TObject&) { SetDrawAspect(draw_aspect_ == daIcon ? daContent : daIcon); }

void TQXDBOleContainer::BuildContextMenu() {
    TPopupMenu* menu = GetPopupMenu();
    UnMergeOleCtxMenuItems(*menu);
    if (menu_origins_.Contains(coOleObject)) AddOleCtxMenuItems(*menu);
    const struct {
        const ResourceString& caption;
        TAdditionalCtxMenuEntry entry;
        void (TQXDBOleContainer::*handler)(TObject&);
    } commands[] = {
        {RStrCreateObject, acCreateObject, &TQXDBOleContainer::OnCreateObject},
        {RStrSaveToFile, acSaveToFile, &TQXDBOleContainer::OnSaveToFile},
        {RStrShowAsIcon, acShowAsIcon, &TQXDBOleContainer::OnShowAsIcon},
    };
    for (const auto& command : commands) {
        TMenuItem* item = QXFindMenuItemByCaption(menu, command.caption.str());
        if (menu_entries_.Contains(command.entry) && !item) {
            item = New<TMenuItem>(this).release();
            item->SetCaption(command.caption.str());
            item->OnClick = [this, handler = command.handler](TObject& sender) { (this->*handler)(sender); };
            menu->GetItems().Add(*item);
        } else if (!menu_entries_.Contains(command.entry) && item) {
            item->Free();
        }
    }
    SetupcontextMenu();
}

void TQXDBOleContainer::SetupcontextMenu() {
    TPopupMenu* menu = GetPopupMenu();
    if (!menu) return;
    const bool active = GetActive();
    const bool defined = site_ && site_->OleObjDefined();
    const bool running = site_ && site_->OleServerIsRunning();
    const bool canModify = active && GetField()->GetCanModify();
    for (TMenuItem* item : menu->GetItems().GetItems()) {
        if (IsOleMenuItem(*item)) item->SetEnabled(defined && !running);
        const std::string caption = StripHotkey(item->GetCaption());
        if (AnsiSameText(caption, StripHotkey(RStrCreateObject.str()))) item->SetEnabled(canModify && !running);
        if (AnsiSameText(caption, StripHotkey(RStrSaveToFile.str()))) item->SetEnabled(defined && active);
        if (AnsiSameText(caption, RStrShowAsIcon.str())) {
            item->SetEnabled(active);
            item->SetChecked(draw_aspect_ == daIcon);
        }
    }
}

void TQXDBOleContainer::Loaded() {
    inherited::Loaded();
    BuildContextMenu();
}

void TQXDBOleContainer::Copy() { OleClientSite().Copy(); }

// What is cut is on the clipboard, as a copy of its own, before the document goes.
void TQXDBOleContainer::Cut() {
    if (!OleClientSite().OleObjDefined() || !data_link_->Edit()) return;
    OleClientSite().Copy();
    CloseClientSite();
    data_link_->Modified();
    BuildContextMenu();
    Invalidate();
}

void TQXDBOleContainer::Paste() {
    if (!data_link_->Edit()) return;
    CloseClientSite();
    OleClientSite().Paste();
    data_link_->Modified();
    InitClientSite();
    Invalidate();
}

void TQXDBOleContainer::InitClientSite() {
    extent_ = OleClientSite().OleObjExtent();
    BuildContextMenu();
}

void TQXDBOleContainer::CloseClientSite() {
    last_load_error_.clear();
    if (site_) site_->CloseAndRelease();
    extent_ = {};
    BuildContextMenu();
}

void TQXDBOleContainer::DblClick() {
    inherited::DblClick();
    ExecuteVerb(0);
}

void TQXDBOleContainer::ActiveChanged(TObject&) {
    if (!data_link_->GetActive()) CloseClientSite();
    RegisterFileDropping();
    Invalidate();
}

void TQXDBOleContainer::DataChange(TObject&) {
    TField* field = GetField();
    TDataSet* dataset = data_link_->GetDataSet();
    if (!data_link_->GetActive() || !field || !dataset) {
        CloseClientSite();
        Invalidate();
        return;
    }
    const Ref<TStream> blob = dataset->CreateBlobStream(*field, bmRead);
    if (!blob) return;
    LoadFromStream(blob.get());
}

void TQXDBOleContainer::LoadFromStream(TStream* stream) {
    if (!stream) return;
    CloseClientSite();
    TryFinally(
        [&] {
            if (stream->GetSize() <= 0) return;
            if (IsContainerStreamFormat(*stream)) {
                OleClientSite().CreateOleObjFromStream(*stream);
            } else {
                LoadOleDocFromStream(stream);
            }
            InitClientSite();
        },
        [&] { Invalidate(); });
}

bool TQXDBOleContainer::IsContainerStreamFormat(TStream& stream) {
    if (stream.GetSize() - stream.GetPosition() <= kContainerHeaderSize) return false;
    char header[kContainerHeaderSize];
    stream.ReadBuffer(header, kContainerHeaderSize);
    if (std::memcmp(header, kContainerSignature, 4) == 0) return true;
    stream.Seek(-kContainerHeaderSize, soFromCurrent);
    return false;
}

bool TQXDBOleContainer::TryLoad(TStream& stream) {
    try {
        OleClientSite().CreateOleObjFromStream(stream);
        return true;
    } catch (const Exception& error) {
        last_load_error_ = error.Message;
        return false;
    }
}

// The names' lengths come from the BLOB: one that is negative or runs past the end leaves the container empty. The
// scan for an unknown class runs without dispatching messages, since it runs inside a change of record.
void TQXDBOleContainer::LoadOleDocFromStream(TStream* stream) {
    if (!stream) return;
    const std::int64_t start = stream->GetPosition();
    if (TryLoad(*stream)) return;
    stream->SetPosition(start);
    const std::int64_t size = stream->GetSize();
    if (size - start <= kNamedHeaderSize) return;
    char header[kNamedHeaderSize];
    stream->ReadBuffer(header, kNamedHeaderSize);
    const int objectLength = ReadInt16(header + 8);
    const int classLength = ReadInt16(header + 10);
    if (objectLength < 0 || classLength < 0 || objectLength + classLength > size - stream->GetPosition()) return;
    std::string objectName(static_cast<std::size_t>(objectLength), '\0');
    std::string className(static_cast<std::size_t>(classLength), '\0');
    stream->ReadBuffer(objectName.data(), objectLength);
    stream->ReadBuffer(className.data(), classLength);
    const auto withoutZero = [](std::string& name) { name.resize(std::strlen(name.c_str())); };
    withoutZero(objectName);
    withoutZero(className);
    if (const int offset = KnownDataOffset(className); offset >= 0) {
        stream->SetPosition(start + offset);
        TryLoad(*stream);
        return;
    }
    if (!gOLEAutoDetectDataOffset) return;
    std::int64_t position = stream->GetPosition();
    bool found = false;
    while (position <= kLastScanPosition && !found) {
        stream->SetPosition(++position);
        found = TryLoad(*stream);
    }
    if (found) last_load_error_.clear();
    if (found && gShowNewOLETypeInfoMsg) {
        QXMessageBox(Format(RStrNewOleTypeDeteced, objectName, className, static_cast<int>(position)), svInformation,
                     0);
    }
}

// A failed save leaves the field as it was, and says why.
void TQXDBOleContainer::UpdateData(TObject&) {
    if (!data_link_->GetEditing()) return;
    TField* field = GetField();
    TDataSet* dataset = data_link_->GetDataSet();
    if (!field || !dataset) return;
    if (OleClientSite().OleServerIsRunning()) {
        OleClientSite().Close(OLECLOSE_PROMPTSAVE);
        SetupcontextMenu();
        Invalidate();
    }
    OleClientSite().SaveObject();
    const auto bytes = New<TMemoryStream>();
    SaveToStream(bytes.get());
    const Ref<TStream> blob = dataset->CreateBlobStream(*field, bmWrite);
    if (!blob) return;
    blob->WriteBytes(bytes->GetBytes());
    if (auto* com = As<TQXDBBlobField>(field)) com->NotifyFieldchange();
}

void TQXDBOleContainer::SaveToFile(const std::string& fileName) {
    const auto file = New<TFileStream>(fileName, fmCreate);
    SaveToStream(file.get());
}

void TQXDBOleContainer::Paint() {
    inherited::Paint();
    TCanvas& canvas = GetCanvas();
    const TRect client = GetClientRect();
    canvas.FillRect(client, GetColor());
    canvas.SetFont(GetFont());
    TOleObject* object = site_ ? site_->GetOleObject() : nullptr;
    if (object && draw_aspect_ == daContent) {
        const TRect area =
            extent_.X > 0 && extent_.Y > 0 ? QXCalcDrawRect(layout_, extent_.X, extent_.Y, client) : client;
        object->Draw(canvas, area);
        if (site_->OleServerIsRunning()) QXShadeRect(&canvas, area);
    } else if (object) {
        // A sheet with a folded corner, and the class under it.
        const std::string text = object->GetClassName().empty() ? std::string("OLE Object") : object->GetClassName();
        const TPoint centre{(client.Left + client.Right) / 2, (client.Top + client.Bottom) / 2};
        const TRect sheet{centre.X - 12, centre.Y - 30, centre.X + 12, centre.Y};
        canvas.Pen.Color = clBlack;
        canvas.Brush.Color = clWhite;
        canvas.Polygon({{sheet.Left, sheet.Top},
                        {sheet.Right - 8, sheet.Top},
                        {sheet.Right, sheet.Top + 8},
                        {sheet.Right, sheet.Bottom},
                        {sheet.Left, sheet.Bottom}});
        TRect area = client;
        area.Top = sheet.Bottom + 4;
        area.Bottom = area.Top + canvas.TextHeight(text) + 2;
        canvas.Brush.Color = GetColor();
        DrawText(canvas, text, area, DT_CENTER | DT_VCENTER | DT_WORDBREAK | DT_EXTERNALLEADING);
        if (site_->OleServerIsRunning()) QXShadeRect(&canvas, sheet);
    } else {
        const std::string text = !last_load_error_.empty() ? last_load_error_
                                 : !GetCaption().empty()   ? GetCaption()
                                                           : kEmpty;
        TRect area = client;
        DrawText(canvas, text, area, DT_CENTER | DT_VCENTER | DT_WORDBREAK | DT_EXTERNALLEADING);
    }
    QXDrawFocusRect(&canvas, client, Focused(), GetColor());
}

void TQXDBOleContainer::KeyDown(Word& key, TShiftState shift) {
    if (key == VK_DELETE && shift.IsEmpty() && !OleClientSite().OleServerIsRunning() && data_link_->Edit()) {
        CloseClientSite();
        data_link_->Modified();
        Invalidate();
        key = 0;
    } else if (shift == TShiftState{ssCtrl} && (key == 'C' || key == 'V' || key == 'X')) {
        if (key == 'C') Copy();
        if (key == 'V') Paste();
        if (key == 'X') Cut();
        key = 0;
    }
    inherited::KeyDown(key, shift);
}

void TQXDBOleContainer::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    inherited::MouseDown(button, shift, x, y);
    if (GetTabStop() && CanFocus()) SetFocus();
}

void TQXDBOleContainer::Publish(Publisher<TQXDBOleContainer> published) {
    using Self = TQXDBOleContainer;
    // The constructor's values, so that a form file that sets them back is read as it was written.
    published.Inherited("Color").Default(clWindow);
    published.Inherited("ParentColor").Default(false);
    published.Inherited("TabStop").Default(true);
    PublishAbout(published);
    published.Property("DataField", &Self::GetDataField, &Self::SetDataField);
    published.Property("DataSource", &Self::GetDataSource, &Self::SetDataSource);
    published
        .Property("ChangeColorOnDataSetStateChange", &Self::GetChangeColorOnDataSetStateChange,
                  &Self::SetChangeColorOnDataSetStateChange)
        .Default(true);
    published.Property("BorderStyle", &Self::GetBorderStyle, &Self::SetBorderStyle).Default(bsSingle);
    published.Property("FileDropAction", &Self::GetFileDropAction, &Self::SetFileDropAction)
        .Default(fdaCreateObjectFromFile);
    published.Property("DrawAspect", &Self::GetDrawAspect, &Self::SetDrawAspect).Default(daContent);
    published.Property("Layout", &Self::GetLayout, &Self::SetLayout);
    published.Property("ContextMenuOrigins", &Self::GetContextMenuOrigins, &Self::SetContextMenuOrigins);
    published.Property("AdditionalContextMenuEntries", &Self::GetAdditionalContextMenuEntries,
                       &Self::SetAdditionalContextMenuEntries);
    published.Property("Frame", &Self::GetFrame, &Self::SetFrame);
    published.Property("Caption", &Self::GetCaption, &Self::SetCaption);
    published.Event("OnFilesDropped", &Self::OnFilesDropped);
}

}  // namespace qx

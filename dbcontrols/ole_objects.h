#pragma once

// The documents that the container holds, and the classes that make them. No document servers run on this platform:
// a class of this process handles the documents that it knows, and a default handler all others. The default handler
// keeps the storage as it is, shows the picture that the document's writer cached in it, and runs no verbs.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/types.h"
// Before the next header, which needs its types.
#include "controls/helpers/ole_documents.h"
#include "platform/com/structured_storage.h"
#include "platform/gui/geometry.h"
#include "platform/gui/graphics/canvas.h"
#include "platform/gui/graphics/graphic.h"

namespace qx {

// The verbs that every object understands.
inline constexpr int OLEIVERB_PRIMARY = 0;
inline constexpr int OLEIVERB_SHOW = -1;
inline constexpr int OLEIVERB_OPEN = -2;
inline constexpr int OLEIVERB_HIDE = -3;
inline constexpr int OLEIVERB_UIACTIVATE = -4;
inline constexpr int OLEIVERB_INPLACEACTIVATE = -5;
inline constexpr int OLEIVERB_DISCARDUNDOSTATE = -6;

inline constexpr HRESULT OLE_E_PROMPTSAVECANCELLED = static_cast<HRESULT>(0x8004000C);
inline constexpr HRESULT OLEOBJ_E_NOVERBS = static_cast<HRESULT>(0x80040180);
inline constexpr HRESULT OLEOBJ_E_INVALIDVERB = static_cast<HRESULT>(0x80040181);

inline constexpr LongWord OLEVERBATTRIB_ONCONTAINERMENU = 2;

/// How an object with unsaved changes closes.
enum class TOleCloseOption { OLECLOSE_SAVEIFDIRTY, OLECLOSE_NOSAVE, OLECLOSE_PROMPTSAVE };
using enum TOleCloseOption;

inline constexpr ResourceString RStrNoOleServer = "Objects of the class \"%s\" have no server here: verb %d cannot run";
inline constexpr ResourceString RStrOleVerbNotSupported = "Objects of the class \"%s\" do not support verb %d";

struct TOleVerb {
    int Verb = 0;
    std::string Name;
    LongWord Attributes = OLEVERBATTRIB_ONCONTAINERMENU;
};

/// What an object tells the container that holds it.
class IOleObjectSite {
public:
    /// Its contents changed.
    virtual void OnDataChange() = 0;
    /// Its window opened or closed.
    virtual void OnShowWindow(bool show) = 0;

protected:
    ~IOleObjectSite() = default;
};

/// One document, working on its own storage.
class TOleObject {
public:
    TOleObject(Ref<IStorage> storage, IOleObjectSite& site, std::string className)
        : storage_(std::move(storage)), site_(site), class_name_(std::move(className)) {}
    TOleObject(const TOleObject&) = delete;
    TOleObject& operator=(const TOleObject&) = delete;
    virtual ~TOleObject() = default;

    /// Its class's name; empty when the class is unknown.
    const std::string& GetClassName() const { return class_name_; }
    virtual std::vector<TOleVerb> EnumVerbs() const { return {}; }
    /// Runs a verb of its own (0 and up) or one of the common ones (below 0). Throws EOleSysError.
    virtual void DoVerb(int verb) = 0;
    /// Its size in pixels; (0, 0) when it has no picture of itself.
    virtual TPoint GetExtent() const { return {}; }
    virtual void Draw(TCanvas& canvas, const TRect& rect) const = 0;
    /// Writes its changes into the storage.
    virtual void Save();
    /// Closes its window, if it has one open. OLE_E_PROMPTSAVECANCELLED when the user keeps it open.
    virtual HRESULT Close(TOleCloseOption) { return S_OK; }

protected:
    IStorage& Storage() const { return *storage_; }
    IOleObjectSite& Site() const { return site_; }

private:
    Ref<IStorage> storage_;
    IOleObjectSite& site_;
    std::string class_name_;
};

/// A class of documents. Without `Insertable` it cannot be created empty.
struct TOleClass {
    TGUID ClassId;
    std::string ProgId;
    std::string UserName;
    bool Insertable = false;
    /// Makes the object of a storage of the class; with `initNew` the storage is new, and empty.
    std::function<std::unique_ptr<TOleObject>(Ref<IStorage>, IOleObjectSite&, bool initNew)> Make;
};

/// Replaces an earlier registration of the class id.
void RegisterOleClass(TOleClass oleClass);
void UnregisterOleClass(const TGUID& classId);
/// Null for a class that this process does not handle.
const TOleClass* FindOleClass(const TGUID& classId);
/// The classes of which a new, empty document can be made, by their user names.
std::vector<TOleClass> InsertableOleClasses();

/// The object of the storage: by its class, or else the default handler.
std::unique_ptr<TOleObject> OleLoad(Ref<IStorage> storage, IOleObjectSite& site);
/// A new document of the class in the empty storage. Throws EOleSysError for a class that is not insertable.
std::unique_ptr<TOleObject> OleCreate(const TGUID& classId, Ref<IStorage> storage, IOleObjectSite& site);
/// A document that holds the file (or with `link` only its name), in the empty storage.
std::unique_ptr<TOleObject> OleCreateFromFile(const std::string& fileName, bool link, Ref<IStorage> storage,
                                              IOleObjectSite& site);

/// The picture cached in a presentation stream of the storage, if one is a device-independent bitmap that can be
/// read; null otherwise. `extent` receives its size in pixels.
Owned<TBitmap> ReadCachedPresentation(IStorage& storage, TPoint& extent);

/// The classes of the documents that hold a file.
extern const TGUID CLSID_QXPackage;
extern const TGUID CLSID_QXFileLink;

}  // namespace qx

/*
 * Keeps documents in structured storages and turns a storage into an object that can be drawn,
 * opened and saved. A registry maps class ids to factories. OleLoad picks the factory by the id
 * stored in the storage and falls back to a handler that shows a cached picture, while the create
 * functions write that id first so that a later load finds the same class. File documents keep
 * their state in named streams and report changes and window visibility to their site. The cached
 * picture comes from parsing presentation streams, where a failed check yields no picture instead
 * of an exception.
 */
#include "dbcontrols/ole_objects.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>

#include "controls/helpers/drawing.h"
#include "platform/com/class_table.h"
#include "platform/com/ole_error.h"
#include "platform/gui/controls/application.h"
#include "platform/gui/controls/form.h"
#include "platform/gui/graphics/drawing.h"
#include "platform/gui/graphics/graphic.h"
#include "platform/gui/widgets/edits.h"
#include "platform/gui/widgets/file_dialogs.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/text/format.h"

namespace qx {

const TGUID CLSID_QXPackage = "{5C1E7A20-3B0D-4E57-9D41-6A2F0B8C7E01}"_guid;
const TGUID CLSID_QXFileLink = "{5C1E7A20-3B0D-4E57-9D41-6A2F0B8C7E02}"_guid;

namespace {

// STGM_CREATE replaces a stream of the same name, so a shorter new value leaves no tail of the old
// one. Streams of a structured storage have to be opened for exclusive use.
constexpr int kStreamMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr Word CF_DIB = 8;
/// Pictures larger than this, in either direction, are not believed.
constexpr std::int32_t kLargestPicture = 16384;
// Counted in pixels, not bytes. It applies where the size of the data says nothing about the size
// of the picture.
constexpr std::uint64_t kLargestCompressedPicture = 4096 * 4096;

// Turns a failed result into an exception; `what` names the call that failed. Success codes other
// than S_OK pass.
void Check(HRESULT result, const char* what) {
    if (Failed(result)) throw EOleSysError(what, result);
}

/// The whole stream; nothing when it is missing.
std::optional<std::string> ReadStream(IStorage& storage, std::string_view name) {
    Ref<IStream> stream;
    if (Failed(storage.OpenStream(name, STGM_READ | STGM_SHARE_EXCLUSIVE, stream))) return std::nullopt;
    STATSTG stat;
    if (Failed(stream->Stat(&stat, 0))) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(stat.Size), '\0');
    LongWord read = 0;
    // An empty stream skips the read and gives an empty string, which callers can tell from
    // nullopt, the answer for a missing or unreadable stream.
    if (!bytes.empty() && Failed(stream->Read(bytes.data(), static_cast<LongWord>(bytes.size()), &read))) {
        return std::nullopt;
    }
    // A read may deliver less than Stat promised; the string is cut to the bytes that arrived.
    bytes.resize(read);
    return bytes;
}

// Replaces the whole stream or throws. It does not commit; SetFile does that once its streams are
// written.
void WriteStream(IStorage& storage, std::string_view name, const std::string& bytes) {
    Ref<IStream> stream;
    Check(storage.CreateStream(name, kStreamMode, stream), "CreateStream");
    Check(stream->Write(bytes.data(), static_cast<LongWord>(bytes.size()), nullptr), "Write");
}

/// Reads little-endian numbers from untrusted bytes; a read past the end fails.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    bool Get(std::uint32_t& value) {
        // Compares what is left instead of adding to the position. position_ never passes the end,
        // so the subtraction cannot wrap, and on failure neither the position nor `value` changes.
        if (bytes_.size() - position_ < 4) return false;
        const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data() + position_);
        // The bytes 28 00 00 00 give 40. The top byte is made unsigned before the shift, since
        // shifting it as an int could reach the sign bit.
        value = p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
        position_ += 4;
        return true;
    }
    bool Skip(std::uint32_t count) {
        if (bytes_.size() - position_ < count) return false;
        position_ += count;
        return true;
    }
    std::string_view Rest() const { return bytes_.substr(position_); }

private:
    std::string_view bytes_;
    std::size_t position_ = 0;
};

/// A device-independent bitmap, as a bitmap file; nothing when its header cannot be believed.
std::optional<std::string> BitmapFileOfDib(std::string_view dib) {
    Reader reader(dib);
    std::uint32_t headerSize = 0, width = 0, height = 0, planesAndBits = 0, compression = 0, skipped = 0, colours = 0;
    // The fields below are laid out as in the 40-byte BITMAPINFOHEADER; longer headers begin with
    // the same fields. The upper bound also keeps the sums below from starting with an absurd
    // header size.
    if (!reader.Get(headerSize) || headerSize < 40 || headerSize > dib.size()) return std::nullopt;
    if (!reader.Get(width) || !reader.Get(height) || !reader.Get(planesAndBits) || !reader.Get(compression)) {
        return std::nullopt;
    }
    // These results may go unchecked: a failed Get does not move the reader, so the Get of
    // `colours` after them fails too.
    for (int i = 0; i < 3; ++i) reader.Get(skipped);
    if (!reader.Get(colours)) return std::nullopt;
    // Height is signed because a negative one marks a bitmap stored from the top row down. The
    // limits below also make std::abs well defined, as they exclude the smallest integer.
    const auto signedWidth = static_cast<std::int32_t>(width);
    const auto signedHeight = static_cast<std::int32_t>(height);
    if (signedWidth <= 0 || signedWidth > kLargestPicture || signedHeight == 0 || signedHeight < -kLargestPicture ||
        signedHeight > kLargestPicture) {
        return std::nullopt;
    }
    // Planes are in the low half and bits per pixel in the high half: 0x00180001 means one plane
    // and 24 bits.
    const std::uint32_t bits = planesAndBits >> 16;
    if (colours > 256) return std::nullopt;
    // Four bytes per palette entry. Up to 8 bits a count of 0 means the full palette, so 8 bits
    // give 256 * 4 = 1024 bytes; at 24 bits a count of 0 means no palette. The test of `bits` also
    // keeps the shift small.
    const std::uint32_t palette = bits <= 8 ? (colours ? colours : 1u << bits) * 4 : colours * 4;
    const std::uint32_t masks = headerSize == 40 && compression == 3 ? 12 : 0;  // The colour masks of BI_BITFIELDS.
    // Where the pixels start in the finished file, 14 being the length of the file header. A
    // 40-byte header with a full 8-bit palette gives 14 + 40 + 0 + 1024 = 1078.
    const std::uint32_t offset = 14 + headerSize + masks + palette;
    // Without the file header, `offset` is a position in the DIB. This test must come before the
    // subtraction from dib.size() below, which would wrap otherwise.
    if (offset - 14 > dib.size()) return std::nullopt;
    // Uncompressed pixels must all be there; compressed ones may not claim a picture larger than a screen's worth.
    const std::uint64_t pixels =
        static_cast<std::uint64_t>(signedWidth) * static_cast<std::uint64_t>(std::abs(signedHeight));
    if (compression == 0 || compression == 3) {
        // Rows are padded to a multiple of four bytes: 3 pixels of 24 bits are 72 bits, (72 + 31)
        // / 32 = 3 words, so 12 bytes.
        const std::uint64_t row = (static_cast<std::uint64_t>(signedWidth) * bits + 31) / 32 * 4;
        if (bits == 0 || row * static_cast<std::uint64_t>(std::abs(signedHeight)) > dib.size() - (offset - 14)) {
            return std::nullopt;
        }
    } else if (pixels > kLargestCompressedPicture) {
        return std::nullopt;
    }
    // The signature and three numbers make up the 14 bytes of the file header; the DIB follows
    // unchanged.
    std::string file = "BM";
    const auto put = [&file](std::uint32_t value) {
        // Lowest byte first, whatever the byte order of the machine.
        for (int i = 0; i < 4; ++i) file += static_cast<char>(value >> (8 * i) & 0xFF);
    };
    put(static_cast<std::uint32_t>(14 + dib.size()));
    put(0);
    put(offset);
    file.append(dib);
    return file;
}

/// One presentation stream: the clipboard format, then the target device, aspect, index, flags, a reserved word, the
/// size in hundredths of a millimetre, the data's size and the data.
Owned<TBitmap> ReadPresentation(std::string_view bytes, TPoint& extent) {
    Reader reader(bytes);
    std::uint32_t marker = 0, format = 0, device = 0, skipped = 0, width = 0, height = 0, size = 0;
    if (!reader.Get(marker)) return nullptr;
    // After either marker comes a numeric format. Any other value is the length of a format name;
    // `format` then stays 0 and the test for CF_DIB turns the stream down.
    if (marker == 0xFFFFFFFF || marker == 0xFFFFFFFE) {
        if (!reader.Get(format)) return nullptr;
    } else if (!reader.Skip(marker)) {  // A registered format, by name: none that is read here.
        return nullptr;
    }
    // The device's size includes its own four bytes, so it is at least 4 and only the remainder is
    // skipped.
    if (format != CF_DIB || !reader.Get(device) || device < 4 || !reader.Skip(device - 4)) return nullptr;
    for (int i = 0; i < 4; ++i) {
        if (!reader.Get(skipped)) return nullptr;
    }
    // A stream cut short is refused, while bytes after the picture's data are ignored.
    if (!reader.Get(width) || !reader.Get(height) || !reader.Get(size) || size > reader.Rest().size()) return nullptr;
    const std::optional<std::string> file = BitmapFileOfDib(reader.Rest().substr(0, size));
    if (!file) return nullptr;
    Owned<TBitmap> bitmap = New<TBitmap>();
    try {
        bitmap->SetBytes(*file);
    } catch (const EInvalidGraphic&) {
        // A picture that the decoder rejects counts as no picture, so ReadCachedPresentation can
        // go on to the next stream.
        return nullptr;
    }
    if (bitmap->IsEmpty()) return nullptr;
    const auto himetric = [](std::uint32_t value) { return static_cast<std::int32_t>(value); };
    // A size that is zero or negative as a signed number is replaced by the bitmap's own size in
    // pixels. `extent` is written only here, when a bitmap is about to be returned.
    extent = himetric(width) > 0 && himetric(height) > 0 ? QXHimetricToPixels({himetric(width), himetric(height)})
                                                         : TPoint{bitmap->GetWidth(), bitmap->GetHeight()};
    return bitmap;
}

/// Draws the class's name, or a word for a class that is not known.
void DrawClassName(TCanvas& canvas, TRect rect, const std::string& className) {
    DrawText(canvas, className.empty() ? std::string("OLE Object") : className, rect,
             DT_CENTER | DT_VCENTER | DT_WORDBREAK | DT_EXTERNALLEADING);
}

/// Any document that no class of this process handles. Its storage is never written.
class TOleDefaultHandler : public TOleObject {
public:
    TOleDefaultHandler(Ref<IStorage> storage, IOleObjectSite& site, std::string className)
        : TOleObject(std::move(storage), site, std::move(className)) {
        // Storage() is used because the parameter has already been moved into the base. The
        // picture is read once, and painting uses that copy.
        picture_ = ReadCachedPresentation(Storage(), extent_);
    }
    // Refuses every verb, the common negative ones included.
    void DoVerb(int verb) override {
        throw EOleSysError(Format(RStrNoOleServer, GetClassName().empty() ? "?" : GetClassName(), verb),
                           OLEOBJ_E_NOVERBS);
    }
    TPoint GetExtent() const override { return picture_ ? extent_ : TPoint{}; }
    void Draw(TCanvas& canvas, const TRect& rect) const override {
        if (picture_) {
            canvas.StretchDraw(rect, picture_.get());
        } else {
            DrawClassName(canvas, rect, GetClassName());
        }
    }
    // Replaces the base's Save, which would commit the storage.
    void Save() override {}

private:
    Owned<TBitmap> picture_;
    TPoint extent_;
};

/// A window that shows the file of a document, in place of the program that would edit it.
class TFileViewer : public TForm {
    QX_CLASS(TFileViewer, TForm);

public:
    TMemo* memo = nullptr;

protected:
    void Create(TComponent* owner) override {
        inherited::Create(owner);
        SetName("QXFileViewer");
        SetClientWidth(400);
        SetClientHeight(300);
        SetPosition(poScreenCenter);
        // The form owns the memo and frees it, hence the release; `memo` is a plain pointer that
        // is valid as long as the form.
        memo = New<TMemo>(this).release();
        memo->SetParent(this);
        memo->SetAlign(alClient);
        memo->SetReadOnly(true);
    }
};

/// A document that holds a file, by its name in "FileName" and its bytes in "Contents"; or that links to the file by
/// name only. Its verb shows the file; a new one asks for the file first.
class TOleFileDocument : public TOleObject {
public:
    TOleFileDocument(Ref<IStorage> storage, IOleObjectSite& site, std::string className, bool link)
        : TOleObject(std::move(storage), site, std::move(className)), link_(link) {
        // An empty name marks a document without a file yet; Open then asks for one.
        file_name_ = ReadStream(Storage(), "FileName").value_or("");
    }
    ~TOleFileDocument() override {
        // The handler captures `this`. It is removed first so that hiding the viewer during its
        // destruction cannot call into a document that is already being torn down.
        if (viewer_) viewer_->OnHide = nullptr;
    }

    void SetFile(const std::string& fileName) {
        // Read before any stream is written, so that an exception from reading leaves the storage
        // as it was.
        const std::string contents = link_ ? std::string() : ReadFileBytes(fileName);
        WriteStream(Storage(), "FileName", fileName);
        if (!link_) WriteStream(Storage(), "Contents", contents);
        Check(Storage().Commit(0), "Commit");
        // Changed last: after a failed write or commit the object still has its former name.
        file_name_ = fileName;
    }

    // Lists just the verb for the menu; DoVerb also takes some of the common verbs.
    std::vector<TOleVerb> EnumVerbs() const override { return {{0, "&Open"}}; }

    void DoVerb(int verb) override {
        switch (verb) {
            case OLEIVERB_PRIMARY:
            case OLEIVERB_SHOW:
            case OLEIVERB_OPEN: Open(); break;
            case OLEIVERB_HIDE: Close(OLECLOSE_SAVEIFDIRTY); break;
            case OLEIVERB_DISCARDUNDOSTATE: break;
            // The in-place activation verbs end here as well, since the file is shown in a window
            // of its own.
            default: throw EOleSysError(Format(RStrOleVerbNotSupported, GetClassName(), verb), OLEOBJ_E_INVALIDVERB);
        }
    }

    // Shows the name without its folders: a package of /tmp/report.txt is drawn as "Package" with
    // "report.txt" on the line below.
    void Draw(TCanvas& canvas, const TRect& rect) const override {
        const std::string name = std::filesystem::path(file_name_).filename().string();
        DrawClassName(canvas, rect, name.empty() ? GetClassName() : GetClassName() + "\n" + name);
    }

    HRESULT Close(TOleCloseOption) override {
        if (viewer_ && viewer_->GetVisible()) viewer_->Hide();
        // Hiding the viewer may already have run this through OnHide; the second call then does
        // nothing. The option is ignored because the viewer is read-only and leaves nothing to
        // save.
        Hidden();
        return S_OK;
    }

private:
    void Open() {
        if (file_name_.empty()) {
            const auto dialog = New<TOpenDialog>(nullptr);
            dialog->SetFilter("All Files (*.*)|*.*");
            // Cancelling leaves the document without a file, so the next Open asks again.
            if (!dialog->Execute()) return;
            SetFile(dialog->GetFileName());
            // Choosing a file changes what Draw shows, so the site is told. The viewer is not
            // opened here; that takes another verb.
            Site().OnDataChange();
            return;
        }
        // A link reads the file anew at each opening and shows its present contents; a package
        // shows the copy in its storage, or empty text if that stream is missing.
        const std::string contents = link_ ? ReadFileBytes(file_name_) : ReadStream(Storage(), "Contents").value_or("");
        if (!viewer_) {
            viewer_ = New<TFileViewer>(nullptr);
            viewer_->OnHide = [this](TObject&) { Hidden(); };
        }
        viewer_->SetCaption(file_name_);
        viewer_->memo->SetText(contents);
        viewer_->Show();
        // The site hears of the opening once, even if Open runs again while the viewer is visible.
        if (!std::exchange(shown_, true)) Site().OnShowWindow(true);
    }

    // Reached from both OnHide and Close; clearing the flag with the test keeps the site from
    // being told twice.
    void Hidden() {
        if (std::exchange(shown_, false)) Site().OnShowWindow(false);
    }

    bool link_;
    // What the site was last told, which pairs each report of opening with at most one of closing.
    bool shown_ = false;
    std::string file_name_;
    // Made at the first showing, then hidden and reused.
    Owned<TFileViewer> viewer_;
};

struct OleClasses {
    std::map<TGUID, TOleClass> classes;
    OleClasses() {
        // Makes a factory for either kind. It ignores initNew, because a new storage shows itself
        // by having no FileName stream.
        const auto file = [](bool link) {
            return [link](Ref<IStorage> storage, IOleObjectSite& site, bool) -> std::unique_ptr<TOleObject> {
                return std::make_unique<TOleFileDocument>(std::move(storage), site, link ? "Link" : "Package", link);
            };
        };
        classes[CLSID_QXPackage] = {CLSID_QXPackage, "Package", "Package", true, file(false)};
        // Not insertable, since a link means nothing without a file; OleCreateFromFile makes
        // links.
        classes[CLSID_QXFileLink] = {CLSID_QXFileLink, "Link", "Linked File", false, file(true)};
    }
};

OleClasses& Classes() {
    // Built at the first call, so the two file classes are there before any other registration or
    // lookup.
    static OleClasses classes;
    return classes;
}

}  // namespace

// Commits what has been written to the storage so far; a class that holds back changes in memory
// has to write them first.
void TOleObject::Save() { Check(storage_->Commit(0), "Commit"); }

// std::move is only a cast here, so ClassId is still intact when it is read as the key; the move
// itself happens in the assignment.
void RegisterOleClass(TOleClass oleClass) { Classes().classes[oleClass.ClassId] = std::move(oleClass); }

void UnregisterOleClass(const TGUID& classId) { Classes().classes.erase(classId); }

const TOleClass* FindOleClass(const TGUID& classId) {
    const auto found = Classes().classes.find(classId);
    // Points into the registry: valid until the class is unregistered, and a new registration of
    // the same id changes the entry it points to.
    return found == Classes().classes.end() ? nullptr : &found->second;
}

std::vector<TOleClass> InsertableOleClasses() {
    std::vector<TOleClass> result;
    for (const auto& [id, oleClass] : Classes().classes) {
        if (oleClass.Insertable) result.push_back(oleClass);
    }
    std::ranges::sort(result, {}, &TOleClass::UserName);
    return result;
}

std::unique_ptr<TOleObject> OleLoad(Ref<IStorage> storage, IOleObjectSite& site) {
    STATSTG stat;
    Check(storage->Stat(&stat, 0), "Stat");
    // The storage is moved only if a class was found, so the default handler below still receives
    // it whole.
    if (const TOleClass* oleClass = FindOleClass(stat.ClassId)) return oleClass->Make(std::move(storage), site, false);
    return std::make_unique<TOleDefaultHandler>(std::move(storage), site, ProgIDFromCLSID(stat.ClassId).value_or(""));
}

std::unique_ptr<TOleObject> OleCreate(const TGUID& classId, Ref<IStorage> storage, IOleObjectSite& site) {
    const TOleClass* oleClass = FindOleClass(classId);
    if (!oleClass || !oleClass->Insertable) throw EOleSysError("OleCreate", REGDB_E_CLASSNOTREG);
    // Records the class in the storage, which is what OleLoad goes by later.
    Check(storage->SetClass(classId), "SetClass");
    auto object = oleClass->Make(storage, site, true);
    // Commits the class id together with anything the factory wrote.
    object->Save();
    return object;
}

std::unique_ptr<TOleObject> OleCreateFromFile(const std::string& fileName, bool link, Ref<IStorage> storage,
                                              IOleObjectSite& site) {
    const TGUID& classId = link ? CLSID_QXFileLink : CLSID_QXPackage;
    Check(storage->SetClass(classId), "SetClass");
    // Made directly, not through the registry, because SetFile belongs to the concrete type. Its
    // commit also covers the class id set above.
    auto object = std::make_unique<TOleFileDocument>(storage, site, link ? "Link" : "Package", link);
    object->SetFile(fileName);
    return object;
}

Owned<TBitmap> ReadCachedPresentation(IStorage& storage, TPoint& extent) {
    std::vector<STATSTG> elements;
    if (Failed(storage.EnumElements(elements))) return nullptr;
    for (const STATSTG& element : elements) {
        const std::string name = ToUtf8(element.Name);
        // The name begins with the control character 2; the escape ends before the O, which is no
        // hexadecimal digit. The first stream that yields a bitmap wins, and unreadable ones are
        // passed over.
        if (element.Type != STGTY_STREAM || !name.starts_with("\x02OlePres")) continue;
        if (const std::optional<std::string> bytes = ReadStream(storage, name)) {
            if (auto bitmap = ReadPresentation(*bytes, extent)) return bitmap;
        }
    }
    return nullptr;
}

}  // namespace qx

/*
 * Implements compound files as a tree held wholly in memory. Opening a file decodes its bytes into
 * elements owned by a Document; stream and storage objects each hold an Opening, which shares the
 * Document and refers weakly to one element. Reads and edits act on the tree, and an edit marks
 * the Document changed. After creation, the medium is written when someone commits a change or the
 * last opening goes away, and then as a whole through a Saver. Failures travel inside as
 * exceptions, which Guard turns into results.
 */
#include "platform/com/structured_storage.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <functional>

#include "platform/com/internal/compound_format.h"
#include "platform/com/ole_error.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/text/format.h"
#include "platform/system/locked_file.h"

namespace qx {
namespace {

using compound::Element;
using ElementPtr = std::shared_ptr<Element>;

constexpr ResourceString kNotSaved = "A compound file could not be saved when it was closed (error %x)";
constexpr std::size_t kLongestName = 31;

/// Leaves a method with a failure, which `Guard` answers.
struct Refusal {
    HRESULT result;
};

void Require(bool condition, HRESULT otherwise) {
    if (!condition) throw Refusal{otherwise};
}

void RequireSuccess(HRESULT result) { Require(Succeeded(result), result); }

HRESULT ResultOfErrno(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR: return STG_E_FILENOTFOUND;
        case EWOULDBLOCK: return STG_E_SHAREVIOLATION;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return STG_E_MEDIUMFULL;
        case EIO: return STG_E_WRITEFAULT;
        // Takes in EACCES, EPERM and whatever else is not listed.
        default: return STG_E_ACCESSDENIED;
    }
}

// The interfaces must not let exceptions out, so work that can throw runs in here. What the body
// has already changed stays changed when it fails.
HRESULT Guard(const std::function<void()>& body) {
    try {
        body();
        return S_OK;
    } catch (const Refusal& refusal) {
        return refusal.result;
    } catch (const ELockedFileError& error) {
        return ResultOfErrno(error.ErrorNumber);
    } catch (const EStreamError&) {
        return STG_E_READFAULT;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

bool Writes(int mode) { return (mode & (STGM_WRITE | STGM_READWRITE)) != 0; }

std::string Encoded(const Element& root) {
    std::string file = compound::Encode(root);
    // Encode answers a failure with an empty string. The upper limit matters because ILockBytes
    // takes the length as an int.
    Require(!file.empty() && file.size() <= INT_MAX, STG_E_MEDIUMFULL);
    return file;
}

/// A tree, and the medium that it goes back to. Its open elements share it.
class Document {
public:
    using Saver = std::function<void(const std::string& file)>;

    Document(ElementPtr root, Saver save) : root_(std::move(root)), save_(std::move(save)) {}
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    ~Document() {
        // A refused save was already answered to whoever called Commit, so another failure is not
        // reported here, though the save is tried once more. An edit after the refusal sets the
        // state to Changed, and then a failure is news again.
        const bool callerKnows = state_ == State::Refused;
        if (const HRESULT result = Commit(); Failed(result) && !callerKnows) {
            TryReport([&] { throw EOleSysError(Format(kNotSaved, result), result); });
        }
    }

    void Touch() { state_ = State::Changed; }

    HRESULT Commit() {
        // Without an edit since the last save nothing is written, so a document that was only read
        // leaves its medium alone.
        if (state_ == State::Saved) return S_OK;
        const HRESULT result = Guard([&] { save_(Encoded(*root_)); });
        state_ = Succeeded(result) ? State::Saved : State::Refused;
        return result;
    }

private:
    enum class State { Saved, Changed, Refused };

    ElementPtr root_;
    Saver save_;
    State state_ = State::Saved;
};

/// One opening of an element. Only the tree owns elements, so a destroyed one is gone for all who have it open.
struct Opening {
    Element& Get() const {
        Require(!element.expired(), STG_E_REVERTED);
        // The reference is good only as long as the tree keeps the element, so it must not be used
        // after the element is erased.
        return *element.lock();
    }

    Element& Edit() const {
        // Get comes first so that a destroyed element answers STG_E_REVERTED whatever the mode.
        // Touch comes before the change itself, so an edit that then fails still marks the
        // document.
        Element& target = Get();
        Require(Writes(mode), STG_E_ACCESSDENIED);
        document->Touch();
        return target;
    }

    std::shared_ptr<Document> document;
    std::weak_ptr<Element> element;
    int mode = STGM_READ;
};

STATSTG Describe(const Element& element, int mode, int flags) {
    return {.Name = flags & STATFLAG_NONAME ? WideString() : ToWide(element.name),
            .Type = element.is_storage ? STGTY_STORAGE : STGTY_STREAM,
            .Size = std::ssize(element.bytes),
            .Mode = mode,
            .ClassId = element.class_id};
}

/// What streams and storages share.
template <class... Interfaces>
class OpenElement : public Implements<TObject, Interfaces...> {
public:
    HRESULT Commit(int) override { return opening_.document->Commit(); }

    HRESULT Stat(STATSTG* stat, int flags) override {
        if (!stat) return STG_E_INVALIDPOINTER;
        return Guard([&] { *stat = Describe(opening_.Get(), opening_.mode, flags); });
    }

protected:
    void Create(Opening opening) { opening_ = std::move(opening); }

    // Its share of the Document keeps the tree alive even after the root storage object is
    // released.
    Opening opening_;
};

class TCompoundStream : public OpenElement<IStream, ISequentialStream> {
    QX_CLASS(TCompoundStream, TObject);

public:
    HRESULT Read(void* buffer, LongWord count, LongWord* bytesRead) override {
        SetOptionalOut(bytesRead, 0);
        if (!buffer) return STG_E_INVALIDPOINTER;
        return Guard([&] { SetOptionalOut(bytesRead, Take(count).copy(static_cast<char*>(buffer), count)); });
    }

    HRESULT Write(const void* buffer, LongWord count, LongWord* bytesWritten) override {
        SetOptionalOut(bytesWritten, 0);
        if (!buffer) return STG_E_INVALIDPOINTER;
        return Guard([&] {
            std::string& bytes = opening_.Edit().bytes;
            Require(position_ + count <= INT_MAX, STG_E_MEDIUMFULL);
            // Stands after the checks, so an empty write still needs write access, but it does not
            // extend the stream to the position.
            if (count == 0) return;
            // Fills a gap with zeros: with 4 bytes and position 6, writing 3 gives 9 bytes, of
            // which those at 4 and 5 are zero.
            bytes.resize(std::max(bytes.size(), position_ + count));
            bytes.replace(position_, count, static_cast<const char*>(buffer), count);
            position_ += count;
            SetOptionalOut(bytesWritten, count);
        });
    }

    HRESULT Seek(std::int64_t move, int origin, std::int64_t* newPosition) override {
        return Guard([&] {
            const std::size_t bases[] = {0, position_, opening_.Get().bytes.size()};
            Require(origin >= STREAM_SEEK_SET && origin <= STREAM_SEEK_END, STG_E_INVALIDFUNCTION);
            const auto base = static_cast<std::int64_t>(bases[origin]);
            // Keeps the new position within 0 to INT_MAX without an addition that could overflow.
            // From the end of 10 bytes, -3 gives 7 and -11 is refused; 5 gives 15, past the end,
            // which is allowed.
            Require(move >= -base && move <= INT_MAX - base, STG_E_INVALIDFUNCTION);
            position_ = base + move;
            SetOptionalOut(newPosition, position_);
        });
    }

    HRESULT SetSize(std::int64_t newSize) override {
        if (newSize < 0 || newSize > INT_MAX) return STG_E_INVALIDFUNCTION;
        return Guard([&] { opening_.Edit().bytes.resize(newSize); });
    }

    HRESULT CopyTo(IStream* dest, std::int64_t count, std::int64_t* bytesRead, std::int64_t* bytesWritten) override {
        if (!dest) return STG_E_INVALIDPOINTER;
        std::string bytes;
        LongWord written = 0;
        const HRESULT result = Guard([&] {
            // Copied before the write because the destination may be another opening of the same
            // element, whose Write can reallocate the string that Take views. A count of -1
            // becomes the largest size_t and so takes the rest.
            bytes = Take(count);
            RequireSuccess(dest->Write(bytes.data(), static_cast<LongWord>(bytes.size()), &written));
            Require(written == bytes.size(), STG_E_MEDIUMFULL);
        });
        SetOptionalOut(bytesRead, bytes.size());
        SetOptionalOut(bytesWritten, written);
        return result;
    }

    HRESULT Revert() override { return STG_E_INVALIDFUNCTION; }
    HRESULT LockRegion(std::int64_t, std::int64_t, int) override { return STG_E_INVALIDFUNCTION; }
    HRESULT UnlockRegion(std::int64_t, std::int64_t, int) override { return STG_E_INVALIDFUNCTION; }

    HRESULT Clone(Ref<IStream>& clone) override {
        return Guard([&] {
            const auto copy = NewRef<TCompoundStream>(opening_);
            copy->position_ = position_;
            clone = copy;
        });
    }

private:
    /// Steps over up to `count` bytes.
    std::string_view Take(std::size_t count) {
        const std::string_view bytes = opening_.Get().bytes;
        // STGM_READWRITE is 2 and does not contain the STGM_WRITE bit, so read-write openings pass
        // and write-only ones do not.
        Require(!(opening_.mode & STGM_WRITE), STG_E_ACCESSDENIED);
        // substr throws when it starts past the end, where Seek or SetSize can leave the position.
        // With 10 bytes and position 8, a count of 5 takes 2 and moves to 10; from position 12
        // nothing is taken and the position stays.
        const std::string_view taken = bytes.substr(std::min(position_, bytes.size()), count);
        position_ += taken.size();
        return taken;
    }

    std::size_t position_ = 0;
};

/// The name as the file will hold it.
std::string ValidName(std::string_view name) {
    const WideString wide = ToWide(name);
    const bool forbidden = wide.find_first_of(u"\\/:!") != WideString::npos || wide.find(u'\0') != WideString::npos;
    Require(!wide.empty() && wide.size() <= kLongestName && !forbidden, STG_E_INVALIDNAME);
    return ToUtf8(wide);
}

class TCompoundStorage : public OpenElement<IStorage> {
    QX_CLASS(TCompoundStorage, TObject);

public:
    HRESULT CreateStream(std::string_view name, int mode, Ref<IStream>& stream) override {
        return Hand<TCompoundStream>(stream, [&] { return Add(name, mode, false); });
    }
    HRESULT CreateStorage(std::string_view name, int mode, Ref<IStorage>& storage) override {
        return Hand<TCompoundStorage>(storage, [&] { return Add(name, mode, true); });
    }
    HRESULT OpenStream(std::string_view name, int mode, Ref<IStream>& stream) override {
        return Hand<TCompoundStream>(stream, [&] { return Find(name, mode, false); });
    }
    HRESULT OpenStorage(std::string_view name, int mode, Ref<IStorage>& storage) override {
        return Hand<TCompoundStorage>(storage, [&] { return Find(name, mode, true); });
    }

    HRESULT DestroyElement(std::string_view name) override {
        return Guard([&] {
            const std::string key = ValidName(name);
            // Checked before Edit, so an unknown name does not mark the document changed.
            Require(opening_.Get().children.contains(key), STG_E_FILENOTFOUND);
            // Drops the tree's ownership, so the element and all below it go, and their openings
            // answer STG_E_REVERTED.
            opening_.Edit().children.erase(key);
        });
    }

    HRESULT EnumElements(std::vector<STATSTG>& elements) override {
        elements.clear();
        return Guard([&] {
            for (const auto& entry : opening_.Get().children) {
                elements.push_back(Describe(*entry.second, STGM_READ, STATFLAG_DEFAULT));
            }
        });
    }

    HRESULT SetClass(const TGUID& classId) override {
        return Guard([&] { opening_.Edit().class_id = classId; });
    }

private:
    /// `target` may be the caller's only reference to this storage, so it is assigned last.
    template <class Class, class Interface, class Open>
    static HRESULT Hand(Ref<Interface>& target, Open open) {
        Ref<Interface> opened;
        const HRESULT result = Guard([&] { opened = NewRef<Class>(open()); });
        target = std::move(opened);
        return result;
    }

    Opening Add(std::string_view name, int mode, bool isStorage) {
        const std::string key = ValidName(name);
        Require((mode & STGM_CREATE) || !opening_.Get().children.contains(key), STG_E_FILEALREADYEXISTS);
        // A parent at depth 511 may get a child at 512, which can hold none itself. ReadStorage
        // has the same limit, so no tree grows deeper than it accepts.
        Require(opening_.Get().depth < compound::kDeepestNesting, STG_E_MEDIUMFULL);
        Element& parent = opening_.Edit();
        const auto element = std::make_shared<Element>(Element{key, isStorage, parent.depth + 1});
        // Erased rather than assigned, because a map would keep the old key, whose spelling may
        // differ where TextLess sees none. Openings of the replaced element answer STG_E_REVERTED
        // from here on.
        parent.children.erase(key);
        parent.children.emplace(key, element);
        return {opening_.document, element, mode};
    }

    Opening Find(std::string_view name, int mode, bool isStorage) const {
        const auto& children = opening_.Get().children;
        const auto found = children.find(ValidName(name));
        Require(found != children.end() && found->second->is_storage == isStorage, STG_E_FILENOTFOUND);
        // A child cannot be opened for writing under a read-only parent. A document whose root is
        // read-only is therefore never changed and never calls its saver.
        Require(!Writes(mode) || Writes(opening_.mode), STG_E_ACCESSDENIED);
        return {opening_.document, found->second, mode};
    }
};

Ref<IStorage> OpenDocument(std::string_view file, int mode, Document::Saver save) {
    Require(file.starts_with(compound::kSignature), STG_E_INVALIDHEADER);
    const ElementPtr root = compound::Decode(file);
    Require(root != nullptr, STG_E_DOCFILECORRUPT);
    return NewRef<TCompoundStorage>(Opening{std::make_shared<Document>(root, std::move(save)), root, mode});
}

Document::Saver SaverTo(std::shared_ptr<LockedFile> target) {
    // The saver shares the file object, which thus lives at least as long as the Document.
    return [target = std::move(target)](const std::string& file) { target->Replace(file); };
}

Document::Saver SaverTo(ILockBytes* bytes) {
    return [target = Ref<ILockBytes>(bytes)](const std::string& file) {
        int written = 0;
        RequireSuccess(target->WriteAt(0, file.data(), static_cast<int>(file.size()), &written));
        Require(written == std::ssize(file), STG_E_MEDIUMFULL);
        // Cuts off the rest of longer earlier contents: 4000 bytes written over 5000 leave 1000 to
        // drop.
        RequireSuccess(target->SetSize(written));
        RequireSuccess(target->Flush());
    };
}

std::string ReadStart(ILockBytes* bytes, std::int64_t most) {
    // Checked here for all the functions on ILockBytes, as each reads before it does anything else
    // with the bytes.
    Require(bytes != nullptr, STG_E_INVALIDPOINTER);
    STATSTG stat;
    RequireSuccess(bytes->Stat(&stat, STATFLAG_NONAME));
    std::string start(std::min(stat.Size, most), '\0');
    int read = 0;
    RequireSuccess(bytes->ReadAt(0, start.data(), static_cast<int>(start.size()), &read));
    start.resize(read);
    return start;
}

}  // namespace

HRESULT StgCreateDocfile(const std::string& fileName, int mode, Ref<IStorage>& storage) {
    storage.reset();
    return Guard([&] {
        const std::string empty = Encoded({});
        const auto file =
            std::make_shared<LockedFile>(fileName, LockedFile::Options{.Create = true, .InitialContents = empty});
        Require(file->WasCreated() || (mode & STGM_CREATE), STG_E_FILEALREADYEXISTS);
        if (!file->WasCreated()) file->Replace(empty);
        storage = OpenDocument(empty, mode, SaverTo(file));
    });
}

HRESULT StgOpenStorage(const std::string& fileName, int mode, Ref<IStorage>& storage) {
    storage.reset();
    return Guard([&] {
        const auto file = std::make_shared<LockedFile>(fileName, LockedFile::Options{.ReadOnly = !Writes(mode)});
        storage = OpenDocument(file->Read(), mode, SaverTo(file));
    });
}

HRESULT StgIsStorageFile(const std::string& fileName) {
    try {
        std::string start(compound::kSignature.size(), '\0');
        // A shorter file leaves zeros at the end, which do not match the signature.
        New<TFileStream>(fileName, fmOpenRead)->Read(start.data(), std::ssize(start));
        return start == compound::kSignature ? S_OK : S_FALSE;
    } catch (const EFOpenError&) {
        return STG_E_FILENOTFOUND;
    } catch (const EStreamError&) {
        return STG_E_READFAULT;
    }
}

HRESULT StgCreateDocfileOnILockBytes(ILockBytes* bytes, int mode, Ref<IStorage>& storage) {
    storage.reset();
    return Guard([&] {
        Require(ReadStart(bytes, 1).empty() || (mode & STGM_CREATE), STG_E_FILEALREADYEXISTS);
        const std::string empty = Encoded({});
        // The empty document is written at once, since a new Document starts as saved and would
        // not write it without an edit.
        SaverTo(bytes)(empty);
        storage = OpenDocument(empty, mode, SaverTo(bytes));
    });
}

HRESULT StgOpenStorageOnILockBytes(ILockBytes* bytes, int mode, Ref<IStorage>& storage) {
    storage.reset();
    return Guard([&] {
        const std::string file = ReadStart(bytes, INT_MAX);
        storage = OpenDocument(file, mode, SaverTo(bytes));
    });
}

HRESULT StgIsStorageILockBytes(ILockBytes* bytes) {
    // S_FALSE is no failure, but it leaves through the same exception and Guard answers it as it
    // stands; an error while reading gives its own code.
    return Guard([&] { Require(ReadStart(bytes, std::ssize(compound::kSignature)) == compound::kSignature, S_FALSE); });
}

}  // namespace qx

/*
 * Keeps keys as sections of an INI file and values as their entries. The full key is the section
 * name, so a sub-key is merely a section whose name goes on after a separator, and the tree is
 * found by comparing names. Those names come from sections_, a cache that SectionList fills on
 * first need, that WriteString and InternalDeleteKey keep in step and that SetFileName drops.
 */
#include "foundation/storage/ini_file_storage.h"

#include "foundation/collections/string_list.h"
#include "foundation/errors/hooks.h"
#include "foundation/queries.h"
#include "foundation/storage/persistent_data.h"
#include "foundation/text/string_utils.h"
#include "foundation/text/words.h"
#include "platform/rtl/text/unicode.h"

namespace qx {
namespace {

constexpr std::string_view kLineBreaks = "\r\n";
// Stand for line breaks inside a value, since an INI entry has only one line. Neither byte occurs
// in valid UTF-8 text.
constexpr std::string_view kStoredLineBreaks = "\xFF\xFE";

void Fill(IQXStrings* list, const std::vector<std::string>& names) {
    list->BeginUpdate();
    TryFinally(
        [&] {
            list->Clear();
            std::int64_t room = gProfileStrBufSize;
            for (const std::string& name : names) {
                // Each name costs its length and one more, and the total must stay below the
                // buffer size. With a size of 10, "abcd" leaves 5 and "wxyz" leaves 0, so only the
                // first is added. As the room never grows, later names are left out too.
                room -= std::ssize(name) + 1;
                if (room > 0 && !name.empty()) list->Add(name);
            }
        },
        [&] { list->EndUpdate(); });
}

Ref<IQXStrings> NamesOf(TStrings& strings, const char* routineName) {
    Ref<IQXStrings> names;
    QXCheckGetInterface(&strings, names, routineName);
    return names;
}

/// What follows `section` in `candidate`; nothing when it does not begin with it. An empty section matches nothing.
std::optional<std::string> RestAfter(const std::string& section, const std::string& candidate) {
    // Cut by characters and compared without regard to case: "Form" and "FORM\Size" give "\Size".
    // The rest is taken after the size of `start`, not of `section`, because the two spellings may
    // differ in bytes.
    const std::string start = Utf8Left(candidate, Utf8Length(section));
    if (section.empty() || !AnsiSameText(start, section)) return std::nullopt;
    return candidate.substr(start.size());
}

/// Whether `candidate` is the section itself, or that of a key below it.
bool IsSubSection(const std::string& section, const std::string& candidate) {
    const auto rest = RestAfter(section, candidate);
    return rest && (rest->empty() || TCharSet(CKeySeparators).Contains(rest->front()));
}

}  // namespace

void TQXIniFile::ReadSection(const std::string& section, IQXStrings* names) { Fill(names, EntryNames(section)); }

void TQXIniFile::ReadSections(IQXStrings* names) { Fill(names, SectionNames()); }

void TQXIniFile::ReadSection(const std::string& section, TStrings& strings) {
    ReadSection(section, NamesOf(strings, "ReadSection"));
}

void TQXIniFile::ReadSections(TStrings& strings) { ReadSections(NamesOf(strings, "ReadSections")); }

void TQXIniFileStorage::Create(TQXPersistentData* owner, const std::string& fileName, bool refLifeTime) {
    inherited::Create(refLifeTime);
    owner_ = owner;
    ini_file_ = New<TQXIniFile>(fileName);
}

void TQXIniFileStorage::SetFileName(const std::string& value) {
    ini_file_->SetFileName(value);
    // The cached names belong to the former file.
    sections_.reset();
}

bool TQXIniFileStorage::UseRootKey() const {
    // Refreshed from the owner at each call; the last answer stays in use when there is no such
    // owner to ask.
    if (const auto* owner = As<TQXPersistentData>(owner_)) use_root_key_ = owner->GetUseRootKey();
    return use_root_key_;
}

std::string TQXIniFileStorage::ReadString(const std::string& valueName, const std::string& defaultValue) {
    // The default goes through the same replacement as a stored value.
    return QXReplaceChars(ini_file_->ReadString(FullKey(), valueName, defaultValue), kStoredLineBreaks, kLineBreaks);
}

void TQXIniFileStorage::WriteString(const std::string& valueName, const std::string& value) {
    ini_file_->WriteString(FullKey(), valueName, QXReplaceChars(value, kLineBreaks, kStoredLineBreaks));
    // Without a cache there is nothing to update: SectionList will read the new section from the
    // file.
    if (sections_) sections_->insert(FullKey());
}

bool TQXIniFileStorage::InternalOpenKey(const std::string& fullPath, bool createIfMissing) {
    // With `createIfMissing` this succeeds without writing anything; the section comes into being
    // with its first value.
    return createIfMissing || IniFileSectionExists(AddRootKey(fullPath));
}

bool TQXIniFileStorage::InternalDeleteKey(const std::string& fullPath) {
    // A copy of the names, so erasing from the cache does not disturb the loop.
    const std::vector<std::string> sections = SectionsOfKey(AddRootKey(fullPath));
    for (const std::string& section : sections) {
        ini_file_->EraseSection(section);
        SectionList().erase(section);
    }
    return !sections.empty();
}

void TQXIniFileStorage::InternalReadSubKeyNames(IQXStrings& names) {
    const std::string key = FullKey();
    for (const std::string& section : SectionsOfKey(key)) {
        // RestAfter has a value for all that SectionsOfKey returns. For key "Form", section
        // "Form\Size\Big" gives "Size", while "Form" itself gives an empty name and is skipped.
        const std::string name = QXFirstWord(*RestAfter(key, section), CKeySeparators);
        if (!name.empty() && names.IndexOf(name) < 0) names.Add(name);
    }
}

void TQXIniFileStorage::InternalReadValueNames(IQXStrings& names) {
    // ReadSection clears the list first, but a missing section leaves it untouched.
    if (IniFileSectionExists(FullKey())) ini_file_->ReadSection(FullKey(), &names);
}

bool TQXIniFileStorage::InternalDeleteValue(const std::string& valueName) {
    ini_file_->DeleteKey(FullKey(), valueName);
    // True even when there was no such entry.
    return true;
}

TQXIniFileStorage::Sections& TQXIniFileStorage::SectionList() {
    if (!sections_) {
        const auto names = New<TQXStringList>();
        ini_file_->ReadSections(*names);
        const std::vector<std::string> lines = names->GetLines();
        sections_.emplace(lines.begin(), lines.end());
    }
    return *sections_;
}

std::vector<std::string> TQXIniFileStorage::SectionsOfKey(const std::string& section) {
    const Sections& all = SectionList();
    std::vector<std::string> found;
    // Relies on the order of the set to keep names with the same beginning together, so the scan
    // can stop at the first that differs. "Form2" keeps the scan for "Form" going, but
    // IsSubSection leaves it out.
    for (auto name = all.lower_bound(section); name != all.end() && RestAfter(section, *name); ++name) {
        if (IsSubSection(section, *name)) found.push_back(*name);
    }
    return found;
}

}  // namespace qx

#pragma once

#include <optional>
#include <set>

#include "foundation/storage/storage_base.h"
#include "platform/rtl/text/text.h"
#include "platform/system/ini_file.h"

namespace qx {

class TQXPersistentData;

/// An ini file whose name can change. It lists no more names than fit in `gProfileStrBufSize` bytes.
class TQXIniFile : public TIniFile {
    QX_CLASS(TQXIniFile, TIniFile);

public:
    using TIniFile::SetFileName;

    void ReadSection(const std::string& section, IQXStrings* names);
    void ReadSections(IQXStrings* names);
    /// These two throw for a list without `IQXStrings`.
    void ReadSection(const std::string& section, TStrings& strings) override;
    void ReadSections(TStrings& strings) override;
};

/// Keys as sections, named by their full paths; a key comes into being with its first value. The list of sections is
/// read once for each file name, so keys that others add later are not found by name.
class TQXIniFileStorage : public Implements<TQXStorageBase, IQXGetFileName, IQXGetSetFileName> {
    QX_CLASS(TQXIniFileStorage, TQXStorageBase);

public:
    std::string GetFileName() const override { return ini_file_->GetFileName(); }
    void SetFileName(const std::string& value) override;

    /// CR is kept as the byte $FF and LF as $FE, so those two bytes read as line breaks.
    std::string ReadString(const std::string& valueName, const std::string& defaultValue) override;
    void WriteString(const std::string& valueName, const std::string& value) override;

    std::string FullKey() const override { return AddRootKey(inherited::FullKey()); }
    /// As the owner says, or last said.
    bool UseRootKey() const override;

protected:
    void Create(TQXPersistentData* owner, const std::string& fileName, bool refLifeTime);

    bool InternalOpenKey(const std::string& fullPath, bool createIfMissing) override;
    bool InternalDeleteKey(const std::string& fullPath) override;
    void InternalReadSubKeyNames(IQXStrings& names) override;
    void InternalReadValueNames(IQXStrings& names) override;
    bool InternalDeleteValue(const std::string& valueName) override;

private:
    using Sections = std::set<std::string, TextLess>;

    Sections& SectionList();
    std::vector<std::string> SectionsOfKey(const std::string& section);
    bool IniFileSectionExists(const std::string& section) { return !SectionsOfKey(section).empty(); }

    Owned<TQXIniFile> ini_file_;
    std::optional<Sections> sections_;
    mutable bool use_root_key_ = true;
};

}  // namespace qx

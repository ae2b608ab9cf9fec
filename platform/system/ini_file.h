#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/exception.h"

namespace qx {

class TStrings;

QX_DEFINE_EXCEPTION(EIniFileException, Exception);

/// A file of `[section]` and `name=value` lines. Names are matched without regard to letter case or the blanks around
/// them; values are kept byte for byte, in double quotes where their ends need it.
///
/// Every call sees the file as it is then; one that cannot be read counts as empty. A change is made under a lock and
/// in one step, leaves all other lines as they are, and throws EIniFileException when it fails.
class TIniFile : public TObject {
    QX_CLASS(TIniFile, TObject);

public:
    const std::string& GetFileName() const { return file_name_; }

    std::string ReadString(std::string_view section, std::string_view name, std::string_view defaultValue) const;
    /// Fails too for texts that would not stay one entry: those with line breaks, and names that hold "=" or begin
    /// with "[" or ";".
    void WriteString(std::string_view section, std::string_view name, std::string_view value);
    void DeleteKey(std::string_view section, std::string_view name);
    void EraseSection(std::string_view section);

    /// These replace the contents of `strings` by the names of a section's entries, or of the sections.
    virtual void ReadSection(const std::string& section, TStrings& strings);
    virtual void ReadSections(TStrings& strings);

protected:
    void Create(const std::string& fileName) { file_name_ = fileName; }
    void SetFileName(const std::string& value) { file_name_ = value; }

    /// In the order of the file.
    std::vector<std::string> EntryNames(std::string_view section) const;
    std::vector<std::string> SectionNames() const;

private:
    std::string file_name_;
};

}  // namespace qx

#include "platform/system/ini_file.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "platform/rtl/file_stream.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/text/format.h"
#include "platform/rtl/text/text.h"
#include "platform/system/locked_file.h"

namespace qx {
namespace {

constexpr ResourceString kWriteError = "Unable to write to %s: %s";
constexpr ResourceString kNotAnEntry = "\"%s\" cannot be an entry of an ini file";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsQuoted(std::string_view text) {
    return text.size() >= 2 && text.front() == text.back() && (text.front() == '"' || text.front() == '\'');
}

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

struct Line {
    enum class Kind { Other, Heading, Entry };

    explicit Line(std::string_view line) : text(line) {
        const std::string content = Trim(line.starts_with(kByteOrderMark) ? line.substr(kByteOrderMark.size()) : line);
        if (content.starts_with('[') && content.find(']') != std::string::npos) {
            kind = Kind::Heading;
            name = Trim(content.substr(1, content.rfind(']') - 1));
        } else if (!content.starts_with(';') && content.find('=') != std::string::npos) {
            kind = Kind::Entry;
            name = Trim(content.substr(0, content.find('=')));
        }
    }

    bool IsHeading() const { return kind == Kind::Heading; }
    bool IsEntry() const { return kind == Kind::Entry; }

    std::string Value() const {
        const std::string value = Trim(std::string_view(text).substr(text.find('=') + 1));
        return IsQuoted(value) ? value.substr(1, value.size() - 2) : value;
    }

    std::string text;  // With its line break.
    Kind kind = Kind::Other;
    std::string name;
};

/// The lines of an ini file. Sections of one name count as one.
class IniText {
public:
    explicit IniText(std::string_view text) {
        while (!text.empty()) {
            const std::size_t length = std::min(text.find('\n'), text.size() - 1) + 1;
            lines_.emplace_back(text.substr(0, length));
            text.remove_prefix(length);
        }
        if (!lines_.empty() && lines_[0].text.ends_with('\n') && !lines_[0].text.ends_with("\r\n")) line_break_ = "\n";
    }

    std::string Text() const {
        std::string text;
        for (const Line& line : lines_) text += line.text;
        return text;
    }

    std::vector<std::string> SectionNames() const {
        std::vector<std::string> names;
        for (const Line& line : lines_) {
            if (line.IsHeading()) names.push_back(line.name);
        }
        return names;
    }

    std::vector<std::string> EntryNames(std::string_view section) const {
        std::vector<std::string> names;
        for (const std::size_t index : LinesOf(section)) {
            if (lines_[index].IsEntry()) names.push_back(lines_[index].name);
        }
        return names;
    }

    std::optional<std::string> Get(std::string_view section, std::string_view name) const {
        const auto index = Find(section, name);
        return index ? std::optional(lines_[*index].Value()) : std::nullopt;
    }

    void Set(std::string_view section, std::string_view name, std::string_view value) {
        const std::string quote = IsQuoted(value) || Trim(value) != value ? "\"" : "";
        const std::string rest = "=" + quote + std::string(value) + quote + line_break_;
        if (const auto index = Find(section, name)) {
            lines_[*index] = Line(lines_[*index].name + rest);
            return;
        }
        if (LinesOf(section).empty()) Insert(lines_.size(), "[" + Trim(section) + "]" + line_break_);
        std::vector<std::size_t> own = LinesOf(section);
        while (lines_[own.back()].kind == Line::Kind::Other) own.pop_back();
        Insert(own.back() + 1, Trim(name) + rest);
    }

    void Delete(std::string_view section, std::string_view name) {
        while (const auto index = Find(section, name)) lines_.erase(lines_.begin() + *index);
    }

    void EraseSection(std::string_view section) {
        for (const std::size_t index : LinesOf(section)) {
            if (lines_[index].kind != Line::Kind::Other) lines_[index] = Line("");
        }
    }

private:
    /// The positions of a section's heading and of the lines under it.
    std::vector<std::size_t> LinesOf(std::string_view section) const {
        const std::string name = Trim(section);
        std::vector<std::size_t> indexes;
        bool inside = false;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            if (lines_[i].IsHeading()) inside = AnsiSameText(lines_[i].name, name);
            if (inside) indexes.push_back(i);
        }
        return indexes;
    }

    std::optional<std::size_t> Find(std::string_view section, std::string_view name) const {
        const std::string trimmed = Trim(name);
        for (const std::size_t index : LinesOf(section)) {
            if (lines_[index].IsEntry() && AnsiSameText(lines_[index].name, trimmed)) return index;
        }
        return std::nullopt;
    }

    void Insert(std::size_t index, const std::string& text) {
        if (index > 0 && !lines_[index - 1].text.ends_with('\n')) lines_[index - 1].text += line_break_;
        lines_.emplace(lines_.begin() + index, text);
    }

    std::vector<Line> lines_;
    std::string line_break_ = sLineBreak;
};

IniText Load(const std::string& fileName) {
    try {
        return IniText(ReadFileBytes(fileName));
    } catch (const EStreamError&) {
        return IniText("");
    }
}

void Update(const std::string& fileName, const std::function<void(IniText&)>& change) {
    try {
        LockedFile file(fileName, {.Wait = true, .Create = true});
        const std::string before = file.Read();
        IniText ini(before);
        change(ini);
        if (const std::string after = ini.Text(); after != before) file.Replace(after);
    } catch (const EStreamError& error) {
        throw EIniFileException(Format(kWriteError, fileName, error.Message));
    }
}

}  // namespace

std::string TIniFile::ReadString(std::string_view section, std::string_view name, std::string_view defaultValue) const {
    return Load(file_name_).Get(section, name).value_or(std::string(defaultValue));
}

void TIniFile::WriteString(std::string_view section, std::string_view name, std::string_view value) {
    const std::string trimmed = Trim(name);
    const Line probe(trimmed + "=]");
    if (HasLineBreak(section) || HasLineBreak(name) || HasLineBreak(value) || !probe.IsEntry() ||
        probe.name != trimmed) {
        throw EIniFileException(Format(kWriteError, file_name_, Format(kNotAnEntry, name)));
    }
    Update(file_name_, [&](IniText& ini) { ini.Set(section, name, value); });
}

void TIniFile::DeleteKey(std::string_view section, std::string_view name) {
    if (Load(file_name_).Get(section, name)) Update(file_name_, [&](IniText& ini) { ini.Delete(section, name); });
}

void TIniFile::EraseSection(std::string_view section) {
    if (!SectionNames().empty()) Update(file_name_, [&](IniText& ini) { ini.EraseSection(section); });
}

void TIniFile::ReadSection(const std::string& section, TStrings& strings) { strings.SetLines(EntryNames(section)); }

void TIniFile::ReadSections(TStrings& strings) { strings.SetLines(SectionNames()); }

std::vector<std::string> TIniFile::EntryNames(std::string_view section) const {
    return Load(file_name_).EntryNames(section);
}

std::vector<std::string> TIniFile::SectionNames() const { return Load(file_name_).SectionNames(); }

}  // namespace qx

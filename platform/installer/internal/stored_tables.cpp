#include "platform/installer/internal/stored_tables.h"

#include <gsf/gsf-input.h>
#include <gsf/gsf-msole-utils.h>
#include <gsf/gsf-utils.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "platform/installer/internal/database.h"
#include "platform/rtl/text/format.h"
#include "platform/rtl/text/unicode.h"

namespace qx::installer {

namespace {

constexpr ResourceString RStrDamagedFmt = "%s is damaged: %s";
constexpr ResourceString RStrUnreadableFmt = "the stream of the table %s cannot be read";
constexpr ResourceString RStrPoolCut = "its string pool is cut short";
constexpr ResourceString RStrPoolLengthFmt = "its string pool counts %u bytes of texts, where there are %u";
constexpr ResourceString RStrPartRowsFmt = "the table %s does not hold whole rows";
constexpr ResourceString RStrMissingTextFmt = "row %d of the table %s names text %u, which the string pool lacks";
constexpr ResourceString RStrNoTableNameFmt = "row %d of the table _Tables names no table";
constexpr ResourceString RStrColumnNumbersFmt = "the columns of the table %s are not numbered 1 to %d";
constexpr ResourceString RStrColumnRowFmt = "row %d of the table _Columns lacks a value";
constexpr ResourceString RStrPartNameFmt = "the name of part %d of it is too long";
constexpr ResourceString RStrUnlistedFmt = "the table %s is stored, but the table _Tables does not name it";

// A column's type, as the catalogue stores it.
constexpr unsigned kValid = 0x0100;
constexpr unsigned kString = 0x0800;
constexpr unsigned kNullable = 0x1000;
constexpr unsigned kSizeMask = 0x00FF;
/// Numbers are stored with this added, so that their order is the order of their bytes.
constexpr unsigned kNumberBias = 0x8000;
/// The most characters that libmsi gives the name of a table's stream after its mark.
constexpr std::size_t kLongestStreamName = 29;
/// The size of the buffer into which libmsi decodes the name of a table's stream, with its terminating NUL.
constexpr std::size_t kDecodedNameSize = 0x40;
/// The size of the buffer into which it decodes the name of another stream.
constexpr std::size_t kDecodedStreamNameSize = 62;

[[noreturn]] void Damaged(const std::string& fileName, const std::string& what) {
    throw EInstallerError(MSI_ERROR_OPEN_FAILED, Format(RStrDamagedFmt, fileName, what));
}

/// Little-endian, of 2 to 4 bytes.
unsigned ReadNumber(std::string_view bytes, std::size_t at, unsigned width) {
    unsigned value = 0;
    for (unsigned byte = 0; byte < width; ++byte)
        value |= static_cast<unsigned>(static_cast<unsigned char>(bytes[at + byte])) << 8 * byte;
    return value;
}

// A table is stored under its name with a mark in front, and pairs of the characters 0-9, A-Z, a-z, "." and "_" each
// packed into one character, or one of them alone into another.
constexpr std::string_view kPacked = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz._";
constexpr char32_t kTableMark = 0x4840, kPairs = 0x3800, kSingles = 0x4800;

/// Empty when the name does not fit. Other bytes are kept as they are, and each counts as a character.
std::string StreamName(std::string_view table) {
    std::string name;
    std::size_t characters = 0;
    AppendCodePoint(name, kTableMark);
    for (std::size_t at = 0; at < table.size(); ++characters) {
        const std::size_t first = kPacked.find(table[at]);
        const std::size_t second =
            first != kPacked.npos && at + 1 < table.size() ? kPacked.find(table[at + 1]) : kPacked.npos;
        if (first == kPacked.npos) {
            name += table[at++];
        } else if (second == kPacked.npos) {
            AppendCodePoint(name, kSingles + first);
            ++at;
        } else {
            AppendCodePoint(name, kPairs + first + (second << 6));
            at += 2;
        }
    }
    return characters <= kLongestStreamName ? name : std::string();
}

/// A stream's name as libmsi decodes it, after the mark of a table's stream if it has one.
std::string DecodedName(std::string_view stream, std::size_t at) {
    std::string table;
    while (at < stream.size()) {
        const std::size_t start = at;
        const char32_t code = NextCodePoint(stream, at);
        if (code >= kPairs && code < kSingles) {
            table += kPacked[(code - kPairs) & 0x3F];
            table += kPacked[(code - kPairs) >> 6];
        } else if (code >= kSingles && code < kTableMark) {
            table += kPacked[code - kSingles];
        } else {
            table.append(stream.substr(start, at - start));
        }
    }
    return table;
}

/// The name of the table that a stream holds; nothing for another stream.
std::optional<std::string> TableOfStream(std::string_view stream) {
    std::size_t at = 0;
    if (stream.empty() || NextCodePoint(stream, at) != kTableMark) return std::nullopt;
    return DecodedName(stream, at);
}

/// The texts of the database, by number, as libmsi reads them from the pool of their lengths and the data.
class StringPool {
public:
    StringPool(std::string_view pool, std::string_view data, const std::string& fileName) {
        const auto word = [pool](std::size_t index) { return ReadNumber(pool, 2 * index, 2); };
        if (pool.size() % 4 != 0) Damaged(fileName, RStrPoolCut);
        const std::size_t count = pool.size() / 4;
        reference_width_ = count > 1 && (word(1) & 0x8000) ? 3 : 2;
        const unsigned codePage = count > 1 ? word(0) | (word(1) & 0x7FFF) << 16 : 0;
        texts_.assign(std::max<std::size_t>(count, 1), {});

        converter_ = gsf_msole_iconv_open_for_import(codePage != 0 ? static_cast<int>(codePage)
                                                                   : gsf_msole_iconv_win_codepage());
        std::size_t offset = 0;
        for (std::size_t entry = 1, id = 1; entry < count; ++id) {
            const unsigned references = word(2 * entry + 1);
            std::size_t length = word(2 * entry);
            if (length == 0 && references == 0) {
                ++entry;
                continue;
            }
            // A text of 64 KiB or more takes two entries, the first of them with no length.
            if (length == 0) {
                if (entry + 1 >= count) Damaged(fileName, RStrPoolCut);
                length = word(2 * entry + 2) | static_cast<std::size_t>(word(2 * entry + 3)) << 16;
                if (length < 0x10000) Damaged(fileName, Format(RStrPoolLengthFmt, offset + length, data.size()));
                entry += 2;
            } else {
                entry += 1;
            }
            if (offset + length > data.size())
                Damaged(fileName, Format(RStrPoolLengthFmt, offset + length, data.size()));
            const std::string_view text = data.substr(offset, length);
            offset += length;
            // libmsi leaves out a text that nothing refers to, that starts with a NUL or that its code page lacks.
            if (references == 0 || text[0] == '\0' || !Converted(text)) continue;
            texts_[id] = text;
        }
        if (offset != data.size()) Damaged(fileName, Format(RStrPoolLengthFmt, offset, data.size()));
    }

    StringPool(const StringPool&) = delete;
    StringPool& operator=(const StringPool&) = delete;
    ~StringPool() {
        if (converter_ != kNoConverter) gsf_iconv_close(converter_);
    }

    /// 2 or 3.
    unsigned ReferenceWidth() const { return reference_width_; }
    /// 0 is the empty text.
    bool Holds(unsigned id) const { return id == 0 || (id < texts_.size() && texts_[id].size() != 0); }
    /// In UTF-8, as libmsi holds it.
    std::string Text(unsigned id) const {
        std::string text;
        if (Holds(id)) Converted(texts_[id], &text);
        return text;
    }
    /// The number under which libmsi finds each of these texts: of several numbers that hold it, the first.
    std::map<std::string_view, unsigned> FirstIds(const std::set<std::string_view>& texts) const {
        std::set<std::size_t> sizes;
        for (const std::string_view text : texts) sizes.insert(text.size());
        std::map<std::string_view, unsigned> ids;
        for (unsigned id = 1; id < texts_.size() && ids.size() < texts.size(); ++id) {
            if (sizes.contains(texts_[id].size()) && texts.contains(texts_[id])) ids.try_emplace(texts_[id], id);
        }
        return ids;
    }
    /// As the file holds it.
    std::string_view Stored(unsigned id) const { return Holds(id) ? texts_[id] : std::string_view(); }

private:
    static inline const GIConv kNoConverter = reinterpret_cast<GIConv>(-1);

    /// Plain ASCII is taken as it is.
    bool Converted(std::string_view text, std::string* converted = nullptr) const {
        if (std::ranges::all_of(text, [](char c) { return static_cast<signed char>(c) >= 0; })) {
            if (converted) converted->assign(text);
            return true;
        }
        if (converter_ == kNoConverter) return false;
        GError* error = nullptr;
        char* result = g_convert_with_iconv(text.data(), std::ssize(text), converter_, nullptr, nullptr, &error);
        if (converted && result) converted->assign(result);
        g_free(result);
        const bool succeeded = error == nullptr;
        g_clear_error(&error);
        return succeeded;
    }

    GIConv converter_ = kNoConverter;
    unsigned reference_width_ = 2;
    std::vector<std::string_view> texts_;  // Empty where there is none.
};

/// The rows of a table stored column after column, each cell of its column's width.
class StoredTable {
public:
    StoredTable(std::string name, std::string bytes, std::vector<unsigned> types, const StringPool& strings,
                const std::string& fileName)
        : name_(std::move(name)), bytes_(std::move(bytes)), types_(std::move(types)) {
        std::size_t rowSize = 0;
        for (const unsigned type : types_) {
            offsets_.push_back(rowSize);
            widths_.push_back(Width(type, strings.ReferenceWidth()));
            rowSize += widths_.back();
        }
        if (rowSize == 0 || bytes_.size() % rowSize != 0) Damaged(fileName, Format(RStrPartRowsFmt, name_));
        rows_ = bytes_.size() / rowSize;
    }

    std::size_t Rows() const { return rows_; }
    unsigned Cell(std::size_t row, std::size_t column) const {
        return ReadNumber(bytes_, offsets_[column] * rows_ + row * widths_[column], widths_[column]);
    }

    /// Every cell of a column of texts is empty or a text of the pool.
    void CheckTexts(const StringPool& strings, const std::string& fileName) const {
        for (std::size_t column = 0; column < types_.size(); ++column) {
            if (!(types_[column] & kString) || IsStream(types_[column])) continue;
            for (std::size_t row = 0; row < rows_; ++row) {
                if (const unsigned id = Cell(row, column); !strings.Holds(id))
                    Damaged(fileName, Format(RStrMissingTextFmt, static_cast<int>(row + 1), name_, id));
            }
        }
    }

private:
    static bool IsStream(unsigned type) { return (type & ~kNullable) == (kString | kValid); }
    static std::size_t Width(unsigned type, unsigned referenceWidth) {
        if (IsStream(type)) return 2;
        if (type & kString) return referenceWidth;
        return (type & kSizeMask) <= 2 ? 2 : 4;
    }

    std::string name_;
    std::string bytes_;
    std::vector<unsigned> types_;
    std::vector<std::size_t> offsets_;
    std::vector<std::size_t> widths_;
    std::size_t rows_ = 0;
};

/// Empty when the file has no such stream, which libmsi takes for an empty table.
std::string ReadStream(GsfInfile* root, const std::string& table, const std::string& fileName) {
    const GObjectPtr<GsfInput> stream(gsf_infile_child_by_name(root, StreamName(table).c_str()));
    if (!stream) return {};
    std::string bytes(static_cast<std::size_t>(gsf_input_size(stream.get())), '\0');
    if (!bytes.empty() && !gsf_input_read(stream.get(), bytes.size(), reinterpret_cast<guint8*>(bytes.data())))
        Damaged(fileName, Format(RStrUnreadableFmt, table));
    return bytes;
}

}  // namespace

void CheckStoredTables(GsfInfile* root, const std::string& fileName, bool forWriting) {
    const std::string pool = ReadStream(root, "_StringPool", fileName);
    const std::string data = ReadStream(root, "_StringData", fileName);
    const StringPool strings(pool, data, fileName);
    const auto stored = [&](const std::string& name, std::vector<unsigned> types) {
        StoredTable table(name, ReadStream(root, name, fileName), std::move(types), strings, fileName);
        table.CheckTexts(strings, fileName);
        return table;
    };
    const unsigned name = kValid | kString | 64, number = kValid | 2;
    const StoredTable tables = stored("_Tables", {name});
    const StoredTable columns = stored("_Columns", {name, number, name, number});

    // The types of the columns of each table, by their numbers from 1, and how many rows name each table.
    std::map<unsigned, std::map<unsigned, unsigned>> tableColumns;
    std::map<unsigned, std::size_t> columnRows;
    for (std::size_t row = 0; row < columns.Rows(); ++row) {
        for (std::size_t cell = 0; cell < 4; ++cell) {
            if (columns.Cell(row, cell) == 0) Damaged(fileName, Format(RStrColumnRowFmt, static_cast<int>(row + 1)));
        }
        const unsigned column = (columns.Cell(row, 1) - kNumberBias) & 0xFFFF;
        tableColumns[columns.Cell(row, 0)][column] = (columns.Cell(row, 3) - kNumberBias) & 0xFFFF;
        ++columnRows[columns.Cell(row, 0)];
    }
    std::set<std::string_view> names;
    for (std::size_t row = 0; row < tables.Rows(); ++row) names.insert(strings.Stored(tables.Cell(row, 0)));
    const std::map<std::string_view, unsigned> ids = strings.FirstIds(names);
    std::set<std::string> listed = {"_StringPool", "_StringData", "_Tables", "_Columns"};
    for (std::size_t row = 0; row < tables.Rows(); ++row) {
        const std::string_view text = strings.Stored(tables.Cell(row, 0));
        const unsigned id = text.empty() ? 0 : ids.at(text);
        const std::string table = strings.Text(id);
        listed.insert(table);
        if (table.empty()) Damaged(fileName, Format(RStrNoTableNameFmt, static_cast<int>(row + 1)));
        if (table == "_Tables" || table == "_Columns" || table == "_Streams" || table == "_Storages") continue;
        const std::map<unsigned, unsigned>& found = tableColumns[id];
        std::vector<unsigned> types;
        for (const auto& [number, type] : found) {
            if (number != types.size() + 1 || found.size() != columnRows[id])
                Damaged(fileName, Format(RStrColumnNumbersFmt, table, static_cast<int>(columnRows[id])));
            types.push_back(type);
        }
        if (types.empty()) Damaged(fileName, Format(RStrColumnNumbersFmt, table, 0));
        // libmsi finds no stream for a name too long to name one, and reads the table as empty.
        if (!StreamName(table).empty()) stored(table, std::move(types));
    }
    for (int part = 0; part < gsf_infile_num_children(root); ++part) {
        const GObjectPtr<GsfInput> child(gsf_infile_child_by_index(root, part));
        if (!child || (GSF_IS_INFILE(child.get()) && gsf_infile_num_children(GSF_INFILE(child.get())) >= 0)) continue;
        const char* const stored = gsf_input_name(child.get());
        const std::string_view name = stored ? stored : "";
        const std::optional<std::string> table = TableOfStream(name);
        // libmsi decodes the names of the other streams into a smaller buffer when it lists them. The longest name
        // that it writes itself, of 31 packed pairs, fills that buffer but for its NUL, and is let pass.
        if (!table) {
            if (DecodedName(name, 0).size() > kDecodedStreamNameSize)
                Damaged(fileName, Format(RStrPartNameFmt, part + 1));
            continue;
        }
        // It decodes the name of each table that the file stores into a buffer of this size as it opens it.
        if (table->size() >= kDecodedNameSize) Damaged(fileName, Format(RStrPartNameFmt, part + 1));
        // It keeps every one of those tables, and cannot write one back that the catalogue lacks.
        if (forWriting && !listed.contains(*table)) Damaged(fileName, Format(RStrUnlistedFmt, *table));
    }
}

}  // namespace qx::installer

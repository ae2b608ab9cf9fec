/*
 * Reads and rewrites connection strings by cutting them into a fresh list of Name=Value lines,
 * which the string list then searches by name. Nothing is kept between calls, so each function
 * parses its input again. PairLength decides where a pair ends, and reading, setting and comparing
 * all depend on it.
 */
#include "recordset/sql/connection_string.h"

#include <algorithm>

#include "foundation/text/string_utils.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/text/text.h"
#include "recordset/sql/literals.h"

namespace qx {

namespace {

/// The length of the first pair, without the semicolon that ends it.
std::size_t PairLength(std::string_view rest) {
    // Only a brace directly behind the first "=" shelters semicolons. In "PWD={a;b}}c};DSN=x" the
    // search passes the doubled brace, stops at the single one and gives length 12. A brace that
    // is never closed makes the whole rest one pair.
    std::size_t at = rest.find_first_of("=;");
    if (at != rest.npos && rest.substr(at).starts_with("={")) {
        at = rest.find('}', at);
        while (at != rest.npos && rest.substr(at).starts_with("}}")) at = rest.find('}', at + 2);
    }
    return std::min(rest.find(';', at), rest.size());
}

Owned<TStringList> Pairs(std::string_view rest) {
    auto pairs = New<TStringList>();
    while (!rest.empty()) {
        const std::size_t length = PairLength(rest);
        if (const std::string pair = QXStrip(rest.substr(0, length)); !pair.empty()) pairs->Add(pair);
        rest.remove_prefix(std::min(length + 1, rest.size()));
    }
    return pairs;
}

// Tests one direction only: names that just `pairs` has go unnoticed, so an exact comparison calls
// it both ways.
bool HasValuesOf(const TStrings& pairs, const TStrings& other) {
    for (int index = 0; index < other.GetCount(); ++index) {
        const std::string name = other.GetName(index);
        if (!AnsiSameText(pairs.GetValue(name), other.GetValue(name))) return false;
    }
    return true;
}

}  // namespace

std::string GetConnectionStringValue(std::string_view connStr, std::string_view name) {
    return Pairs(connStr)->GetValue(name);
}

std::string SetConnectionStringValue(std::string_view connStr, const std::string& name, const std::string& value) {
    // The value is taken raw: "a}b" is written as "{a}}b}", and one that already has braces gets
    // another pair around it.
    const bool plain = value.find_first_of(";{}") == value.npos && QXStrip(value) == value;
    const auto pairs = Pairs(connStr);
    pairs->SetValue(name, plain ? value : '{' + DuplicateQuotes(value, '}') + '}');
    return Join(pairs->GetLines(), ";");
}

std::string ExtractDSNFromConnectionString(std::string_view connStr) {
    const auto pairs = Pairs(connStr);
    for (const char* name : {"DSN", "FILEDSN"}) {
        if (!pairs->GetValue(name).empty()) return pairs->GetValue(name);
    }
    const std::string path = pairs->GetValue("DBQ");
    // Without a separator the search gives npos, and npos + 1 is 0, so the whole path is kept.
    return path.substr(path.find_last_of("/\\") + 1);
}

std::string ReplaceDSNInConnectionString(std::string_view connStr, const std::string& dsn) {
    return SetConnectionStringValue(connStr, "DSN", dsn);
}

std::string ExtractDSNFromDisplayName(std::string_view displayName) {
    const std::string_view name = displayName.substr(0, displayName.find('['));
    return QXStrip(name.substr(name.find(':') + 1), " \t\n\r\"");
}

bool QXCompareConnectionStrings(std::string_view a, std::string_view b, TConnectionStrCompareKind kind) {
    const auto first = Pairs(a);
    const auto second = Pairs(b);
    if (kind != cnpLazyMatch)
        return kind == cnpExactMatch && HasValuesOf(*first, *second) && HasValuesOf(*second, *first);
    // A name that both sides lack is passed over, and one equal name is enough even if the other
    // differs. "DSN=a" and "FILEDSN=a" do not match, since each name is compared only with itself.
    bool anyNamed = false;
    for (const char* name : {"DSN", "FILEDSN"}) {
        if (first->GetValue(name).empty() && second->GetValue(name).empty()) continue;
        if (AnsiSameText(first->GetValue(name), second->GetValue(name))) return true;
        anyNamed = true;
    }
    return !anyNamed;
}

}  // namespace qx

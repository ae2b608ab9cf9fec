#include "tools/designer/host/form_text.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "platform/rtl/forms/internal/form_syntax.h"
#include "platform/rtl/text/text.h"

namespace qx::designer {

namespace {

/// A property or a component of an object, as it goes into the file.
struct Piece {
    std::string key;
    std::string text;
};

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size() - 1) + 1;
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end);
    }
    return lines;
}

/// Each line of the printed text, indented by `depth` levels more.
std::string Indented(std::string_view text, int depth) {
    std::string indented;
    for (const std::string_view line : SplitLines(text)) indented.append(2 * depth, ' ').append(line);
    return indented;
}

std::string Key(const FormProperty& property) { return LowerCase(Join(property.path, ".")); }
std::string Key(const FormObject& object) { return LowerCase(object.name); }

/// The property's lines, as the printer writes them in an object of that depth.
std::string Printed(const FormProperty& property, int depth) {
    const std::string object = PrintForm({.name = "X", .class_name = "X", .properties = {property}});
    const std::size_t first = object.find('\n') + 1;
    return Indented(std::string_view(object).substr(first, object.rfind("end\n") - first), depth);
}

std::map<std::string, std::string> PrintedValues(const FormObject& object) {
    std::map<std::string, std::string> values;
    for (const FormProperty& property : object.properties) values[Key(property)] = Printed(property, 0);
    return values;
}

std::optional<std::string> Lookup(const std::map<std::string, std::string>& values, const std::string& key) {
    const auto found = values.find(key);
    return found == values.end() ? std::nullopt : std::optional(found->second);
}

template <class Item>
const Item* Find(const std::vector<Item>& items, const std::string& key) {
    const auto found = std::ranges::find(items, key, [](const Item& item) { return Key(item); });
    return found == items.end() ? nullptr : &*found;
}

/// Puts a new piece behind the last piece whose key comes before it in `order`, or first.
template <class Item>
void Insert(std::vector<Piece>& pieces, const std::vector<Item>& order, std::size_t at, Piece piece) {
    auto place = pieces.begin();
    for (std::size_t before = at; before-- > 0;) {
        const auto found = std::ranges::find(pieces, Key(order[before]), &Piece::key);
        if (found != pieces.end()) {
            place = found + 1;
            break;
        }
    }
    pieces.insert(place, std::move(piece));
}

class Merger {
public:
    explicit Merger(std::string_view original) : lines_(SplitLines(original)) {}

    std::size_t LineCount() const { return lines_.size(); }

    /// The text of an object of the file whose lines end at `last`, after the changes between `before` and `after`.
    /// With a `last` below 0 the object is printed anew.
    std::string Object(const FormObject& file, const FormObject* before, const FormObject* after, int depth,
                       int last) const {
        if (!before) return Unchanged(file, depth, last);  // The form did not take it in: it stays as it is.
        if (!after) return {};
        if (PrintForm(*before) == PrintForm(*after)) return Unchanged(file, depth, last);

        const Layout layout = LayoutOf(file, last);
        std::string text = layout.keep_lines ? Lines(file.line, layout.LastOfHeader()) : Indented(Header(file), depth);
        for (const Piece& piece : Properties(file, *before, *after, layout, depth)) text += piece.text;
        for (const Piece& piece : Children(file, *before, *after, layout, depth)) text += piece.text;
        return text + (layout.keep_lines ? Lines(file.end_line, last) : Indented("end\n", depth));
    }

private:
    /// Where the items of an object stand in the file: each property and then each component begins at its start,
    /// and runs up to the next one, or up to the object's "end".
    struct Layout {
        bool keep_lines = false;
        std::vector<int> starts;
        int end = 0;

        int LastOfHeader() const { return (starts.empty() ? end : starts.front()) - 1; }
        int LastOf(std::size_t item) const { return item + 1 < starts.size() ? starts[item + 1] - 1 : end - 1; }
    };

    static Layout LayoutOf(const FormObject& object, int last) {
        return {.keep_lines = HasOwnLines(object, last), .starts = ItemStarts(object), .end = object.end_line};
    }

    /// The object's properties: those that did not change as the file has them, the changed ones as they are now.
    std::vector<Piece> Properties(const FormObject& file, const FormObject& before, const FormObject& after,
                                  const Layout& layout, int depth) const {
        const auto was = PrintedValues(before);
        const auto now = PrintedValues(after);
        const auto changed = [&](const std::string& key) { return Lookup(was, key) != Lookup(now, key); };
        std::vector<Piece> pieces;
        std::vector<std::string> replaced;
        for (std::size_t i = 0; i < file.properties.size(); ++i) {
            const FormProperty& property = file.properties[i];
            const std::string key = Key(property);
            if (!changed(key)) {
                pieces.push_back(
                    {key, layout.keep_lines ? Lines(layout.starts[i], layout.LastOf(i)) : Printed(property, depth)});
            } else if (const FormProperty* current = Find(after.properties, key);
                       current && std::ranges::find(replaced, key) == replaced.end()) {
                pieces.push_back({key, Printed(*current, depth)});
                replaced.push_back(key);
            }
        }
        for (std::size_t i = 0; i < after.properties.size(); ++i) {
            const FormProperty& property = after.properties[i];
            if (changed(Key(property)) && !Find(file.properties, Key(property)))
                Insert(pieces, after.properties, i, {Key(property), Printed(property, depth)});
        }
        return pieces;
    }

    /// The object's components, each merged on its own, and the new ones printed.
    std::vector<Piece> Children(const FormObject& file, const FormObject& before, const FormObject& after,
                                const Layout& layout, int depth) const {
        std::vector<Piece> pieces;
        for (std::size_t i = 0; i < file.children.size(); ++i) {
            const FormObject& child = file.children[i];
            const FormObject* old = child.name.empty() ? nullptr : Find(before.children, Key(child));
            const int last = layout.keep_lines ? layout.LastOf(file.properties.size() + i) : -1;
            std::string text = Object(child, old, Find(after.children, Key(child)), depth + 1, last);
            if (!text.empty()) pieces.push_back({Key(child), std::move(text)});
        }
        for (std::size_t i = 0; i < after.children.size(); ++i) {
            const FormObject& child = after.children[i];
            const FormObject* old = Find(before.children, Key(child));
            if (Find(file.children, Key(child)) || (old && PrintForm(*old) == PrintForm(child))) continue;
            Insert(pieces, after.children, i, {Key(child), Indented(PrintForm(child), depth + 1)});
        }
        return pieces;
    }

    static std::string Header(const FormObject& object) {
        return "object " + (object.name.empty() ? "" : object.name + ": ") + object.class_name + "\n";
    }

    /// Where each property and then each component begins.
    static std::vector<int> ItemStarts(const FormObject& object) {
        std::vector<int> starts;
        for (const FormProperty& property : object.properties) starts.push_back(property.line);
        for (const FormObject& child : object.children) starts.push_back(child.line);
        return starts;
    }

    /// Whether the header, each property, each component and the end have lines of their own, the properties first,
    /// so that each can be kept or replaced by its lines.
    static bool HasOwnLines(const FormObject& object, int last) {
        int previous = object.line;
        const auto follows = [&](int line, int end) {
            const bool fits = line > previous;
            previous = end;
            return fits;
        };
        for (const FormProperty& property : object.properties) {
            if (!follows(property.line, property.end_line)) return false;
        }
        for (const FormObject& child : object.children) {
            if (!follows(child.line, child.end_line)) return false;
        }
        return follows(object.end_line, object.end_line) && object.end_line <= last;
    }

    std::string Unchanged(const FormObject& object, int depth, int last) const {
        if (last < 0) return Indented(PrintForm(object), depth);
        return Lines(object.line, last);
    }

    /// Lines `first` to `last` of the file, counted from 1.
    std::string Lines(int first, int last) const {
        std::string text;
        for (int line = first; line <= last && line <= std::ssize(lines_); ++line) text += lines_[line - 1];
        return text;
    }

    std::vector<std::string_view> lines_;
};

}  // namespace

std::string FormClassName(std::string_view text) { return ParseForm(text).class_name; }

std::string ApplyFormChanges(std::string_view original, std::string_view before, std::string_view after) {
    if (before == after) return std::string(original);
    const FormObject file = ParseForm(original);
    const FormObject was = ParseForm(before);
    const FormObject now = ParseForm(after);
    const Merger merger(original);
    return merger.Object(file, &was, &now, 0, static_cast<int>(merger.LineCount()));
}

}  // namespace qx::designer

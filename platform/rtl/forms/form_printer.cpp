/*
 * Writes a FormObject tree as text that the form parser reads back. Run walks the tree by
 * recursion and gathers the output in text_, so a Printer serves one form. Line begins a new line
 * instead of ending one, which lets a value be added behind the "Name = " that Properties wrote.
 */
#include <cmath>

#include "platform/rtl/forms/internal/form_syntax.h"
#include "platform/rtl/text/numbers.h"
#include "platform/rtl/text/text.h"
#include "platform/rtl/text/unicode.h"

namespace qx {

namespace {

constexpr std::size_t kBytesPerLine = 32;

std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    for (std::size_t offset = 0; offset < text.size();) {
        const char32_t code = NextCodePoint(text, offset);
        if (const std::size_t at = std::u32string_view(U"\r\n\t\\\"").find(code); at != std::string_view::npos) {
            quoted += {'\\', "rnt\\\""[at]};
        } else if (code < ' ' || code == 0x7F || code >= kRawByteBase) {
            // A byte that is not valid UTF-8 arrives as a code from kRawByteBase up, with the byte
            // in its low eight bits. The control code 7 gives \x07.
            quoted += "\\x" + IntToHex(code & 0xFF, 2);
        } else {
            AppendCodePoint(quoted, code);
        }
    }
    return quoted + '"';
}

/// Never reads as an integer or a name.
std::string FloatText(double value) {
    const std::string text = FloatToExactStr(value);
    // Infinity would start with a letter, which the parser takes for a name; the plus makes it a
    // number.
    if (!std::isfinite(value)) return std::signbit(value) ? text : "+" + text;
    // Turns 3 into 3.0, since without a point or exponent it would come back as an integer.
    return text.find_first_of(".e") == text.npos ? text + ".0" : text;
}

class Printer {
public:
    std::string Run(const FormObject& root) {
        Object(root, 0);
        // Line puts a line break before the first line too, so that one is dropped here.
        return text_.substr(1) + '\n';
    }

private:
    void Object(const FormObject& object, int depth) {
        Line(depth, "object " + (object.name.empty() ? "" : object.name + ": ") + object.class_name);
        Properties(object.properties, depth + 1);
        for (const FormObject& child : object.children) Object(child, depth + 1);
        Line(depth, "end");
    }

    void Properties(const std::vector<FormProperty>& properties, int depth) {
        for (const FormProperty& property : properties) {
            Line(depth, Join(property.path, ".") + " = ");
            // One level deeper, for values that go on over further lines.
            Value(property.value, depth + 1);
        }
    }

    void Value(const FormValue& value, int depth) {
        switch (value.kind) {
            case FormValue::Kind::Literal: Literal(value.literal, depth); break;
            case FormValue::Kind::Name: text_ += Join(value.names, "."); break;
            case FormValue::Kind::Set: text_ += '[' + Join(value.names, ", ") + ']'; break;
            case FormValue::Kind::Collection:
                text_ += '<';
                for (const auto& item : value.items) {
                    Line(depth, "item");
                    Properties(item, depth + 1);
                    Line(depth, "end");
                }
                text_ += '>';
                break;
        }
    }

    void Literal(const Variant& value, int depth) {
        if (value.IsBytes()) {
            text_ += '{';
            // 70 bytes give rows of 32, 32 and 6 bytes, so 64, 64 and 12 digits. No bytes give {},
            // which the parser accepts.
            for (std::size_t at = 0; at < value.Text().size(); at += kBytesPerLine) {
                Line(depth, BinToHex(value.Text().substr(at, kBytesPerLine)));
            }
            text_ += '}';
        } else if (value.IsArray()) {
            text_ += '(';
            for (const Variant& item : value.Items()) {
                // Starts the item's line, to which Literal then adds the item.
                Line(depth, "");
                Literal(item, depth + 1);
            }
            text_ += ')';
        } else {
            text_ += Scalar(value);
        }
    }

    static std::string Scalar(const Variant& value) {
        switch (value.Type()) {
            case varEmpty: return "Unassigned";
            case varNull: return "Null";
            case varSingle:
            case varDouble: return FloatText(value.AsDouble());
            // The suffix tells the parser the type: a date of 2 is written as 2.0d.
            case varDate: return FloatText(value.AsDouble()) + 'd';
            case varCurrency: return CurrToStr(value.AsCurrency(), InvariantFormatSettings()) + 'c';
            default: return value.IsText() ? Quoted(value.Text()) : value.AsString();
        }
    }

    void Line(int depth, const std::string& start) { text_.append("\n").append(2 * depth, ' ').append(start); }

    std::string text_;
};

}  // namespace

std::string PrintForm(const FormObject& root) { return Printer().Run(root); }

}  // namespace qx

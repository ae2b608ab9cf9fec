#pragma once

#include <string>
#include <string_view>

namespace qx {

/// Translates a default text, as `gettext` does; the answer must stay valid. Null (the default) translates nothing.
extern const char* (*TranslateResourceString)(const char* text);

/// A text shown to users, translated each time it is used: `inline constexpr ResourceString RStrNil = "<nil>";`
class ResourceString {
public:
    constexpr ResourceString(const char* text) : text_(text) {}

    const char* c_str() const { return TranslateResourceString ? TranslateResourceString(text_) : text_; }
    std::string str() const { return c_str(); }
    operator std::string() const { return c_str(); }
    operator std::string_view() const { return c_str(); }

private:
    const char* text_;
};

}  // namespace qx

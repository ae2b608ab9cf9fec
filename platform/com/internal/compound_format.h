#pragma once

// The bytes of a compound file, and the tree that they hold.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/rtl/guid.h"
#include "platform/rtl/text/text.h"

namespace qx::compound {

inline constexpr std::string_view kSignature = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
/// Bounds the recursion of everything that walks a tree.
inline constexpr int kDeepestNesting = 512;

struct Element {
    std::string name;
    bool is_storage = true;
    int depth = 0;
    TGUID class_id;
    std::map<std::string, std::shared_ptr<Element>, TextLess> children;
    std::string bytes;
};

/// Null when the file is damaged.
std::shared_ptr<Element> Decode(std::string_view file);
/// Empty when it fails.
std::string Encode(const Element& root);

}  // namespace qx::compound

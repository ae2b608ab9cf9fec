#pragma once

#include <random>
#include <string>
#include <string_view>

namespace qx::bench {

inline constexpr std::size_t kTextSize = 64 << 20;
/// What the compression benchmarks hand over in one call.
inline constexpr std::size_t kPortion = 64 << 10;

/// Words, numbers and line breaks; the same on every run.
inline std::string MixedText() {
    constexpr std::string_view kWords[] = {"order ",  "customer ", "the ",    "invoice ",
                                           "SELECT ", "shipped, ", "Berlin ", "\r\n"};
    std::mt19937 random(1);
    std::string text;
    while (text.size() < kTextSize) {
        if (random() % 4 == 0) text += std::to_string(random()) + ";";
        text += kWords[random() % std::size(kWords)];
    }
    text.resize(kTextSize);
    return text;
}

}  // namespace qx::bench

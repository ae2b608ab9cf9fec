/*
 * Keeps sets as bit masks, so that a membership test is a shift and a mask. `Set` holds up to 64
 * ordinals in one word and turns a value into its mask with `Bit`. `TCharSet` spreads the 256 byte
 * values over four words and finds the place of a byte with `Code`. Both are plain values that
 * work in constant expressions.
 */
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace qx {

/// A set of the values of an enumeration whose ordinals lie in 0..63. Bit N stands for ordinal N.
template <class Enum>
class Set {
public:
    using Element = Enum;

    constexpr Set() = default;
    constexpr Set(std::initializer_list<Enum> members) {
        for (const Enum member : members) Include(member);
    }

    // Takes the mask as it is, so bits that match no enumerator stay in the set and count in
    // comparisons.
    static constexpr Set FromBits(std::uint64_t bits) {
        Set set;
        set.bits_ = bits;
        return set;
    }
    /// All values from `first` to `last`, both included.
    static constexpr Set Range(Enum first, Enum last) { return FromBits((Bit(last) << 1) - Bit(first)); }

    constexpr std::uint64_t Bits() const { return bits_; }
    constexpr bool IsEmpty() const { return bits_ == 0; }
    constexpr bool Contains(Enum value) const { return (bits_ & Bit(value)) != 0; }
    constexpr bool ContainsAny(Set other) const { return (bits_ & other.bits_) != 0; }
    // True for an empty `other`, where `ContainsAny` answers false.
    constexpr bool ContainsAll(Set other) const { return (bits_ & other.bits_) == other.bits_; }

    constexpr void Include(Enum value) { bits_ |= Bit(value); }
    constexpr void Exclude(Enum value) { bits_ &= ~Bit(value); }
    constexpr void Put(Enum value, bool included) { included ? Include(value) : Exclude(value); }

    friend constexpr Set operator|(Set a, Set b) { return FromBits(a.bits_ | b.bits_); }
    friend constexpr Set operator&(Set a, Set b) { return FromBits(a.bits_ & b.bits_); }
    friend constexpr Set operator-(Set a, Set b) { return FromBits(a.bits_ & ~b.bits_); }
    friend constexpr bool operator==(Set, Set) = default;

private:
    /// 0 for an ordinal out of range, which may well arrive as an integer through an interface.
    static constexpr std::uint64_t Bit(Enum value) {
        // A negative value becomes a huge unsigned number here and so fails the range test too.
        const auto ordinal = static_cast<std::uint64_t>(value);
        // A shift by 64 or more would be undefined. With the mask 0, `Include` and `Exclude`
        // change nothing and `Contains` answers false.
        return ordinal < 64 ? std::uint64_t{1} << ordinal : 0;
    }

    std::uint64_t bits_ = 0;
};

/// A set of bytes.
class TCharSet {
public:
    constexpr TCharSet() = default;
    constexpr TCharSet(std::string_view members) {
        for (const char member : members) Include(member);
    }
    // Lets a string literal convert implicitly, which would otherwise take two user-defined
    // conversions. The text ends at its first NUL.
    constexpr TCharSet(const char* members) : TCharSet(std::string_view(members)) {}

    static constexpr TCharSet Range(unsigned char first, unsigned char last) {
        TCharSet set;
        // The counter is wider than a byte: an `unsigned char` could never exceed a `last` of 255,
        // and the loop would not end.
        for (unsigned c = first; c <= last; ++c) set.Include(static_cast<char>(c));
        return set;
    }

    constexpr bool Contains(char c) const { return (words_[Code(c) / 64] >> Code(c) % 64 & 1) != 0; }
    constexpr void Include(char c) { words_[Code(c) / 64] |= std::uint64_t{1} << Code(c) % 64; }

    friend constexpr TCharSet operator|(TCharSet a, const TCharSet& b) {
        for (std::size_t i = 0; i < 4; ++i) a.words_[i] |= b.words_[i];
        return a;
    }
    friend constexpr TCharSet operator-(TCharSet a, const TCharSet& b) {
        for (std::size_t i = 0; i < 4; ++i) a.words_[i] &= ~b.words_[i];
        return a;
    }
    friend constexpr bool operator==(const TCharSet&, const TCharSet&) = default;

private:
    // `char` may be signed, so byte 0xE9 could be negative and index outside the array. As 233 it
    // lands in word 3, bit 41.
    static constexpr unsigned Code(char c) { return static_cast<unsigned char>(c); }

    std::array<std::uint64_t, 4> words_{};
};

}  // namespace qx

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How search and sort compare texts, as a German reader looks for them: case does not
// count, Ä, Ö and Ü count as A, O and U and ß as SS, and the other letters of
// Windows-1252 with accents count as their base letters (È as E, Ñ as N, Æ as AE).
// Letters fold to lower case, so that digits and punctuation keep their place before
// them; every other byte stays as it is. A folded text can be longer than the text
// (ß gives "ss"), by at most one byte per byte.

#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace search {

// The folded form of one byte: one or two bytes; second is 0 when there is one.
struct Folding {
    char first = 0;
    char second = 0;
};

namespace detail {

constexpr std::array<Folding, 256> makeFoldTable() {
    std::array<Folding, 256> t{};
    for (int c = 0; c < 256; ++c) t[static_cast<std::size_t>(c)].first = static_cast<char>(c);
    auto set = [&t](unsigned char c, const char* to) {
        t[c].first = to[0];
        t[c].second = to[1];  // the NUL of a one-letter text
    };
    for (unsigned char c = 'A'; c <= 'Z'; ++c) {
        const char lower[2] = {static_cast<char>(c - 'A' + 'a'), 0};
        set(c, lower);
    }
    // Windows-1252 above 0x7F, by code.
    const struct {
        unsigned char from, to;
        const char* as;
    } letters[] = {
        {0x83, 0x83, "f"},                                           // ƒ
        {0x8A, 0x8A, "s"},  {0x8C, 0x8C, "oe"}, {0x8E, 0x8E, "z"},   // Š Œ Ž
        {0x9A, 0x9A, "s"},  {0x9C, 0x9C, "oe"}, {0x9E, 0x9E, "z"},   // š œ ž
        {0x9F, 0x9F, "y"},                                           // Ÿ
        {0xC0, 0xC5, "a"},  {0xC6, 0xC6, "ae"}, {0xC7, 0xC7, "c"},   // À–Å Æ Ç
        {0xC8, 0xCB, "e"},  {0xCC, 0xCF, "i"},  {0xD0, 0xD0, "d"},   // È–Ë Ì–Ï Ð
        {0xD1, 0xD1, "n"},  {0xD2, 0xD6, "o"},  {0xD8, 0xD8, "o"},   // Ñ Ò–Ö Ø
        {0xD9, 0xDC, "u"},  {0xDD, 0xDD, "y"},  {0xDE, 0xDE, "th"},  // Ù–Ü Ý Þ
        {0xDF, 0xDF, "ss"},                                          // ß
        {0xE0, 0xE5, "a"},  {0xE6, 0xE6, "ae"}, {0xE7, 0xE7, "c"},   // à–å æ ç
        {0xE8, 0xEB, "e"},  {0xEC, 0xEF, "i"},  {0xF0, 0xF0, "d"},   // è–ë ì–ï ð
        {0xF1, 0xF1, "n"},  {0xF2, 0xF6, "o"},  {0xF8, 0xF8, "o"},   // ñ ò–ö ø
        {0xF9, 0xFC, "u"},  {0xFD, 0xFD, "y"},  {0xFE, 0xFE, "th"},  // ù–ü ý þ
        {0xFF, 0xFF, "y"},                                           // ÿ
    };
    for (const auto& l : letters)
        for (unsigned c = l.from; c <= l.to; ++c) set(static_cast<unsigned char>(c), l.as);
    return t;
}

}  // namespace detail

inline constexpr std::array<Folding, 256> foldTable = detail::makeFoldTable();

// The folded form of a byte.
constexpr Folding folding(char c) {
    return foldTable[static_cast<unsigned char>(c)];
}

// The first byte of a byte's folded form: of a folded text, its first byte is the
// folded first byte of the text.
constexpr char folded(char c) {
    return folding(c).first;
}

// Folds text, which ends at its NUL or its end, into out; returns the bytes written.
// out has room for twice the text.
constexpr std::size_t foldInto(std::string_view text, char* out) {
    std::size_t n = 0;
    for (char c : text) {
        if (c == '\0') break;
        const Folding f = folding(c);
        out[n++] = f.first;
        if (f.second != '\0') out[n++] = f.second;
    }
    return n;
}

inline std::string foldedText(std::string_view text) {
    std::string out(2 * text.size(), '\0');
    out.resize(foldInto(text, out.data()));
    return out;
}

// The folded key of a field: its text folded, the bytes after it cleared. Compared
// byte by byte as unsigned characters (memcmp), such keys order exactly as the folded
// texts do, a text before every longer one that begins with it. Reading stops at the
// field's end also when it holds no NUL.
template <std::size_t N>
using FoldedKey = std::array<char, 2 * N>;

template <std::size_t N>
FoldedKey<N> foldedKey(const std::array<char, N>& field) {
    FoldedKey<N> key;
    const std::size_t n = foldInto(std::string_view(field.data(), N), key.data());
    std::memset(key.data() + n, 0, key.size() - n);
    return key;
}

}  // namespace search

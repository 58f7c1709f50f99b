// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How search and sort compare texts: A to Z count as a to z; every other byte, the
// umlauts among them, stays as it is.

#include <array>
#include <cstddef>

namespace search {

// One byte folded, without a branch, so that a loop over a whole key vectorises.
constexpr char folded(char c) {
    const auto u = static_cast<unsigned char>(c);
    return static_cast<char>(u + ((static_cast<unsigned>(u - 'A') < 26u) ? 'a' - 'A' : 0));
}

// Folds every byte of a in place.
template <std::size_t N>
void fold(std::array<char, N>& a) {
    for (char& c : a) c = folded(c);
}

}  // namespace search

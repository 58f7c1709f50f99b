// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The record of one book, the nodes of the record list and the hit list, and the
// catalogue state; the lists themselves belong to a model::Catalogue (catalogue.h).

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace model {

// Each constant is the upper index of its array: the text holds at most that many
// characters, the array one byte more for the terminating NUL.
constexpr int maxTitel = 51;
constexpr int maxName = 51;
constexpr int maxVorname = 31;
constexpr int maxVerlag = 51;
constexpr int maxDiskriptor = 31;
constexpr int maxISBN = 14;
constexpr int maxSignatur = 18;
constexpr int maxAbgabeDatum = 9;
// Most records that may be created: the largest count the file's count field holds.
// Loading has no limit.
constexpr std::uint32_t maxDatensatzZahl = 65535;
constexpr int zeilengroesse = 20;

using Titelarray = std::array<char, maxTitel + 1>;
using Namearray = std::array<char, maxName + 1>;
using Vornamearray = std::array<char, maxVorname + 1>;
using Verlagarray = std::array<char, maxVerlag + 1>;
using Diskriptortext = std::array<char, maxDiskriptor + 1>;
using ISBNarray = std::array<char, maxISBN + 1>;
using Abgdatumarray = std::array<char, maxAbgabeDatum + 1>;
using signaturarray = std::array<char, maxSignatur + 1>;
using pTitelArray = Titelarray*;

// The five descriptors, indexed 1 to 5 as everywhere in the program.
struct diskriptorarray {
    std::array<Diskriptortext, 5> d{};
    Diskriptortext& operator[](int i) { return d.at(static_cast<std::size_t>(i - 1)); }
    const Diskriptortext& operator[](int i) const { return d.at(static_cast<std::size_t>(i - 1)); }
};

struct tlitrec;
using plitrec = tlitrec*;

struct tlitrec {
    Titelarray Titel{};
    Namearray Name{};
    Vornamearray Vorname{};
    Verlagarray Verlag{};
    diskriptorarray diskriptor{};
    ISBNarray ISBN{};
    Abgdatumarray Abgdatum{};
    signaturarray signatur{};
    std::uint16_t nummer = 0;
    plitrec next = nullptr;
    plitrec prev = nullptr;
};

struct tsuchrec;
using psuchrec = tsuchrec*;
struct tsuchrec {
    psuchrec next = nullptr;
    plitrec pElement = nullptr;
};

// The key the catalogue is sorted by, with the numbers the file stores. A file may
// hold another number: it is kept as it is and sorts by title.
enum class Sortkriterium : std::uint16_t { Titel = 1, Name = 2 };

struct flagrec {
    bool Fileopen = false;
    bool filesaved = true;
    bool filesavedas = false;
    Sortkriterium sortkriterium = Sortkriterium::Titel;
    bool sortabwaerts = true;
    // 32 bits: a loaded catalogue may hold more records than the file's count field.
    std::uint32_t datensatzzahl = 0;
    plitrec pAktiver_Datensatz = nullptr;
    bool suche_ein = false;
    std::uint16_t MaxMemoZahl = 0;
};
using pflagrec = flagrec*;

// Texts of the fixed arrays. Reading is bounded by the array: a field without a
// NUL within its width (a hostile file) yields the whole width and nothing more.
template <std::size_t N>
std::string_view text(const std::array<char, N>& a) {
    // memchr, not a loop of our own: every list walk, sort and export reads these.
    const void* nul = std::memchr(a.data(), '\0', N);
    const std::size_t n = nul == nullptr ? N : static_cast<const char*>(nul) - a.data();
    return std::string_view(a.data(), n);
}

// Sets a field to a text, cut to the array's capacity less the NUL; the bytes after
// the NUL are cleared.
template <std::size_t N>
void setText(std::array<char, N>& a, std::string_view s) {
    const std::size_t n = s.size() < N - 1 ? s.size() : N - 1;
    if (n > 0) std::memcpy(a.data(), s.data(), n);
    std::memset(a.data() + n, 0, N - n);
}

}  // namespace model

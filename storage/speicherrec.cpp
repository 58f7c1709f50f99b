// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/speicherrec.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace storage {

namespace {

// N, taken from the array type, is the stored width, so the bytes behind a text's NUL go along
// too. Nothing checks that at + N stays within the record.
template <std::size_t N>
void put(Record& rec, std::size_t at, const std::array<char, N>& field) {
    std::memcpy(rec.data() + at, field.data(), N);
}

template <std::size_t N>
void get(const Record& rec, std::size_t at, std::array<char, N>& field) {
    std::memcpy(field.data(), rec.data() + at, N);
}

template <std::size_t N>
std::array<char, N> field(const Record& rec, std::size_t at) {
    std::array<char, N> f;
    get(rec, at, f);
    return f;
}

// Entries count from 1: entry 1 lies at 188 and entry 5 at 188 + 32 * 4 = 316, ending at 348,
// where ISBN begins.
std::size_t diskriptorAt(int i) {
    return offset::diskriptor + 32 * static_cast<std::size_t>(i - 1);
}

// Needs a zeroed record, since only the digits are copied, at most five of them.
void putDecimal(Record& rec, std::size_t at, std::uint16_t value) {
    const std::string s = decimalText(value);
    std::memcpy(rec.data() + at, s.data(), s.size());  // the NUL is already there
}

// N is the width of the field with its NUL. Clamping comes before the cast, which would wrap:
// "70000" gives 65535 instead of 4464, and "-3" gives 0.
template <std::size_t N>
std::uint16_t count(const Record& rec, std::size_t at) {
    const auto v = decimalValue(model::text(field<N>(rec, at)));
    return static_cast<std::uint16_t>(std::clamp<std::int64_t>(v, 0, 65535));
}

// Calls f(offset, field) for the eight text fields of a record.
template <typename R, typename F>
void eachField(R& r, F f) {
    // R is const when a record is written and not const when one is read, so both directions share
    // this one list of offsets.
    f(offset::Titel, r.Titel);
    f(offset::Name, r.Name);
    f(offset::Vorname, r.Vorname);
    f(offset::Verlag, r.Verlag);
    // Element 0 of diskriptor has no place in the file.
    for (int i = 1; i <= 5; ++i) f(diskriptorAt(i), r.diskriptor[i]);
    f(offset::ISBN, r.ISBN);
    f(offset::Abgdatum, r.Abgdatum);
    f(offset::signatur, r.signatur);
}

}  // namespace

Record toRecord(const model::tlitrec& r) {
    Record rec{};
    eachField(r, [&](std::size_t at, const auto& field) { put(rec, at, field); });
    // Low byte first: 300 is 0x012C and is stored as 2C 01.
    rec[offset::nummer] = static_cast<char>(r.nummer & 0xFF);
    rec[offset::nummer + 1] = static_cast<char>(r.nummer >> 8);
    return rec;
}

void fromRecord(const Record& rec, model::tlitrec& r) {
    eachField(r, [&](std::size_t at, auto& field) { get(rec, at, field); });
    // Through unsigned char, because a signed char of 0x80 or more would extend its sign into the
    // high byte.
    const auto lo = static_cast<unsigned char>(rec[offset::nummer]);
    const auto hi = static_cast<unsigned char>(rec[offset::nummer + 1]);
    r.nummer = static_cast<std::uint16_t>(lo | hi << 8);
}

// The password record borrows the places of catalogue fields: the counts stand as text in Name and
// Vorname, the sort settings in the first two descriptors.
Record toRecord(const PasswordRecord& p) {
    Record rec{};
    put(rec, offset::Titel, p.Passwort);
    putDecimal(rec, offset::Name, p.datensatzzahl);
    putDecimal(rec, offset::Vorname, p.MaxMemoZahl);
    put(rec, offset::Verlag, p.memodir);
    putDecimal(rec, diskriptorAt(1), p.sortkriterium);
    putDecimal(rec, diskriptorAt(2), p.sortabwaerts ? 1 : 0);
    return rec;
}

PasswordRecord passwordRecord(const Record& rec) {
    PasswordRecord p;
    get(rec, offset::Titel, p.Passwort);
    get(rec, offset::Verlag, p.memodir);
    p.datensatzzahl = count<model::maxName + 1>(rec, offset::Name);
    p.MaxMemoZahl = count<model::maxVorname + 1>(rec, offset::Vorname);
    p.sortkriterium = count<model::maxDiskriptor + 1>(rec, diskriptorAt(1));
    // The direction was stored as a 16-bit signed integer; anything but 0 is true.
    const auto abw =
        decimalValue(model::text(field<model::maxDiskriptor + 1>(rec, diskriptorAt(2))));
    // The clamp keeps every nonzero value nonzero: 65536 becomes 32767 and counts as true, where a
    // cast to 16 bits would give 0.
    p.sortabwaerts = std::clamp<std::int64_t>(abw, -32768, 32767) != 0;
    return p;
}

std::int64_t decimalValue(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Nothing, blanks alone or a lone sign end here.
    if (i == text.size()) return 0;
    // Below this limit v * 10 + 9 still fits, so neither the sum nor the later negation can
    // overflow.
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / 10 - 1;
    std::int64_t v = 0;
    for (; i < text.size(); ++i) {
        // One foreign character voids the whole text, a trailing blank included: "12 " gives 0.
        if (text[i] < '0' || text[i] > '9') return 0;
        if (v < limit) v = v * 10 + (text[i] - '0');
    }
    return negative ? -v : v;
}

std::string decimalText(std::uint16_t value) {
    return std::to_string(value);
}

}  // namespace storage

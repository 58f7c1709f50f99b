// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One 394-byte record of the catalogue file (speicherrec) and its two readings: a
// catalogue record, and record 0, the password record.

#include <cstdint>
#include <string>
#include <string_view>

#include "model/litrec.h"
#include "storage/record_file.h"

namespace storage {

// Byte offsets of the fields within a file record.
namespace offset {
constexpr std::size_t Titel = 0;
constexpr std::size_t Name = 52;
constexpr std::size_t Vorname = 104;
constexpr std::size_t Verlag = 136;
constexpr std::size_t diskriptor = 188;  // entry i (1 to 5) at 188 + 32 * (i - 1)
constexpr std::size_t ISBN = 348;
constexpr std::size_t Abgdatum = 363;
constexpr std::size_t signatur = 373;
constexpr std::size_t nummer = 392;  // unsigned 16-bit, little-endian
}  // namespace offset

// The nine stored fields of a record, the texts byte for byte.
Record toRecord(const model::tlitrec& r);
// Fills the nine stored fields of r from a file record; the links are untouched.
void fromRecord(const Record& rec, model::tlitrec& r);

// What the password record holds.
struct PasswordRecord {
    model::Titelarray Passwort{};  // scrambled
    std::uint16_t datensatzzahl = 0;
    std::uint16_t MaxMemoZahl = 0;
    std::uint16_t sortkriterium = 0;
    bool sortabwaerts = false;
    model::Verlagarray memodir{};
};
Record toRecord(const PasswordRecord& p);
PasswordRecord passwordRecord(const Record& rec);

// The stored numbers are decimal texts. On reading, leading blanks are skipped and
// a text that is empty or not wholly an integer (an optional sign and digits) is 0;
// a value beyond the range of int64 saturates.
std::int64_t decimalValue(std::string_view text);
std::string decimalText(std::uint16_t value);

}  // namespace storage

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Generated catalogues of realistic German book data for the benchmarks: titles,
// authors, publishers, keywords, ISBNs, shelf marks and return dates, the same for
// every run (fixed seed).

#include <cstddef>
#include <string>

namespace bench {

// Writes a catalogue file of n records with the empty password; a tenth of the records
// have a return date in the past, a third one in the future, the rest none.
void writeCatalogue(const std::string& path, std::size_t n);

}  // namespace bench

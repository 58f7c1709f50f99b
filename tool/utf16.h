// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// UTF-16 text (a table saved as "Unicode" by Excel or Notepad) turned into UTF-8.

#include <string>
#include <string_view>

namespace tool {

// The UTF-16 bytes (little- or big-endian) as UTF-8. A byte order mark at the very
// start is dropped; a surrogate without its partner becomes '?', and an odd last
// byte is dropped, as Qt's decoder did when the import used it, so that a table reads
// as it always has.
std::string utf16ToUtf8(std::string_view bytes, bool bigEndian);

}  // namespace tool

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the frame's status bar tells of the open catalogue: how many books it has, how
// many hits are shown (while they are), how many books are overdue today, and whether
// it has changes that are not saved yet.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/catalogue.h"

namespace ui {

// A count as German readers write it: 1.234.567.
std::string grouped(std::size_t n);

class CatalogueStatus {
  public:
    // The fields' texts (Windows-1252), an empty one where there is nothing to tell.
    // hits: the rows the window shows. The overdue books are counted again only when
    // the records or the day have changed since, not on every call.
    std::vector<std::string> texts(model::Catalogue& catalogue, std::size_t hits,
                                   std::int32_t today);

  private:
    bool counted_ = false;
    std::uint64_t recordsVersion_ = 0;
    std::int32_t today_ = 0;
    std::size_t overdue_ = 0;
};

}  // namespace ui

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/status.h"

#include "search/suchen.h"
#include "ui/text.h"

namespace ui {

// Turns a count into text with a dot between groups of three digits, counted from the right.
std::string grouped(std::size_t n) {
    std::string digits = std::to_string(n);
    // Working from the right keeps the positions still to come unshifted: 1234567 gets a dot at 4,
    // then at 1. Three digits or fewer get none.
    for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ".");
    return digits;
}

std::vector<std::string> CatalogueStatus::texts(model::Catalogue& catalogue, std::size_t hits,
                                                std::int32_t today) {
    // Without counted_, a first call with version 0 and day 0 would match the initial fields and
    // skip the count.
    if (!counted_ || recordsVersion_ != catalogue.recordsVersion || today_ != today) {
        overdue_ = search::countOverdue(catalogue, today);
        recordsVersion_ = catalogue.recordsVersion;
        today_ = today;
        counted_ = true;
    }
    const std::size_t books = catalogue.flag.datensatzzahl;
    return {
        grouped(books) + (books == 1 ? " Buch" : cp(" Bücher")),
        catalogue.flag.suche_ein ? grouped(hits) + " Treffer" : "",
        grouped(overdue_) + cp(" überfällig"),
        catalogue.flag.filesaved ? "" : cp("geändert"),
    };
}

}  // namespace ui

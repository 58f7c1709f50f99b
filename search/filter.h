// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Filtering as the user types: the hit list becomes the books whose title, author's
// surname or publisher contains the text, folded as the search folds. Each keystroke
// builds on the one before it where it can: a text that only grows keeps a subset of
// the previous hits, so only those are looked at again, and a text that shrinks keeps
// every previous hit, whose nodes stay where they are.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/catalogue.h"

namespace search {

// Whether a record's title, surname or publisher contains folded (already folded, not
// empty).
bool filterMatches(const model::tlitrec& r, std::string_view folded);

class Filter {
  public:
    // Makes the catalogue's hit list the records that match text, in the order in which
    // the window lists the records (as the search lists its hits), and returns their
    // number. An empty text (or one that folds to nothing) empties the hit list. When a
    // node cannot be had, every node stays in the hit list and std::bad_alloc goes on.
    std::size_t apply(model::Catalogue& catalogue, std::string_view text);
    // Forgets the previous text: the next apply looks at every record.
    void reset() { valid_ = false; }

  private:
    std::size_t narrow(model::Catalogue& catalogue, const std::string& folded);
    std::size_t rebuild(model::Catalogue& catalogue, const std::string& folded);

    // What the hit list was made from; valid only while the catalogue's lists are as
    // this filter left them.
    bool valid_ = false;
    std::string folded_;
    std::uint64_t listVersion_ = 0;
    const void* sanfang_ = nullptr;
    bool forward_ = true;
    std::size_t count_ = 0;
    std::vector<unsigned char> marks_;  // which rows or hits match, kept for its memory
};

}  // namespace search

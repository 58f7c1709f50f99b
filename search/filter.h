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
    // number. An empty text (or one that folds to nothing) empties the hit list. When
    // memory cannot be had, std::bad_alloc goes on and every node stays in the hit list.
    std::size_t apply(model::Catalogue& catalogue, std::string_view text);
    // The records of the hit list the last apply made, in its order.
    const std::vector<model::plitrec>& hits() const { return records_; }
    // Forgets the previous text: the next apply looks at every record again. The folded
    // fields stay while the records do.
    void reset();

  private:
    void ensureIndex(model::Catalogue& catalogue);
    std::size_t narrow(model::Catalogue& catalogue, const std::string& folded);
    // Makes the hit list the records at the places wanted, in the order of the rows.
    std::size_t restore(model::Catalogue& catalogue, const std::vector<std::size_t>& wanted);
    // Keeps the hits of folded for when the text is erased back to it.
    void remember(const std::string& folded);
    std::size_t rebuild(model::Catalogue& catalogue, const std::string& folded);
    // Marks in marks_ every record of the index that contains folded.
    void markIndex(const std::string& folded);
    // Whether record k of the index contains folded.
    bool contains(std::size_t k, std::string_view folded) const;

    // The three fields of every record folded once, record after record in the order
    // of the record list, each field ended by a NUL, so that a keystroke looks through
    // one text instead of folding a million records again. Made on the first keystroke
    // after the records changed.
    struct Index {
        std::vector<char> text;
        std::vector<std::size_t> begins;  // record k from begins[k] to begins[k + 1]
        std::uint64_t recordsVersion = 0;
        bool built = false;
    } index_;

    // What the hit list was made from; valid only while the catalogue's lists are as
    // this filter left them: the folded text, its hits' nodes in hit-list order and
    // their records' places in the index.
    bool valid_ = false;
    std::string folded_;
    std::uint64_t listVersion_ = 0;
    const void* sanfang_ = nullptr;
    bool forward_ = true;
    std::vector<model::psuchrec> nodes_;
    std::vector<model::plitrec> records_;
    std::vector<std::size_t> places_;
    std::vector<unsigned char> marks_;  // which records or hits match

    // The texts typed since the filter started on these lists, with their hits' places:
    // erasing goes back through them without looking through the records again.
    struct Seen {
        std::string folded;
        std::vector<std::size_t> places;
    };
    std::vector<Seen> seen_;
};

}  // namespace search

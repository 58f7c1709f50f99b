// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Filtering as the user types: the hit list becomes the books whose title, author's
// surname or publisher contains the text, folded as the search folds. Each keystroke
// builds on the one before it where it can: a text that only grows keeps a subset of
// the previous hits, so only those are looked at again, and a text erased back to one
// typed before gets that one's hits again without looking. The hit list itself is made
// anew each time, from nodes the catalogue hands out and takes back all at once.

#include <cstddef>
#include <cstdint>
#include <memory>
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
    // One thread's part of the folded fields: the records' texts one after the other.
    struct Slice {
        std::unique_ptr<char[]> text;
        std::size_t size = 0;
        std::size_t capacity = 0;
        std::vector<std::uint32_t> ends;  // the slice's record i ends at ends[i]
    };

    // Makes the catalogue's hit list the records that match text, in the order in which
    // the window lists the records (as the search lists its hits), and returns their
    // number. An empty text (or one that folds to nothing) empties the hit list. When
    // memory cannot be had, std::bad_alloc goes on and every node stays in the hit list.
    std::size_t apply(model::Catalogue& catalogue, std::string_view text);
    // Puts the records of the hit list the last apply made, in its order, into rows
    // without a copy (the window's rows); the room rows had takes the next ones.
    void takeHits(std::vector<model::plitrec>& rows);
    // Forgets the previous text: the next apply looks at every record again. The folded
    // fields stay while the records do.
    void reset();

  private:
    void ensureIndex(model::Catalogue& catalogue);
    // The places of the records that contain folded, in the order of the rows, into
    // next_: among the previous hits, or among all records.
    void narrow(const std::string& folded);
    void scan(model::Catalogue& catalogue, const std::string& folded);
    // The records found in memory order, put into the order of the rows (records), with
    // their places into next_ and themselves into nextRecords_.
    void inRowOrder(const model::MemoryOrder& inMemory, const std::vector<model::plitrec>& records,
                    bool forward);
    // Makes the hit list the records at the places in next_, which become the hits'.
    std::size_t show(model::Catalogue& catalogue);
    // Keeps the hits of folded for when the text is erased back to it.
    void remember(const std::string& folded);
    // Whether the record at place k of the index contains folded.
    bool contains(std::size_t k, std::string_view folded) const;

    // A record's place in the index: 32 bits, as the search's hits (four thousand
    // million records would take more than a terabyte), so that the places of a million
    // hits are half as much to write and to keep.
    using Place = std::uint32_t;

    // The three fields of every record folded once, each field ended by a NUL, so that a
    // keystroke looks through one text instead of folding a million records again. Made
    // on the first keystroke after the records changed, in one pass over the records
    // that each thread of it makes for its slice of them, reading the records in the
    // order in which they lie in memory: after a sort, the list's order would cost a
    // cache miss per record. A place is then a record's place in memory order, and
    // placeOfRow tells which place each row has; otherwise the place is the row.
    struct Index {
        std::vector<Slice> slices;
        std::size_t records = 0;
        std::vector<Place> placeOfRow;  // in memory order: for each row, its record's place
        bool inMemory() const { return !placeOfRow.empty(); }
        std::uint64_t recordsVersion = 0;
        bool built = false;
    } index_;
    // Folds the records of places a to b into slice; in memory order, notes their rows.
    void foldSlice(Slice& slice, std::size_t a, std::size_t b,
                   const std::vector<model::plitrec>& records, const model::MemoryOrder& inMemory);
    // The slice holding place k, and place k's text there.
    std::size_t sliceOf(std::size_t k) const;
    std::string_view textOf(std::size_t k) const;

    // What the hit list was made from; valid only while the catalogue's lists are as
    // this filter left them: the folded text, its hits' records in hit-list order and
    // their places in the index.
    bool valid_ = false;
    std::string folded_;
    std::uint64_t listVersion_ = 0;
    const void* sanfang_ = nullptr;
    bool forward_ = true;
    std::vector<model::plitrec> records_;
    std::vector<Place> places_;
    // Room the keystrokes reuse: the next hits' places, which hits still match, and the
    // places each slice of a scan found.
    std::vector<Place> next_;
    std::vector<model::plitrec> nextRecords_;  // their records, where the looking had them
    std::vector<unsigned char> marks_;
    std::vector<std::vector<Place>> found_;
    std::vector<std::uint64_t> rowBits_;  // the rows of the records found, in memory order

    // The texts typed since the filter started on these lists, with their hits' places:
    // erasing goes back through them without looking through the records again.
    struct Seen {
        std::string folded;
        std::vector<Place> places;
    };
    std::vector<Seen> seen_;
};

}  // namespace search

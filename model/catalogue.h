// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The open catalogue: its record list, its hit list, its state and its memo folder.
// The window that shows a catalogue owns one (the command-line tool one per command)
// and hands it by reference to loading, saving, search, sort, print and memos.

#include <cstdint>
#include <vector>

#include "model/litrec.h"

namespace model {

struct Catalogue {
    Catalogue() = default;
    // Releases every record and every hit.
    ~Catalogue();
    // The records and hits are owned through their links: one catalogue, one owner.
    Catalogue(const Catalogue&) = delete;
    Catalogue& operator=(const Catalogue&) = delete;

    // The record list (head and tail) and the hit list; both own their nodes.
    plitrec anfang = nullptr;
    plitrec ende = nullptr;
    psuchrec sanfang = nullptr;
    flagrec flag;
    Verlagarray memodir{};

    // Goes up by one whenever the record list or the hit list is relinked, filled or
    // released through the operations below, so that whoever keeps an index into a
    // list can tell that it must build it anew.
    std::uint64_t listVersion = 0;
    // The same for the record list alone: the hit list may change while it stays.
    std::uint64_t recordsVersion = 0;

    // Something that must reach the disk has changed: closing asks to save it.
    void markChanged() { flag.filesaved = false; }

    // Links neues_element between vorgaenger (nil: it becomes the head) and element
    // (nil: it becomes the tail). Both of its links are always written.
    void lsteinfuegen(plitrec vorgaenger, plitrec element, plitrec neues_element);

    // Unlinks litrec from the record list and releases it when loeschen is true. The
    // links of the removed record itself are left as they were.
    void removeelement(plitrec litrec, bool loeschen);

    // Releases every record of the record list; anfang and ende end nil.
    void releaseRecords();
    // Releases every node of the hit list; sanfang ends nil.
    void releaseHits();
    // Appends a record at the tail of the record list.
    void appendRecord(plitrec r);
    // Empties both lists and gives the state and memodir the values of a fresh start.
    void reset();

    // The record list as a vector, anfang first. After a sort the records lie scattered
    // in memory in list order, and following the links costs a cache miss per record; a
    // walk over the vector knows the next records in advance and reads them side by
    // side. The links stay the catalogue's order (the file is written from them). Built
    // anew from the links when the record list has changed since, unless the change was
    // relinkInOrder.
    const std::vector<plitrec>& recordsInOrder();
    // Makes the records, in this order, the whole record list, and the vector that
    // recordsInOrder gives from now on. Big lists are relinked on several threads.
    void relinkInOrder(std::vector<plitrec> order);

  private:
    std::vector<plitrec> inOrder_;
    std::uint64_t inOrderVersion_ = 0;
    bool inOrderBuilt_ = false;
};

}  // namespace model

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The open catalogue: its record list, its hit list, its state and its memo folder.
// The window that shows a catalogue owns one (the command-line tool one per command)
// and hands it by reference to loading, saving, search, sort, print and memos.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/hit_nodes.h"
#include "model/litrec.h"
#include "model/memory_order.h"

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
    // The catalogue's file (a path of this platform): where Speichern writes it, what
    // its window's caption shows, and, once the catalogue has been opened from it or
    // saved to it (flag.filesavedas), beside which its memo folder is looked for. A new
    // catalogue's is the name it is first offered under.
    std::string file;

    // Goes up by one whenever the record list or the hit list is relinked, filled or
    // released through the operations below, so that whoever keeps an index into a
    // list can tell that it must build it anew.
    std::uint64_t listVersion = 0;
    // The same for the record list alone: the hit list may change while it stays.
    std::uint64_t recordsVersion = 0;

    // Something that must reach the disk has changed: closing asks to save it.
    void markChanged() {
        flag.filesaved = false;
        ++changeCount;
    }
    // Goes up with every markChanged, so that whoever keeps track of what was changed
    // (the undo steps) can tell that something else changed the catalogue meanwhile.
    std::uint64_t changeCount = 0;

    // Links neues_element between vorgaenger (nil: it becomes the head) and element
    // (nil: it becomes the tail). Both of its links are always written.
    void lsteinfuegen(plitrec vorgaenger, plitrec element, plitrec neues_element);

    // Unlinks litrec from the record list and releases it when loeschen is true. The
    // links of the removed record itself are left as they were.
    void removeelement(plitrec litrec, bool loeschen);

    // Releases every record of the record list; anfang and ende end nil.
    void releaseRecords();
    // Releases every node of the hit list at once, and with them every other hit node
    // made before (none may be held outside the list across this); sanfang ends nil.
    void releaseHits();
    // Every node of the hit list is made here, from nodes the catalogue keeps: a node for
    // r followed by next. Throws std::bad_alloc.
    psuchrec newHit(plitrec r, psuchrec next = nullptr) { return hitNodes_.make(r, next); }
    // Takes back a node that was taken out of the hit list, or never linked into it.
    void releaseHit(psuchrec h) noexcept { hitNodes_.give(h); }
    // Makes room for a hit list of n nodes, so that once the present one is released n
    // nodes are made without failing. Throws std::bad_alloc, and then nothing changed.
    void reserveHits(std::size_t n) { hitNodes_.reserve(n); }
    // Appends a record at the tail of the record list.
    void appendRecord(plitrec r);
    // Empties both lists and gives the state, memodir and file the values of a fresh
    // start.
    void reset();

    // The record list as a vector, anfang first. After a sort the records lie scattered
    // in memory in list order, and following the links costs a cache miss per record; a
    // walk over the vector knows the next records in advance and reads them side by
    // side. The links stay the catalogue's order (the file is written from them). Once
    // built, the operations above keep it up to date (a search of the vector, not a
    // walk of the links); it is built anew from the links only after a change it did
    // not see (ends set by hand).
    const std::vector<plitrec>& recordsInOrder();
    // Whether r is linked into the record list.
    bool contains(plitrec r);
    // Makes the records, in this order, the whole record list, and the vector that
    // recordsInOrder gives from now on. Big lists are relinked on several threads.
    // orderedBy names the key the order ascends by (0: none in particular).
    void relinkInOrder(std::vector<plitrec> order, std::uint16_t orderedBy = 0);
    // The same, with the memory order of that order made beforehand (MemoryOrder(order)),
    // as a sort makes it on its own thread, so that the next search need not.
    void relinkInOrder(std::vector<plitrec> order, std::uint16_t orderedBy, MemoryOrder inMemory);

    // The key by which the record list is known to ascend, as relinkInOrder was told,
    // or 0. Removing a record and insertInOrder keep it; every other change of the
    // record list forgets it. A record's key fields are changed only while it is out
    // of the list (the record dialog takes it out first), so it stays true.
    std::uint16_t orderedBy() const { return orderedBy_; }
    // Links r in front of the record at position k of recordsInOrder() (after the last
    // one when k is its size), where the caller has found that the order by orderedBy()
    // holds with it.
    void insertInOrder(std::size_t k, plitrec r);

    // The records of recordsInOrder() in the order in which they lie in memory, each with
    // its place there, for a pass that looks at every record (empty where the vector is
    // read as well in its own order, as a list just loaded is). Built when it is first
    // asked for after a change of the record list, and kept until the next change.
    const MemoryOrder& recordsInMemoryOrder();

  private:
    HitNodes hitNodes_;
    std::vector<plitrec> inOrder_;
    std::uint64_t inOrderVersion_ = 0;
    bool inOrderBuilt_ = false;
    std::uint16_t orderedBy_ = 0;
    MemoryOrder inMemory_;
    std::uint64_t inMemoryVersion_ = 0;
    bool inMemoryBuilt_ = false;

    // Links neues_element between vorgaenger and element, as lsteinfuegen does.
    void link(plitrec vorgaenger, plitrec element, plitrec neues_element);
    // Whether the vector shows the list as it is now.
    bool inOrderCurrent() const;
    // After a change of the record list made through the operations above: the vector
    // is current again (kept is false when it was not current before the change).
    void changed(bool kept);
};

}  // namespace model

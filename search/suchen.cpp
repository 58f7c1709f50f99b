// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/suchen.h"

#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "model/memory_order.h"
#include "model/parallel.h"
#include "search/fold.h"

namespace search {
namespace {

using model::text;

// A text criterion: the folded query occurs in the field, folded; an empty query never
// matches. The field is read up to its NUL or the end of its array.
template <std::size_t F>
bool containsFolded(const std::array<char, F>& field, std::string_view query) {
    if (query.empty()) return false;
    char buffer[2 * F];
    const std::size_t n = foldInto(std::string_view(field.data(), F), buffer);
    return std::string_view(buffer, n).find(query) != std::string_view::npos;
}

bool inAnyDescriptor(const model::diskriptorarray& d, std::string_view query) {
    for (int i = 1; i <= 5; ++i)
        if (containsFolded(d[i], query)) return true;
    return false;
}

std::int32_t asNumber(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    if (i == s.size()) return 0;
    std::int64_t value = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return 0;
        value = value * 10 + (s[i] - '0');
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

// A record's date number with its year widened to four digits around today's year.
std::int64_t fourDigitYear(std::int32_t number, int currentYear) {
    if (number <= 0) return number;  // a date that does not convert counts as overdue
    return static_cast<std::int64_t>(centuryYear(number / 10000, currentYear)) * 10000 +
           number % 10000;
}

}  // namespace

int centuryYear(int twoDigitYear, int currentYear) {
    const int earliest = currentYear - 80;
    return earliest + (((twoDigitYear - earliest) % 100) + 100) % 100;
}

std::int32_t dateNumber(std::string_view d) {
    char number[6];
    const int positions[6] = {6, 7, 3, 4, 0, 1};
    std::size_t n = 0;
    for (int p : positions) {
        char c = static_cast<std::size_t>(p) < d.size() ? d[static_cast<std::size_t>(p)] : '\0';
        if (c == '\0') break;  // the text ends here for the conversion
        number[n++] = c;
    }
    return asNumber(std::string_view(number, n));
}

std::int32_t dateNumber(const model::Abgdatumarray& date) {
    return dateNumber(text(date));
}

std::int64_t dueDay(const model::Abgdatumarray& datum, int currentYear) {
    return fourDigitYear(dateNumber(datum), currentYear);
}

namespace {

// The criteria of one search, folded once; a folded text may be longer than its field
// (ß, Æ). Each criterion is looked at only when given, and only as far as the
// combination needs it: the answer is the same, the fields not asked about are neither
// copied nor folded.
class Query {
  public:
    Query(const model::Namearray& name, const model::Titelarray& titel,
          const suchdiskriptorarray& disk, std::int32_t abgdatum, SearchKey key)
        : title_(foldedText(text(titel))),
          author_(foldedText(text(name))),
          descriptor1_(foldedText(text(disk[1]))),
          descriptor2_(foldedText(text(disk[2]))),
          date_(abgdatum),
          currentYear_(abgdatum / 10000),
          key_(key) {}

    bool matches(const model::tlitrec& r) const {
        switch (key_) {
            case allCriteria:
                return anyGiven() && (title_.empty() || title(r)) &&
                       (author_.empty() || author(r)) && (date_ == 0 || date(r)) &&
                       (descriptor1_.empty() || descriptor(r, descriptor1_)) &&
                       (descriptor2_.empty() || descriptor(r, descriptor2_));
            case anyCriterion:
                return (!title_.empty() && title(r)) || (!author_.empty() && author(r)) ||
                       (date_ != 0 && date(r)) ||
                       (!descriptor1_.empty() && descriptor(r, descriptor1_)) ||
                       (!descriptor2_.empty() && descriptor(r, descriptor2_));
            case overdue:
                return !undated(r) && fourDigitYear(dateNumber(r.Abgdatum), currentYear_) <= date_;
        }
        return false;
    }

    // Whether a record's descriptors, or its return date, may be read.
    bool readsDescriptors() const {
        return key_ != overdue && (!descriptor1_.empty() || !descriptor2_.empty());
    }
    bool readsDate() const { return key_ == overdue || date_ != 0; }

  private:
    bool anyGiven() const {
        return !title_.empty() || !author_.empty() || date_ != 0 || !descriptor1_.empty() ||
               !descriptor2_.empty();
    }
    static bool undated(const model::tlitrec& r) { return text(r.Abgdatum).empty(); }
    bool title(const model::tlitrec& r) const { return containsFolded(r.Titel, title_); }
    bool author(const model::tlitrec& r) const { return containsFolded(r.Name, author_); }
    bool date(const model::tlitrec& r) const {
        return (undated(r) ? noDate : dateNumber(r.Abgdatum)) == date_;
    }
    static bool descriptor(const model::tlitrec& r, const std::string& query) {
        return inAnyDescriptor(r.diskriptor, query);
    }

    std::string title_, author_, descriptor1_, descriptor2_;
    std::int32_t date_;
    int currentYear_;
    SearchKey key_;
};

}  // namespace

namespace {

// Reads, some records ahead, the fields that the query's criteria read.
class ReadAhead {
  public:
    explicit ReadAhead(const Query& query)
        : descriptors_(query.readsDescriptors()), date_(query.readsDate()) {}
    void operator()(const model::tlitrec& later) const {
        __builtin_prefetch(later.Titel.data());
        __builtin_prefetch(later.Name.data());
        if (descriptors_) {
            __builtin_prefetch(later.diskriptor[1].data());
            __builtin_prefetch(later.diskriptor[3].data());
            __builtin_prefetch(later.diskriptor[5].data());
        }
        if (date_) __builtin_prefetch(later.Abgdatum.data());
    }

  private:
    bool descriptors_, date_;
};

// What one part of a pass keeps for itself, on a cache line of its own, so that parts
// side by side do not take the line from each other at every hit.
template <typename T>
struct alignas(64) OfPart {
    T value{};
};

// Calls visit(part, record, position) once for every record of the list, position being
// its place in records. A big list is looked through in parts side by side, and in the
// order in which its records lie in memory where that differs from the list's own, as
// after a sort: each part then reads one stretch of memory front to back.
template <typename Visit>
void lookThrough(model::Catalogue& catalogue, unsigned parts, const ReadAhead& readAhead,
                 const Visit& visit) {
    const model::MemoryOrder& inMemory = catalogue.recordsInMemoryOrder();
    const std::vector<model::plitrec>& records = catalogue.recordsInOrder();
    const std::size_t n = records.size();
    constexpr std::size_t ahead = 16;
    model::inParallel(parts, [&](unsigned part) {
        const std::size_t begin = model::sliceBegin(n, parts, part);
        const std::size_t end = model::sliceBegin(n, parts, part + 1);
        if (inMemory.empty()) {
            for (std::size_t k = begin; k < end; ++k) {
                if (k + ahead < end) readAhead(*records[k + ahead]);
                visit(part, *records[k], k);
            }
        } else {
            for (std::size_t i = begin; i < end; ++i) {
                if (i + ahead < end) readAhead(*inMemory.record(i + ahead));
                visit(part, *inMemory.record(i), inMemory.position(i));
            }
        }
    });
}

}  // namespace

void Suchen(model::Catalogue& catalogue, model::Namearray Name, model::Titelarray Titel,
            suchdiskriptorarray Disk, std::int32_t abgdatum, SearchKey Schluessel) {
    catalogue.releaseHits();
    const Query query(Name, Titel, Disk, abgdatum, Schluessel);

    // Each part of the list notes the places of its hits, which are then marked in a
    // map of the list: the hits are listed as the window lists the records, from
    // anfang, or from ende when the catalogue is shown the other way round.
    const std::vector<model::plitrec>& records = catalogue.recordsInOrder();
    const std::size_t n = records.size();
    const unsigned parts = model::workersFor(n);
    std::vector<OfPart<std::vector<std::uint32_t>>> found(parts);
    std::atomic<bool> noMemory{false};
    lookThrough(catalogue, parts, ReadAhead(query),
                [&](unsigned part, const model::tlitrec& r, std::size_t k) {
                    if (!query.matches(r)) return;
                    try {
                        found[part].value.push_back(static_cast<std::uint32_t>(k));
                    } catch (const std::bad_alloc&) {
                        noMemory = true;
                    }
                });
    // Short of memory, as when a hit node cannot be had.
    if (noMemory) throw std::bad_alloc();
    // One bit a record, in the list's order.
    std::vector<std::uint64_t> hit((n + 63) / 64, 0);
    for (const OfPart<std::vector<std::uint32_t>>& places : found)
        for (std::uint32_t k : places.value) hit[k / 64] |= std::uint64_t{1} << (k % 64);
    found.clear();
    model::psuchrec last = nullptr;
    const auto list = [&](std::size_t k) {
        const model::psuchrec node = catalogue.newHit(records[k]);
        if (last == nullptr)
            catalogue.sanfang = node;
        else
            last->next = node;
        last = node;
    };
    if (catalogue.flag.sortabwaerts) {
        for (std::size_t w = 0; w < hit.size(); ++w)
            for (std::uint64_t bits = hit[w]; bits != 0; bits &= bits - 1)
                list(w * 64 + static_cast<std::size_t>(std::countr_zero(bits)));
    } else {
        for (std::size_t w = hit.size(); w-- > 0;)
            for (std::uint64_t bits = hit[w]; bits != 0;) {
                const int top = 63 - std::countl_zero(bits);
                list(w * 64 + static_cast<std::size_t>(top));
                bits &= ~(std::uint64_t{1} << top);
            }
    }
}

void findOverdue(model::Catalogue& catalogue, std::int32_t today) {
    Suchen(catalogue, {}, {}, {}, today, overdue);
}

std::size_t countOverdue(model::Catalogue& catalogue, std::int32_t today) {
    const Query query(model::Namearray{}, model::Titelarray{}, suchdiskriptorarray{}, today,
                      overdue);
    const std::vector<model::plitrec>& records = catalogue.recordsInOrder();
    const unsigned parts = model::workersFor(records.size());
    std::vector<OfPart<std::size_t>> counts(parts);
    lookThrough(catalogue, parts, ReadAhead(query),
                [&](unsigned part, const model::tlitrec& r, std::size_t) {
                    counts[part].value += query.matches(r) ? 1 : 0;
                });
    std::size_t total = 0;
    for (const OfPart<std::size_t>& c : counts) total += c.value;
    return total;
}

}  // namespace search

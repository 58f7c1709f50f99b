// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every benchmark of the catalogue shares: the sizes, the generated catalogues, the
// open catalogue and its window, the two sides of a comparison and the table of ratios.
//
// A benchmark file registers its group with a rank; for every size, in turn, the groups
// add their benchmarks in rank order, so that a catalogue is loaded once per size and the
// table lists the rows in the same order every run:
//
//   void addSearch(std::size_t n) { bench::manual(benchmark::RegisterBenchmark(...), n); }
//   const bench::Group searchGroup(30, addSearch);
//
// Each side of a comparison takes one sample per iteration; the ratio in the table is the
// median of the subject's samples over the median of the baseline's.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "model/catalogue.h"
#include "ui/showwindow.h"

namespace bench {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The catalogue sizes every benchmark runs at, and the small catalogue the window's
// operations are held against.
inline constexpr std::size_t sizes[] = {1000, 100000, 1000000};
inline constexpr std::size_t smallN = 100;

// ---- timing -------------------------------------------------------------------------

// One side of a comparison: a sample per iteration (or per block of operations).
struct Stopwatch {
    std::vector<double> samples;
    Clock::time_point start;
    void begin() { start = Clock::now(); }
    // Ends the sample and returns its seconds.
    double end();
    void add(double seconds) { samples.push_back(seconds); }
    double median() const;
};

// Enters a row of the table: the subject's and the baseline's cost per operation (or the
// measured and the allowed bytes), the limit of their ratio and what the baseline is.
// Rows whose sizes count something other than records get a table of their own.
void note(const std::string& what, std::size_t n, double subject, double baseline, double limit,
          const std::string& against, const std::string& unit = "records");

// The end of a timed comparison: the medians of both sides into the table and into the
// benchmark's own counters.
void finish(benchmark::State& state, const std::string& what, std::size_t n,
            const Stopwatch& subject, const Stopwatch& baseline, double limit,
            const std::string& against, const std::string& unit = "records");

// A benchmark timed by its own stopwatch (the subject's side), in milliseconds, that runs
// until enough time has gone by at this size for a median to mean something.
benchmark::internal::Benchmark* manual(benchmark::internal::Benchmark* b, std::size_t n);
// The same for a step whose preparation off the clock costs far more than the step
// itself (a search before "Alles anzeigen", a sort before taking its order in): a run
// until the step's own time adds up would repeat the preparation for hours once the step
// takes microseconds, so it runs a fixed number of rounds, enough for a median.
benchmark::internal::Benchmark* manualRounds(benchmark::internal::Benchmark* b, std::size_t n);

// ---- data ---------------------------------------------------------------------------

// The folder of the generated catalogues and of whatever a benchmark writes.
const fs::path& dataDir();
// The generated catalogue of n records (made on first use).
const std::string& catalogue(std::size_t n);
std::string readAll(const std::string& path);
// Reads size bytes from fd into to, or as many as there are; writes size bytes of from,
// or as many as the file takes. The baselines' plain system calls.
void readFully(int fd, char* to, std::size_t size);
void writeFully(int fd, const char* from, std::size_t size);

// The end of a baseline save: fd (open on temp) is synced and closed, temp renamed to
// target and the folder synced, as a save makes its file durable.
void syncAndRename(int fd, const std::string& temp, const std::string& target);

// Runs a program with its standard input and output on files; its seconds, or -1 when
// it could not be started or failed.
// With peak, its peak resident bytes as well (which count what it shared with this
// process before its exec).
double runTimed(const std::vector<std::string>& args, const std::string& in, const std::string& out,
                long* peak = nullptr);
// The same from a small process of its own, so that the peak is the program's alone
// (the peak a process is told of its child counts what the child shared with it before
// its exec): the program's seconds, or -1, and its peak resident bytes in peak. Its
// standard output goes to /dev/null.
double runMeasured(const std::vector<std::string>& args, const std::string& in, long& peak);

// ---- the open catalogue ---------------------------------------------------------------

// The catalogue the program's frame holds: what the benchmarks load and the window shows.
model::Catalogue& books();

// The catalogue of n records loaded into the record list (closing the window of another
// size); a catalogue already loaded stays as it is.
void ensureLoaded(std::size_t n);
// Its window, made on first use.
ui::tShowWindow& ensureWindow(std::size_t n);
// Closes the window, which releases the records and the hits.
void closeWindow();
// Forgets which catalogue is loaded, after a benchmark that replaced or released it.
void forgetLoaded();

// ---- registration -----------------------------------------------------------------------

// A file's benchmarks, added size by size in rank order.
struct Group {
    Group(int rank, void (*add)(std::size_t n));
};

// A mode of the benchmark program run in a process of its own (`quillora_bench FLAG ...`),
// for measurements that must not see what the other benchmarks have left behind.
struct ChildMode {
    ChildMode(const char* flag, int (*run)(int argc, char** argv));
};

}  // namespace bench

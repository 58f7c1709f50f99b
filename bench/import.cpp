// SPDX-License-Identifier: GPL-3.0-or-later
// quillora-tool import, run as a program as a user runs it: a CSV of n books into a new
// catalogue, against reading that CSV into memory and writing and syncing a file of the
// catalogue's size; and its peak memory against 394 bytes per record.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/harness.h"

namespace bench {
namespace {

// The export of the catalogue of n records, made once: what is imported.
const std::string& exportedCsv(std::size_t n) {
    static std::map<std::size_t, std::string> made;
    auto it = made.find(n);
    if (it != made.end()) return it->second;
    const std::string csv = (dataDir() / ("katalog-" + std::to_string(n) + ".csv")).string();
    const std::string in = (dataDir() / "passwort.txt").string();
    { std::ofstream(in) << "\n"; }
    if (runTimed({QUILLORA_TOOL_PATH, "export", "--password-stdin", catalogue(n)}, in, csv) < 0)
        std::fprintf(stderr, "cannot export %zu records\n", n);
    return made[n] = csv;
}

// The baseline: the CSV read into fresh memory, touched once, then a new file of the
// catalogue's size (from a buffer made before the clock) written and synced, with its
// folder, as the import makes its new catalogue durable; target does not exist yet.
// To it comes the start and end of a program that does nothing (/bin/true), measured as
// the import is: the import is a program, and at a thousand records starting one costs
// more than that work itself. Export's baseline, cat, is a program too.
void readAndWrite(const std::string& csv, const std::vector<char>& file,
                  const std::string& target) {
    std::vector<char> data;
    {
        const int fd = ::open(csv.c_str(), O_RDONLY);
        data.resize(static_cast<std::size_t>(::lseek(fd, 0, SEEK_END)));
        ::lseek(fd, 0, SEEK_SET);
        readFully(fd, data.data(), data.size());
        ::close(fd);
        benchmark::DoNotOptimize(data.data());
    }
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    writeFully(fd, file.data(), file.size());
    ::fsync(fd);
    ::close(fd);
    const int folder = ::open(fs::path(target).parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    ::fsync(folder);
    ::close(folder);
}

void BM_Import(benchmark::State& state) {
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    const std::string& csv = exportedCsv(n);
    const std::string in = (dataDir() / "passwort.txt").string();
    const std::string target = (dataDir() / "importiert.lit").string();
    const std::string plain = (dataDir() / "roh-import.lit").string();
    const std::vector<std::string> import = {QUILLORA_TOOL_PATH, "import", "--password-stdin", csv,
                                             target};
    // What the tool holds for a catalogue of a few records: the part of its peak that
    // is not the catalogue's.
    long base = 0;
    fs::remove(target);
    runMeasured({QUILLORA_TOOL_PATH, "import", "--password-stdin", exportedCsv(smallN), target}, in,
                base);
    const std::vector<char> file(394 * (n + 1), 'x');
    Stopwatch s, b;
    long peak = 0;
    for (auto _ : state) {
        fs::remove(plain);
        long nothing = 0;
        const double start = runMeasured({"/bin/true"}, "/dev/null", nothing);
        const auto t0 = Clock::now();
        readAndWrite(csv, file, plain);
        b.add(std::chrono::duration<double>(Clock::now() - t0).count() + (start > 0 ? start : 0));
        fs::remove(target);
        const double t = runMeasured(import, in, peak);
        if (t < 0) state.SkipWithError("quillora-tool import failed");
        s.add(t > 0 ? t : 0);
        state.SetIterationTime(t > 0 ? t : 0);
    }
    fs::remove(target);
    fs::remove(plain);
    finish(state, "quillora-tool import", n, s, b, 3,
           "starting a program, reading the CSV, writing and syncing a new file of the "
           "catalogue's size");
    state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
    if (n >= 100000)
        note("peak memory during import", n, static_cast<double>(peak - base), 394.0 * n, 1.3,
             "394 bytes per record");
}

void addImport(std::size_t n) {
    auto* b = manual(
        benchmark::RegisterBenchmark("import", BM_Import)->Args({static_cast<std::int64_t>(n)}), n);
    // A million records take seconds a side, most of it in syncs that vary from one to
    // the next: enough of them for a median.
    if (n >= 1000000) b->MinTime(8.0);
}
const Group importGroup(61, addImport);

}  // namespace
}  // namespace bench

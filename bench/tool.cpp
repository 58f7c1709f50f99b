// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line tool, run as a program of its own as a user runs it: the export of
// the catalogue of n records into a file, against cat of the catalogue file into one.

#include <algorithm>
#include <fstream>
#include <string>

#include "bench/harness.h"

namespace bench {
namespace {

void BM_Export(benchmark::State& state) {
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    const std::string& path = catalogue(n);
    const std::string in = (dataDir() / "passwort.txt").string();
    { std::ofstream(in) << "\n"; }
    // Each side writes a new file of its own on the same file system, through its
    // standard output, and neither syncs it: the export's --output would sync, cat does
    // not. The file of the run before is removed before the clock starts, so that
    // neither pays for truncating the other's (cat's is almost four times the CSV).
    const std::string catOut = (dataDir() / "cat.out").string();
    const std::string out = (dataDir() / "export.out").string();
    Stopwatch s, b;
    for (auto _ : state) {
        fs::remove(catOut);
        b.begin();
        if (runTimed({"/bin/cat", path}, in, catOut) < 0) state.SkipWithError("cat failed");
        b.end();
        fs::remove(out);
        s.begin();
        if (runTimed({QUILLORA_TOOL_PATH, "--password-stdin", "export", path}, in, out) < 0)
            state.SkipWithError("quillora-tool export failed");
        state.SetIterationTime(s.end());
    }
    fs::remove(catOut);
    fs::remove(out);
    finish(state, "quillora-tool export", n, s, b, 3, "cat of the file into a new file");
    // Its peak memory, less what the tool holds for a catalogue of a few records.
    long peak = 0, base = 0;
    runMeasured({QUILLORA_TOOL_PATH, "--password-stdin", "export", catalogue(smallN)}, in, base);
    if (runMeasured({QUILLORA_TOOL_PATH, "--password-stdin", "export", path}, in, peak) < 0)
        state.SkipWithError("quillora-tool export failed");
    state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
    if (n >= 100000)
        note("peak memory during export", n, static_cast<double>(std::max(peak - base, 0L)),
             394.0 * n, 1.3, "394 bytes per record");
}

void addTool(std::size_t n) {
    manual(benchmark::RegisterBenchmark("export", BM_Export)->Args({static_cast<std::int64_t>(n)}),
           n);
}
const Group tool(60, addTool);

}  // namespace
}  // namespace bench

// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line tool, run as a program of its own as a user runs it.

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
    const std::string out = (dataDir() / "export.out").string();
    Stopwatch s, b;
    for (auto _ : state) {
        b.begin();
        if (runTimed({"/bin/cat", path}, in, out) < 0) state.SkipWithError("cat failed");
        b.end();
        s.begin();
        if (runTimed({QUILLORA_TOOL_PATH, "--password-stdin", "export", path}, in, out) < 0)
            state.SkipWithError("quillora-tool export failed");
        state.SetIterationTime(s.end());
    }
    fs::remove(out);
    finish(state, "quillora-tool export", n, s, b, 3, "cat of the file");
}

void addTool(std::size_t n) {
    manual(benchmark::RegisterBenchmark("export", BM_Export)->Args({static_cast<std::int64_t>(n)}),
           n);
}
const Group tool(60, addTool);

}  // namespace
}  // namespace bench

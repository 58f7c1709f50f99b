// SPDX-License-Identifier: GPL-3.0-or-later
// The benchmarks of the catalogue at 1,000, 100,000 and 1,000,000 records, and of
// storing a memo of 250 to 2,000 lines. Each operation is timed together with a
// baseline in the same run and reported as the ratio of the two medians; the tables at
// the end list every ratio with the limit it must keep (one table for each thing the
// sizes count), and the number of cores the run had.
//
//   quillora_bench [google benchmark options]    (scripts/bench runs it)
//   quillora_bench FLAG ...                       (internal: a measurement of its own)

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <thread>
#include <utility>

#include "bench/corpus.h"
#include "bench/harness.h"
#include "model/litrec.h"
#include "storage/catalogue_file.h"
#include "storage/password.h"
#include "ui/litapp.h"
#include "ui/litwindow.h"

extern char** environ;

namespace bench {
namespace {

struct Result {
    double subject = 0;   // seconds per operation (or the bytes for memory)
    double baseline = 0;  // seconds per baseline operation (or the bytes allowed)
    double limit = 0;
    std::string against;
    std::string unit;  // what the sizes count
};
// By operation, then by size; the last run of a benchmark wins.
std::map<std::string, std::map<std::size_t, Result>> results;
std::vector<std::string> order;

fs::path folder;
std::size_t loadedN = 0;
ui::tShowWindow* window = nullptr;
std::unique_ptr<ui::tlitapp> app;

std::vector<std::pair<int, void (*)(std::size_t)>>& groups() {
    static std::vector<std::pair<int, void (*)(std::size_t)>> g;
    return g;
}

std::vector<std::pair<const char*, int (*)(int, char**)>>& childModes() {
    static std::vector<std::pair<const char*, int (*)(int, char**)>> m;
    return m;
}

}  // namespace

double Stopwatch::end() {
    const double s = std::chrono::duration<double>(Clock::now() - start).count();
    samples.push_back(s);
    return s;
}

double Stopwatch::median() const {
    if (samples.empty()) return 0;
    std::vector<double> v = samples;
    const std::size_t mid = v.size() / 2;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(mid), v.end());
    if (v.size() % 2 == 1) return v[mid];
    const double upper = v[mid];
    return (*std::max_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(mid)) + upper) / 2;
}

void note(const std::string& what, std::size_t n, double subject, double baseline, double limit,
          const std::string& against, const std::string& unit) {
    if (!results.contains(what)) order.push_back(what);
    results[what][n] = Result{subject, baseline, limit, against, unit};
}

void finish(benchmark::State& state, const std::string& what, std::size_t n,
            const Stopwatch& subject, const Stopwatch& baseline, double limit,
            const std::string& against, const std::string& unit) {
    const double s = subject.median();
    const double b = baseline.median();
    state.counters["baseline_ms"] = b * 1e3;
    state.counters["ratio"] = s / b;
    note(what, n, s, b, limit, against, unit);
}

benchmark::internal::Benchmark* manual(benchmark::internal::Benchmark* b, std::size_t n) {
    // Enough rounds for a median: the probe rounds of Google Benchmark come on top.
    return b->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(n >= 1000000 ? 2.0 : 0.5);
}

benchmark::internal::Benchmark* manualRounds(benchmark::internal::Benchmark* b, std::size_t n) {
    return b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(n >= 1000000 ? 40 : 200);
}

const fs::path& dataDir() {
    return folder;
}

const std::string& catalogue(std::size_t n) {
    static std::map<std::size_t, std::string> made;
    auto it = made.find(n);
    if (it != made.end()) return it->second;
    const std::string path = (folder / ("katalog-" + std::to_string(n) + ".lit")).string();
    writeCatalogue(path, n);
    return made[n] = path;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void readFully(int fd, char* to, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
        const ssize_t r = ::read(fd, to + got, size - got);
        if (r <= 0) break;
        got += static_cast<std::size_t>(r);
    }
}

void writeFully(int fd, const char* from, std::size_t size) {
    std::size_t put = 0;
    while (put < size) {
        const ssize_t w = ::write(fd, from + put, size - put);
        if (w <= 0) break;
        put += static_cast<std::size_t>(w);
    }
}

void syncAndRename(int fd, const std::string& temp, const std::string& target) {
    ::fsync(fd);
    ::close(fd);
    ::rename(temp.c_str(), target.c_str());
    const int d = ::open(fs::path(target).parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    ::fsync(d);
    ::close(d);
}

double runTimed(const std::vector<std::string>& args, const std::string& in, const std::string& out,
                long* peak) {
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto t0 = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (spawned != 0) return -1;
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    if (peak != nullptr) *peak = usage.ru_maxrss * 1024L;
    const double t = std::chrono::duration<double>(Clock::now() - t0).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? t : -1;
}

model::Catalogue& books() {
    return static_cast<ui::tlitwindow&>(*app->MainWindow).catalogue;
}

void closeWindow() {
    if (window == nullptr) return;
    books().flag.filesaved = true;
    window->CloseWindow();  // releases the records and the hits
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window = nullptr;
    loadedN = 0;
}

void forgetLoaded() {
    closeWindow();
    loadedN = 0;
}

void ensureLoaded(std::size_t n) {
    if (loadedN == n) return;
    closeWindow();
    books().releaseHits();
    books().releaseRecords();
    books().flag.suche_ein = false;
    if (storage::datei_oeffnen(books(), catalogue(n)) != 0) {
        std::fprintf(stderr, "cannot load %zu records\n", n);
        std::exit(1);
    }
    loadedN = n;
}

ui::tShowWindow& ensureWindow(std::size_t n) {
    ensureLoaded(n);
    if (window != nullptr) return *window;
    ui::tDateiUebergaberec rec;
    rec.Passwortzgr = ui::newPasswordBuffer();
    storage::passwort_verschluesseln(rec.Passwortzgr.get());
    rec.Datei = catalogue(n);
    rec.MenueHandle = app->MainWindow->menu();
    window = static_cast<ui::tShowWindow*>(
        platform::Application->MakeWindow(std::make_unique<ui::tShowWindow>(
            app->MainWindow.get(), books(), static_cast<ui::tlitwindow&>(*app->MainWindow).memos,
            std::move(rec))));
    books().flag.pAktiver_Datensatz = books().anfang;
    return *window;
}

Group::Group(int rank, void (*add)(std::size_t n)) {
    groups().emplace_back(rank, add);
}

ChildMode::ChildMode(const char* flag, int (*run)(int argc, char** argv)) {
    childModes().emplace_back(flag, run);
}

namespace {

// In a process of its own (`quillora_bench --measured IN PROGRAM ARGS...`): runs the
// program and prints its seconds and its peak resident bytes. The peak a process is told of its
// child counts the memory the child shared with it before its exec, so the child is started from
// this small process rather than from the benchmark holding its catalogues.
int measuredChild(int argc, char** argv) {
    if (argc < 4) return 2;
    long peak = 0;
    const double t =
        runTimed(std::vector<std::string>(argv + 3, argv + argc), argv[2], "/dev/null", &peak);
    if (t < 0) return 1;
    std::printf("%.9f %ld\n", t, peak);
    return 0;
}
const ChildMode measuredMode("--measured", measuredChild);

}  // namespace

double runMeasured(const std::vector<std::string>& args, const std::string& in, long& peak) {
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string out = (dataDir() / "measured.out").string();
    std::vector<std::string> call = {self, "--measured", in};
    call.insert(call.end(), args.begin(), args.end());
    double t = -1;
    if (runTimed(call, "/dev/null", out) >= 0) std::ifstream(out) >> t >> peak;
    fs::remove(out);
    return t;
}

namespace {

void registerAll() {
    std::stable_sort(groups().begin(), groups().end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t n : sizes)
        for (const auto& g : groups()) g.second(n);
}

std::string sizeName(std::size_t n) {
    return n >= 1000000 ? std::to_string(n / 1000000) + "M"
           : n >= 1000  ? std::to_string(n / 1000) + "k"
                        : std::to_string(n);
}

// The table of the rows whose sizes count unit, with a column for every size they were
// run at; false when a ratio is over its limit.
bool printTable(const std::string& unit) {
    std::vector<std::size_t> columns;
    for (const std::string& what : order)
        for (const auto& [n, r] : results[what])
            if (r.unit == unit && std::ranges::find(columns, n) == columns.end())
                columns.push_back(n);
    std::ranges::sort(columns);
    std::printf("\n| what (%s) | against | limit |", unit.c_str());
    for (std::size_t n : columns) std::printf(" %s |", sizeName(n).c_str());
    std::printf("\n| --- | --- | --- |");
    for (std::size_t i = 0; i < columns.size(); ++i) std::printf(" --- |");
    std::printf("\n");
    bool allHold = true;
    for (const std::string& what : order) {
        const auto& byN = results[what];
        const Result& any = byN.begin()->second;
        if (any.unit != unit) continue;
        std::printf("| %s | %s | %.1f |", what.c_str(), any.against.c_str(), any.limit);
        for (std::size_t n : columns) {
            auto it = byN.find(n);
            if (it == byN.end()) {
                std::printf(" – |");
                continue;
            }
            const double ratio = it->second.subject / it->second.baseline;
            const bool holds = ratio <= it->second.limit;
            allHold = allHold && holds;
            std::printf(" %.2f%s |", ratio, holds ? "" : " **over**");
        }
        std::printf("\n");
    }
    return allHold;
}

void printTables() {
    std::printf("\nOn %u cores:\n", std::thread::hardware_concurrency());
    std::vector<std::string> units;
    for (const std::string& what : order) {
        const std::string& unit = results[what].begin()->second.unit;
        if (std::ranges::find(units, unit) == units.end()) units.push_back(unit);
    }
    bool allHold = true;
    for (const std::string& unit : units) allHold = printTable(unit) && allHold;
    std::printf("\n%s\n",
                allHold ? "Every ratio holds." : "Some ratios do not hold (marked **over**).");
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
    if (argc >= 2)
        for (const auto& [flag, run] : bench::childModes())
            if (std::strcmp(argv[1], flag) == 0) return run(argc, argv);

    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication qt(argc, argv);
    benchmark::Initialize(&argc, argv);

    const char* dir = std::getenv("QUILLORA_BENCH_DIR");
    bench::folder =
        dir ? bench::fs::path(dir)
            : bench::fs::temp_directory_path() / ("quillora-bench-" + std::to_string(::getpid()));
    bench::fs::create_directories(bench::folder);

    bench::app = std::make_unique<ui::tlitapp>();
    bench::app->InitInstance();
    bench::registerAll();
    benchmark::RunSpecifiedBenchmarks();
    bench::closeWindow();
    bench::app->Done();
    bench::app.reset();
    benchmark::Shutdown();
    bench::printTables();
    if (dir == nullptr) bench::fs::remove_all(bench::folder);
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The benchmarks of the catalogue at 1,000, 100,000 and 1,000,000 records. Each
// operation is timed together with a baseline in the same run, most of them
// interleaved iteration by iteration, and reported as the ratio of the two; the table
// at the end lists every ratio with the limit it must keep.
//
//   quillora_bench [google benchmark options]    (scripts/bench runs it)
//   quillora_bench --rss FILE                     (internal: memory after loading)

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/corpus.h"
#include "model/litrec.h"
#include "resources/ids.h"
#include "search/sortieren.h"
#include "search/suchen.h"
#include "storage/atomic_file.h"
#include "storage/catalogue_file.h"
#include "storage/password.h"
#include "ui/litapp.h"
#include "ui/showwindow.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::size_t sizes[] = {1000, 100000, 1000000};
constexpr std::size_t smallN = 100;  // the size the window operations are held against

// ---- results ----------------------------------------------------------------------

struct Result {
    double subject = 0;   // seconds per operation
    double baseline = 0;  // seconds per baseline operation (or the bytes for memory)
    double limit = 0;
    std::string against;
};
// By operation, then by size; the last run of a benchmark wins.
std::map<std::string, std::map<std::size_t, Result>> results;
std::vector<std::string> order;

void note(const std::string& what, std::size_t n, double subject, double baseline, double limit,
          const std::string& against) {
    if (!results.contains(what)) order.push_back(what);
    results[what][n] = Result{subject, baseline, limit, against};
}

// Accumulates the time of one side of a comparison.
struct Stopwatch {
    double total = 0;
    Clock::time_point start;
    void begin() { start = Clock::now(); }
    double end() {
        const double s = std::chrono::duration<double>(Clock::now() - start).count();
        total += s;
        return s;
    }
};

void finish(benchmark::State& state, const std::string& what, std::size_t n,
            const Stopwatch& subject, const Stopwatch& baseline, double limit,
            const std::string& against) {
    const double it = static_cast<double>(state.iterations());
    const double ratio = subject.total / baseline.total;
    state.counters["baseline_ms"] = baseline.total / it * 1e3;
    state.counters["ratio"] = ratio;
    note(what, n, subject.total / it, baseline.total / it, limit, against);
}

// ---- data -------------------------------------------------------------------------

fs::path dataDir;

const std::string& catalogue(std::size_t n) {
    static std::map<std::size_t, std::string> made;
    auto it = made.find(n);
    if (it != made.end()) return it->second;
    const std::string path = (dataDir / ("katalog-" + std::to_string(n) + ".lit")).string();
    bench::writeCatalogue(path, n);
    return made[n] = path;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The open catalogue and, once needed, its window.
std::size_t loadedN = 0;
ui::tShowWindow* window = nullptr;
std::unique_ptr<ui::tlitapp> app;

void closeWindow() {
    if (window == nullptr) return;
    model::flag->filesaved = true;
    window->CloseWindow();  // releases the records and the hits
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window = nullptr;
    loadedN = 0;
}

void ensureLoaded(std::size_t n) {
    if (loadedN == n) return;
    closeWindow();
    model::releaseHits();
    model::releaseRecords();
    model::flag->suche_ein = false;
    if (storage::datei_oeffnen(catalogue(n)) != 0) {
        std::fprintf(stderr, "cannot load %zu records\n", n);
        std::exit(1);
    }
    loadedN = n;
}

ui::tShowWindow& ensureWindow(std::size_t n) {
    ensureLoaded(n);
    if (window != nullptr) return *window;
    ui::tDateiUebergaberec rec;
    rec.Passwortzgr = new model::Titelarray{};
    storage::passwort_verschluesseln(rec.Passwortzgr);
    rec.Datei = catalogue(n);
    rec.MenueHandle = app->MainWindow->menu();
    window = static_cast<ui::tShowWindow*>(
        platform::Application->MakeWindow(new ui::tShowWindow(app->MainWindow.get(), rec)));
    model::flag->pAktiver_Datensatz = model::anfang;
    return *window;
}

// ---- load and save ------------------------------------------------------------------

void BM_Load(benchmark::State& state) {
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    const std::string& path = catalogue(n);
    closeWindow();
    loadedN = 0;
    Stopwatch s, b;
    std::vector<char> buffer;
    for (auto _ : state) {
        b.begin();
        {
            // The baseline: one read of the whole file into memory.
            const int fd = ::open(path.c_str(), O_RDONLY);
            struct stat st {};
            ::fstat(fd, &st);
            buffer.resize(static_cast<std::size_t>(st.st_size));
            std::size_t got = 0;
            while (got < buffer.size()) {
                const ssize_t r = ::read(fd, buffer.data() + got, buffer.size() - got);
                if (r <= 0) break;
                got += static_cast<std::size_t>(r);
            }
            ::close(fd);
            benchmark::DoNotOptimize(buffer.data());
        }
        b.end();
        // The previous round's records go before the clock starts: in the program the
        // old catalogue is released when its window closes, not by the next load.
        model::releaseHits();
        model::releaseRecords();
        s.begin();
        const auto code = storage::datei_oeffnen(path);
        state.SetIterationTime(s.end());
        benchmark::DoNotOptimize(code);
    }
    loadedN = n;
    finish(state, "load", n, s, b, 3, "one read of the whole file");
}

void BM_Save(benchmark::State& state) {
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    ensureLoaded(n);
    const std::string bytes = readAll(catalogue(n));
    const std::string target = (dataDir / "gespeichert.lit").string();
    const std::string plain = (dataDir / "roh.lit").string();
    const std::string plainTemp = (dataDir / "roh.tmp").string();
    const std::string dir = dataDir.string();
    { std::ofstream(target, std::ios::binary) << "x"; }
    model::Titelarray pw{};
    storage::passwort_verschluesseln(&pw);
    Stopwatch s, b;
    for (auto _ : state) {
        b.begin();
        {
            // The baseline: one write of the same bytes, fsync, rename, fsync of the folder.
            const int fd = ::open(plainTemp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            std::size_t put = 0;
            while (put < bytes.size()) {
                const ssize_t w = ::write(fd, bytes.data() + put, bytes.size() - put);
                if (w <= 0) break;
                put += static_cast<std::size_t>(w);
            }
            ::fsync(fd);
            ::close(fd);
            ::rename(plainTemp.c_str(), plain.c_str());
            const int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
            ::fsync(d);
            ::close(d);
        }
        b.end();
        s.begin();
        const auto code = storage::Datei_Speichern(target, pw);
        state.SetIterationTime(s.end());
        if (code != 0) state.SkipWithError("save failed");
    }
    fs::remove(target);
    fs::remove(storage::backupName(target));
    fs::remove(plain);
    finish(state, "save, with its syncs", n, s, b, 2, "one write + fsync + rename + folder fsync");
}

// ---- search -------------------------------------------------------------------------

struct Query {
    const char* what;
    const char* titel;
    const char* name;
    const char* disk;
    bool overdue;
};
constexpr Query queries[] = {
    {"search: title", "garten", "", "", false},
    {"search: author", "", "mann", "", false},
    {"search: keywords", "", "", "roman", false},
    {"search: overdue", "", "", "", true},
};

// The baseline: one memmem pass over the same fields of every record.
std::size_t memmemPass(const Query& q) {
    std::size_t hits = 0;
    const auto in = [](const auto& field, const char* needle) {
        const std::size_t len = std::strlen(needle);
        return ::memmem(field.data(), std::strlen(field.data()), needle, len) != nullptr;
    };
    const char* date = "12.";
    for (model::plitrec p = model::anfang; p != nullptr; p = p->next) {
        bool t = false;
        if (q.overdue) {
            t = in(p->Abgdatum, date);
        } else if (*q.titel) {
            t = in(p->Titel, q.titel);
        } else if (*q.name) {
            t = in(p->Name, q.name);
        } else {
            for (int i = 1; i <= 5 && !t; ++i) t = in(p->diskriptor[i], q.disk);
        }
        hits += t;
    }
    return hits;
}

void BM_Search(benchmark::State& state) {
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    const Query& q = queries[state.range(1)];
    ensureLoaded(n);
    model::Namearray name{};
    model::Titelarray titel{};
    search::suchdiskriptorarray disk;
    model::setText(name, q.name);
    model::setText(titel, q.titel);
    model::setText(disk[1], q.disk);
    Stopwatch s, b;
    for (auto _ : state) {
        b.begin();
        benchmark::DoNotOptimize(memmemPass(q));
        b.end();
        s.begin();
        if (q.overdue)
            search::Suchen(name, titel, disk, search::dayNumber(2026, 12, 22), search::overdue);
        else
            search::Suchen(name, titel, disk, 0, search::anyCriterion);
        state.SetIterationTime(s.end());
    }
    model::releaseHits();
    finish(state, q.what, n, s, b, 3, "one memmem pass over the same fields");
}

// ---- sort ---------------------------------------------------------------------------

struct KeyAndRecord {
    model::Titelarray key;
    model::plitrec record;
};

void BM_Sort(benchmark::State& state) {
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    const auto kriterium = static_cast<std::uint16_t>(state.range(1));
    ensureLoaded(n);
    // The file order, put back before every sort.
    std::vector<model::plitrec> fileOrder;
    for (model::plitrec p = model::anfang; p != nullptr; p = p->next) fileOrder.push_back(p);
    std::vector<KeyAndRecord> pairs;
    for (model::plitrec p : fileOrder) {
        KeyAndRecord e{search::sortKey(*p, kriterium), p};
        for (char& c : e.key)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        pairs.push_back(e);
    }
    const auto less = [](const KeyAndRecord& a, const KeyAndRecord& b) {
        return std::strncmp(a.key.data(), b.key.data(), a.key.size()) < 0;
    };
    model::flag->sortkriterium = kriterium;
    Stopwatch s, b;
    std::vector<KeyAndRecord> work;
    for (auto _ : state) {
        work = pairs;
        b.begin();
        std::stable_sort(work.begin(), work.end(), less);
        b.end();
        benchmark::DoNotOptimize(work.data());
        model::anfang = model::ende = nullptr;
        for (model::plitrec p : fileOrder) model::appendRecord(p);
        s.begin();
        search::lstsortieren();
        state.SetIterationTime(s.end());
    }
    model::anfang = model::ende = nullptr;
    for (model::plitrec p : fileOrder) model::appendRecord(p);
    model::flag->sortkriterium = 1;
    finish(state, kriterium == 2 ? "sort by author" : "sort by title", n, s, b, 2,
           "std::stable_sort of (folded key, pointer)");
}

// ---- the window -----------------------------------------------------------------------

enum WindowOp { paintOp, clickOp, keysOp, hitKeysOp };
constexpr const char* windowOpNames[] = {"paint of the last screen", "a click on the last screen",
                                         "Up/Down on the last screen",
                                         "Up/Down at the end of a hit list of every other record"};

// One catalogue's lists, parked out of the globals while the other one is in.
struct Lists {
    model::plitrec anfang = nullptr, ende = nullptr;
    model::psuchrec sanfang = nullptr;
    std::uint32_t datensatzzahl = 0;
    model::plitrec aktiv = nullptr;
};

void swapLists(Lists& other) {
    std::swap(model::anfang, other.anfang);
    std::swap(model::ende, other.ende);
    std::swap(model::sanfang, other.sanfang);
    std::swap(model::flag->datensatzzahl, other.datensatzzahl);
    std::swap(model::flag->pAktiver_Datensatz, other.aktiv);
    ++model::listVersion;
}

// Puts the window on the last screen of the list that is in, with the current record in
// the middle of it, and runs the operation once so that everything it builds is built.
void enter(ui::tShowWindow& w, WindowOp op, long rows, const std::function<void()>& once) {
    long shown = 0;
    if (op == hitKeysOp)
        for (model::psuchrec h = model::sanfang; h != nullptr; h = h->next) ++shown;
    else
        shown = static_cast<long>(model::flag->datensatzzahl);
    model::flag->suche_ein = op == hitKeysOp;
    w.Scroller->SetRange(0, shown);
    w.Scroller->ScrollTo(0, std::max(0L, shown - rows));
    model::plitrec aktiv = nullptr;
    long k = 0;
    if (op == hitKeysOp) {
        for (model::psuchrec h = model::sanfang; h != nullptr; h = h->next, ++k)
            if (k == std::max(0L, shown - rows / 2)) aktiv = h->pElement;
    } else {
        aktiv = model::ende;
        for (; k < rows / 2 && aktiv->prev != nullptr; ++k) aktiv = aktiv->prev;
    }
    model::flag->pAktiver_Datensatz = aktiv;
    once();
}

void BM_Window(benchmark::State& state) {
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    const auto op = static_cast<WindowOp>(state.range(1));
    ui::tShowWindow& w = ensureWindow(n);
    auto* view = qobject_cast<QAbstractScrollArea*>(w.widget());
    const long rows = std::max(1, view->viewport()->height() / model::zeilengroesse - 1);
    auto once = [&] {
        switch (op) {
            case paintOp:
                benchmark::DoNotOptimize(view->viewport()->grab());
                break;
            case clickOp:
                w.wmlbuttondown(platform::Message{1, 10, 25 + 20 * static_cast<int>(rows / 2)});
                break;
            case keysOp:
            case hitKeysOp:
                w.WMkeydown(platform::Message{ids::VK_DOWN, 0, 0});
                w.WMkeydown(platform::Message{ids::VK_UP, 0, 0});
                break;
        }
    };
    auto block = [&](int count) {
        const auto t0 = Clock::now();
        for (int i = 0; i < count; ++i) once();
        return std::chrono::duration<double>(Clock::now() - t0).count();
    };
    // The hit list: every other record.
    auto makeHits = [] {
        bool take = true;
        for (model::plitrec p = model::anfang; p != nullptr; p = p->next, take = !take)
            if (take) model::sanfang = new model::tsuchrec{model::sanfang, p};
    };
    if (op == hitKeysOp) makeHits();

    // The baseline: the same window on a catalogue of 100 records, swapped in and out
    // block by block, so that both sides meet the same state of the machine.
    Lists other;
    swapLists(other);
    if (storage::datei_oeffnen(catalogue(smallN)) != 0) std::exit(1);
    if (op == hitKeysOp) makeHits();
    swapLists(other);  // the big catalogue is in again

    constexpr int rounds = 5;
    const int perBlock = op == paintOp ? 40 : 400;
    Stopwatch s, b;
    for (auto _ : state) {
        double big = 0;
        for (int r = 0; r < rounds; ++r) {
            enter(w, op, rows, once);
            const double t = block(perBlock);
            big += t;
            s.total += t;
            swapLists(other);
            enter(w, op, rows, once);
            b.total += block(perBlock);
            swapLists(other);
        }
        state.SetIterationTime(big / (rounds * perBlock));
    }
    // The small catalogue goes; the big one stays for the next benchmark.
    swapLists(other);
    model::releaseHits();
    model::releaseRecords();
    swapLists(other);
    model::releaseHits();
    model::flag->suche_ein = false;
    w.Scroller->SetRange(0, static_cast<long>(model::flag->datensatzzahl));
    const double it = static_cast<double>(state.iterations()) * rounds * perBlock;
    state.counters["baseline_ms"] = b.total / it * 1e3;
    state.counters["ratio"] = s.total / b.total;
    note(windowOpNames[op], n, s.total / it, b.total / it, 1.5, "the same at 100 records");
}

// ---- export -------------------------------------------------------------------------

double runTimed(const std::vector<std::string>& args, const std::string& in,
                const std::string& out) {
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto t0 = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    const double t = std::chrono::duration<double>(Clock::now() - t0).count();
    posix_spawn_file_actions_destroy(&fa);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? t : -1;
}

void BM_Export(benchmark::State& state) {
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    const std::string& path = catalogue(n);
    const std::string in = (dataDir / "passwort.txt").string();
    { std::ofstream(in) << "\n"; }
    const std::string out = (dataDir / "export.out").string();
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
    finish(state, "quillora-tool export", n, s, b, 8, "cat of the file");
}

// ---- memory -------------------------------------------------------------------------

// The resident anonymous memory (the heap and the like); code and file pages touched
// for the first time are no memory the catalogue takes.
long residentBytes() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("RssAnon:", 0) == 0) return std::stol(line.substr(8)) * 1024;
    return 0;
}

// In a fresh process, so that no memory freed before is taken again unseen.
int rssChild(const char* path) {
    model::flag = new model::flagrec;
    const long before = residentBytes();
    if (storage::datei_oeffnen(path) != 0) return 1;
    const long after = residentBytes();
    std::printf("%ld\n", after - before);
    return 0;
}

void BM_Memory(benchmark::State& state) {
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    const std::string& path = catalogue(n);
    const std::string out = (dataDir / "rss.out").string();
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    double growth = 0;
    for (auto _ : state) {
        const double t = runTimed({self, "--rss", path}, "/dev/null", out);
        state.SetIterationTime(t > 0 ? t : 0);
        std::ifstream in(out);
        in >> growth;
    }
    fs::remove(out);
    const double base = 394.0 * static_cast<double>(n);
    state.counters["rss_growth_MB"] = growth / 1e6;
    state.counters["ratio"] = growth / base;
    note("memory after loading (RSS growth)", n, growth, base, 1.3, "394 bytes per record");
}

// Fewer iterations where one costs seconds.
void tune(benchmark::internal::Benchmark* b, std::size_t n, int big) {
    b->UseManualTime()->Unit(benchmark::kMillisecond);
    if (n >= 1000000)
        b->Iterations(big);
    else if (n >= 100000)
        b->Iterations(std::max(3, big * 3));
    else
        b->MinTime(0.2);
}

void registerAll() {
    for (std::size_t n : sizes) {
        const auto N = static_cast<std::int64_t>(n);
        tune(benchmark::RegisterBenchmark("load", BM_Load)->Args({N}), n, 2);
        tune(benchmark::RegisterBenchmark("save", BM_Save)->Args({N}), n, 2);
        for (std::int64_t q = 0; q < 4; ++q)
            tune(benchmark::RegisterBenchmark(queries[q].what, BM_Search)->Args({N, q}), n, 3);
        tune(benchmark::RegisterBenchmark("sort by title", BM_Sort)->Args({N, 1}), n, 2);
        tune(benchmark::RegisterBenchmark("sort by author", BM_Sort)->Args({N, 2}), n, 2);
        for (std::int64_t op = 0; op < 4; ++op)
            benchmark::RegisterBenchmark(windowOpNames[op], BM_Window)
                ->Args({N, op})
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
        tune(benchmark::RegisterBenchmark("export", BM_Export)->Args({N}), n, 2);
        tune(benchmark::RegisterBenchmark("memory", BM_Memory)->Args({N}), n, 1);
    }
}

std::string sizeName(std::size_t n) {
    return n >= 1000000 ? "1M" : n >= 1000 ? std::to_string(n / 1000) + "k" : std::to_string(n);
}

void printTable() {
    std::printf("\n| what | against | limit |");
    for (std::size_t n : sizes) std::printf(" %s |", sizeName(n).c_str());
    std::printf("\n| --- | --- | --- |");
    for (std::size_t i = 0; i < std::size(sizes); ++i) std::printf(" --- |");
    std::printf("\n");
    bool allHold = true;
    for (const std::string& what : order) {
        const auto& byN = results[what];
        const Result& any = byN.begin()->second;
        std::printf("| %s | %s | %.1f |", what.c_str(), any.against.c_str(), any.limit);
        for (std::size_t n : sizes) {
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
    std::printf("\n%s\n",
                allHold ? "Every ratio holds." : "Some ratios do not hold (marked **over**).");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--rss") == 0) return rssChild(argv[2]);

    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication qt(argc, argv);
    benchmark::Initialize(&argc, argv);

    const char* dir = std::getenv("QUILLORA_BENCH_DIR");
    dataDir = dir ? fs::path(dir)
                  : fs::temp_directory_path() / ("quillora-bench-" + std::to_string(::getpid()));
    fs::create_directories(dataDir);

    app = std::make_unique<ui::tlitapp>();
    app->InitInstance();
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    closeWindow();
    model::releaseHits();
    model::releaseRecords();
    app->Done();
    app.reset();
    benchmark::Shutdown();
    printTable();
    if (dir == nullptr) fs::remove_all(dataDir);
    return 0;
}

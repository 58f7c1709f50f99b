// SPDX-License-Identifier: GPL-3.0-or-later
// Loading and saving the catalogue file, and the memory a catalogue takes.

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

#include "bench/harness.h"
#include "model/litrec.h"
#include "storage/atomic_file.h"
#include "storage/catalogue_file.h"
#include "storage/password.h"
#include "ui/litapp.h"
#include "ui/litwindow.h"

namespace bench {
namespace {

// ---- load ---------------------------------------------------------------------------

// The baseline of a load: the file read into fresh memory, a mapping of its size that
// no one has touched yet, so that it pays for its pages as the records of a load do.
double readIntoFreshMemory(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    struct stat st {};
    ::fstat(fd, &st);
    const auto size = static_cast<std::size_t>(st.st_size);
    void* fresh = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (fresh == MAP_FAILED) {
        ::close(fd);
        return -1;
    }
    char* buffer = static_cast<char*>(fresh);
    const auto t0 = Clock::now();
    readFully(fd, buffer, size);
    const double t = std::chrono::duration<double>(Clock::now() - t0).count();
    benchmark::DoNotOptimize(buffer[size / 2]);
    ::munmap(fresh, size);
    ::close(fd);
    return t;
}

void BM_Load(benchmark::State& state) {
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    const std::string& path = catalogue(n);
    forgetLoaded();
    Stopwatch s, b;
    for (auto _ : state) {
        b.add(readIntoFreshMemory(path));
        // The previous round's records go before the clock starts: in the program the
        // old catalogue is released when its window closes, not by the next load.
        books().releaseHits();
        books().releaseRecords();
        s.begin();
        const auto code = storage::datei_oeffnen(books(), path);
        state.SetIterationTime(s.end());
        if (code != 0) state.SkipWithError("load failed");
    }
    books().releaseHits();
    books().releaseRecords();
    finish(state, "load", n, s, b, 1.5, "one read of the whole file into fresh memory");
}

// ---- save ---------------------------------------------------------------------------

void BM_Save(benchmark::State& state) {
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    ensureLoaded(n);
    const std::string bytes = readAll(catalogue(n));
    const std::string target = (dataDir() / "gespeichert.lit").string();
    const std::string plain = (dataDir() / "roh.lit").string();
    const std::string plainTemp = (dataDir() / "roh.tmp").string();
    { std::ofstream(target, std::ios::binary) << "x"; }
    model::Titelarray pw{};
    storage::passwort_verschluesseln(&pw);
    Stopwatch s, b;
    for (auto _ : state) {
        b.begin();
        {
            // The baseline: one write of the same bytes, fsync, rename, fsync of the folder.
            const int fd = ::open(plainTemp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            writeFully(fd, bytes.data(), bytes.size());
            syncAndRename(fd, plainTemp, plain);
        }
        b.end();
        s.begin();
        const auto code = storage::Datei_Speichern(books(), target, pw);
        state.SetIterationTime(s.end());
        if (code != 0) state.SkipWithError("save failed");
    }
    fs::remove(target);
    fs::remove(storage::backupName(target));
    fs::remove(plain);
    finish(state, "save, with its syncs", n, s, b, 2, "one write + fsync + rename + folder fsync");
}

// ---- memory -------------------------------------------------------------------------

long statusBytes(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::size_t len = std::strlen(field);
    while (std::getline(in, line))
        if (line.compare(0, len, field) == 0) return std::stol(line.substr(len)) * 1024;
    return 0;
}

// In a fresh process, so that no memory freed before is taken again unseen: the peak of
// the resident memory (what `time -v` reports as its maximum) above what the process
// had before the catalogue was opened, once it is open in its window and shown, and
// again after it was sorted by title and shown. Code and library pages the operations
// touch for the first time count as well.
int memoryChild(int argc, char** argv) {
    if (argc != 4) return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication qt(qtArgc, argv);
    auto app = std::make_unique<ui::tlitapp>();
    app->InitInstance();
    auto& frame = static_cast<ui::tlitwindow&>(*app->MainWindow);
    model::Catalogue& catalogue = frame.catalogue;
    const auto open = [&](const char* path) {
        if (storage::datei_oeffnen(catalogue, path) != 0) std::exit(1);
        ui::tDateiUebergaberec rec;
        rec.Passwortzgr = ui::newPasswordBuffer();
        rec.Datei = path;
        rec.MenueHandle = app->MainWindow->menu();
        auto* w = static_cast<ui::tShowWindow*>(platform::Application->MakeWindow(
            std::make_unique<ui::tShowWindow>(&frame, catalogue, frame.memos, std::move(rec))));
        catalogue.flag.pAktiver_Datensatz = catalogue.anfang;
        w->accessibleRowCount();  // the rows as the window shows them
        return w;
    };
    const auto close = [&](ui::tShowWindow* w) {
        catalogue.flag.filesaved = true;
        w->CloseWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // Once through everything on a small catalogue first, so that the code and the
    // libraries the operations need are in before the count starts.
    ui::tShowWindow* w = open(argv[3]);
    w->lstsortieren();
    close(w);
    const long before = statusBytes("VmRSS:");
    w = open(argv[2]);
    const long loaded = statusBytes("VmHWM:") - before;
    catalogue.flag.sortkriterium = model::Sortkriterium::Titel;
    w->lstsortieren();
    w->accessibleRowCount();
    const long sorted = statusBytes("VmHWM:") - before;
    std::printf("%ld %ld\n", loaded, sorted);
    close(w);
    app->Done();
    return 0;
}
const ChildMode memoryMode("--memory", memoryChild);

void BM_Memory(benchmark::State& state) {
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    const std::string& path = catalogue(n);
    const std::string out = (dataDir() / "memory.out").string();
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    double loaded = 0, sorted = 0;
    for (auto _ : state) {
        const double t = runTimed({self, "--memory", path, catalogue(smallN)}, "/dev/null", out);
        if (t < 0) state.SkipWithError("the memory child failed");
        state.SetIterationTime(t > 0 ? t : 0);
        std::ifstream in(out);
        in >> loaded >> sorted;
    }
    fs::remove(out);
    const double allowed = 394.0 * static_cast<double>(n);
    state.counters["after_load_MB"] = loaded / 1e6;
    state.counters["after_sort_MB"] = sorted / 1e6;
    // Below some 100,000 records the pages of the heap and the program's own
    // allocations are a large part of the little that a catalogue takes: the limit is
    // for the big ones.
    if (n < 100000) return;
    note("peak memory after loading", n, loaded, allowed, 1.3, "394 bytes per record");
    note("peak memory after a sort", n, sorted, allowed, 1.3, "394 bytes per record");
}

void addFiles(std::size_t n) {
    const auto N = static_cast<std::int64_t>(n);
    manual(benchmark::RegisterBenchmark("load", BM_Load)->Args({N}), n);
    manual(benchmark::RegisterBenchmark("save", BM_Save)->Args({N}), n);
}
const Group files(10, addFiles);

// Last: a process of its own per size, whatever the others left behind.
void addMemory(std::size_t n) {
    benchmark::RegisterBenchmark("memory", BM_Memory)
        ->Args({static_cast<std::int64_t>(n)})
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
}
const Group memory(100, addMemory);

}  // namespace
}  // namespace bench

// SPDX-License-Identifier: GPL-3.0-or-later
// A save killed at any moment.

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <random>
#include <string_view>

#include "storage/catalogue_file.h"
#include "tests/storage/catalogue_test.h"

namespace {

namespace fs = std::filesystem;
using fixture::passwordRecord;
using fixture::record;

// Whether the file holds exactly one of the two versions.
bool oneOf(const std::string& path, const std::string (&versions)[2]) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool same = ::fstat(fd, &st) == 0 && static_cast<std::size_t>(st.st_size) == versions[0].size();
    if (same) {
        // Mapped, not read: the file is large and compared 400 times.
        void* p = ::mmap(nullptr, versions[0].size(), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
        same = p != MAP_FAILED;
        if (same) {
            const std::string_view file(static_cast<const char*>(p), versions[0].size());
            same = file == versions[0] || file == versions[1];
            ::munmap(p, versions[0].size());
        }
    }
    ::close(fd);
    return same;
}

// A child saves a catalogue of 20,000 records over and over, changing the first
// one each time, and is killed at a random moment, 200 times over (half of them
// without unnamed temporary files). Each time the catalogue (and its backup) is
// the old or the new file, it loads, and after the load nothing of the killed
// save is left in the folder.
TEST_F(CatalogueTest, ASaveKilledAtAnyMomentLeavesTheOldOrTheNewFile) {
    constexpr int records = 20000;
    std::string tail;
    addRecord("0");
    for (int i = 1; i < records; ++i) {
        addRecord(std::to_string(i));
        tail += record(std::to_string(i));
    }
    const std::string head = passwordRecord({.datensatzzahl = std::to_string(records)});
    const std::string versions[] = {head + record("0") + tail, head + record("1") + tail};
    const std::string name = dir.file("k.lit");
    // Kills are spread over a little more than one save, so that they meet each
    // of its steps and now and then the start of the next.
    auto save = std::chrono::steady_clock::duration::max();
    for (int i = 0; i < 3; ++i) {
        const auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(storage::Speichern(catalogue, name, emptyPassword()), 0);
        save = std::min(save, std::chrono::steady_clock::now() - start);
    }
    const auto spread =
        std::chrono::duration_cast<std::chrono::microseconds>(save).count() * 6 / 5 + 100;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random{seed};

    for (int kill = 0; kill < 200; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Every other child saves as on a file system without unnamed files,
            // whose named temporary files the next load must clear away.
            if (kill % 2 == 1) storage::faults().tmpfileErrno = EOPNOTSUPP;
            for (;;) {
                model::tlitrec& first = *catalogue.anfang;
                model::setText(first.Titel, model::text(first.Titel) == "0" ? "1" : "0");
                if (storage::Datei_Speichern(catalogue, name, emptyPassword()) != 0) ::_exit(1);
            }
        }
        ::usleep(
            std::uniform_int_distribution<useconds_t>(0, static_cast<useconds_t>(spread))(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child's save failed, kill " << kill;

        ASSERT_TRUE(oneOf(name, versions)) << "kill " << kill;
        ASSERT_TRUE(oneOf(name + "~", versions)) << "kill " << kill;
        ASSERT_EQ(storage::datei_oeffnen(catalogue, name), 0) << "kill " << kill;
        ASSERT_EQ(catalogue.flag.datensatzzahl, records);
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(dir.path())) {
            const std::string n = e.path().filename().string();
            if (n != "k.lit" && n != "k.lit~") left.push_back(n);
        }
        ASSERT_EQ(left, std::vector<std::string>{}) << "kill " << kill;
    }
}

}  // namespace

namespace {

// Where a save stands when the machine stops: the catalogue holds the old or the new
// version, and its backup the one before that. Until the backup's rename is on the
// disk, the previous backup may still be there with the replaced version kept
// beside it, for the next open to make the backup.
struct FolderState {
    std::string catalogue, backup;
    std::vector<std::string> others;  // the contents of every other file
};

FolderState stateOf(const fs::path& folder, const std::string& name) {
    FolderState s;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string n = e.path().filename().string();
        const std::string bytes = fixture::readFile(e.path().string());
        if (n == name)
            s.catalogue = bytes;
        else if (n == name + "~")
            s.backup = bytes;
        else
            s.others.push_back(bytes);
    }
    return s;
}

}  // namespace

// The machine stops after each step of a save in turn (every call that changes the
// disk counts), and the next open finds the folder: before and after that open the
// catalogue is the old or the new version, and once opened the backup is the version
// before it, with nothing else left. With and without unnamed temporary files and
// hard links.
TEST_F(CatalogueTest, AMachineStoppedAfterAnyStepOfASaveKeepsTheVersionBeforeAsBackup) {
    const std::string name = dir.file("k.lit");
    const std::string older = "older", old = "old",
                      saved = passwordRecord({.datensatzzahl = "1"}) + record("neu");
    struct Way {
        const char* what;
        storage::Faults faults;
    } const ways[] = {
        {"unnamed", {}},
        {"named", {.tmpfileErrno = EOPNOTSUPP}},
        {"without hard links", {.keepErrno = EPERM}},
        {"named, without hard links", {.tmpfileErrno = EOPNOTSUPP, .keepErrno = EPERM}},
    };
    for (const Way& way : ways) {
        bool finished = false;
        for (int stop = 1; !finished && stop < 100; ++stop) {
            SCOPED_TRACE(std::string(way.what) + ", stopped after step " + std::to_string(stop));
            for (const auto& e : fs::directory_iterator(dir.path())) fs::remove(e.path());
            fixture::writeFile(name, old);
            fixture::writeFile(name + "~", older);
            // The open below replaced the list with what it found.
            catalogue.releaseRecords();
            addRecord("neu");
            finished = saveStoppedAfter(stop, name, way.faults);

            const FolderState stopped = stateOf(dir.path(), "k.lit");
            if (stopped.catalogue == old) {
                EXPECT_EQ(stopped.backup, older);
            } else {
                ASSERT_EQ(stopped.catalogue, saved);
                const bool keptBeside = std::find(stopped.others.begin(), stopped.others.end(),
                                                  old) != stopped.others.end();
                EXPECT_TRUE(stopped.backup == old || (stopped.backup == older && keptBeside));
            }

            ASSERT_EQ(storage::datei_oeffnen(catalogue, name), 0);
            const FolderState opened = stateOf(dir.path(), "k.lit");
            EXPECT_EQ(opened.catalogue, stopped.catalogue);
            EXPECT_EQ(opened.backup, opened.catalogue == old ? older : old);
            EXPECT_EQ(opened.others, std::vector<std::string>{});
            if (finished) {
                EXPECT_EQ(opened.catalogue, saved);
            }
        }
        EXPECT_TRUE(finished) << way.what;
    }
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The lock beside an open catalogue and the stamp of a catalogue file on disk.

#include "storage/sharing.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/storage/fixture.h"

namespace {

using storage::CatalogueLock;
using storage::LockHolder;
using Result = storage::CatalogueLock::Result;

const LockHolder anna{"anna", "pc-ausleihe", 4242, "22.12.2026 09:15"};

class LockFile : public ::testing::Test {
  protected:
    void SetUp() override { fixture::writeFile(cataloguePath, "x"); }
    fixture::TempDir dir;
    const std::string cataloguePath = dir.file("buecher.lit");
};

TEST_F(LockFile, ASecondHolderIsToldWhoHasItUnderAnyNameOfTheFile) {
    CatalogueLock first;
    ASSERT_EQ(first.tryLock(cataloguePath, nullptr, anna), Result::taken);
    EXPECT_EQ(first.path(), dir.file(".buecher.lit.lock"));
    std::filesystem::create_symlink(cataloguePath, dir.file("verweis.lit"));
    for (const std::string& name : {cataloguePath, dir.file("verweis.lit")}) {
        CatalogueLock second;
        LockHolder holder;
        EXPECT_EQ(second.tryLock(name, &holder), Result::heldByOther) << name;
        EXPECT_EQ(holder.user, "anna");
        EXPECT_EQ(holder.host, "pc-ausleihe");
        EXPECT_EQ(holder.pid, 4242);
        EXPECT_EQ(holder.since, "22.12.2026 09:15");
        EXPECT_FALSE(second.held());
    }
    // Given up, it is gone and the next one takes it.
    first.release();
    EXPECT_FALSE(std::filesystem::exists(dir.file(".buecher.lit.lock")));
    CatalogueLock third;
    EXPECT_EQ(third.tryLock(cataloguePath), Result::taken);
}

// Another process holds it while it runs; once it has died without giving it up, its
// leftover lock file is taken over.
TEST_F(LockFile, ALockOfAProcessThatDiedIsTakenOver) {
    int ready[2], ende[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(ende), 0);
    const pid_t kind = ::fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
        ::close(ready[0]);
        ::close(ende[1]);
        auto* sperre = new CatalogueLock;  // never released: the process just dies
        const char c = sperre->tryLock(cataloguePath, nullptr, anna) == Result::taken ? 'j' : 'n';
        (void)!::write(ready[1], &c, 1);
        char x;
        (void)!::read(ende[0], &x, 1);
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(ende[0]);
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'j');

    CatalogueLock mine;
    LockHolder holder;
    EXPECT_EQ(mine.tryLock(cataloguePath, &holder), Result::heldByOther);
    EXPECT_EQ(holder.user, "anna");

    ::close(ende[1]);  // the other process ends
    int status = 0;
    ::waitpid(kind, &status, 0);
    ASSERT_TRUE(std::filesystem::exists(dir.file(".buecher.lit.lock")));
    EXPECT_EQ(mine.tryLock(cataloguePath, &holder), Result::taken);
    const std::string text = fixture::readFile(mine.path());
    EXPECT_NE(text.find("pid=" + std::to_string(::getpid()) + "\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("anna"), std::string::npos) << text;
    ::close(ready[0]);
}

TEST_F(LockFile, AFolderThatCannotTakeALockFileGivesNone) {
    CatalogueLock sperre;
    EXPECT_EQ(sperre.tryLock(dir.file("fehlt/buecher.lit")), Result::unavailable);
    EXPECT_FALSE(sperre.held());
}

// A file of the lock's name that this program did not make is never written, nor its
// mode changed: the catalogue then opens only after a question (unusable).
struct Planted {
    const char* what;
    // Puts something at lock beside victim, a private file of another user.
    void (*plant)(const std::string& lock, const std::string& victim);
    bool otherUser = false;  // the save runs as a second user, which needs root
};

class PlantedLockFile : public LockFile, public ::testing::WithParamInterface<Planted> {};

TEST_P(PlantedLockFile, IsNeverWrittenAndMakesTheLockUnusable) {
    if (GetParam().otherUser && ::geteuid() != 0) GTEST_SKIP() << "needs a second user";
    // A folder everyone may write, sticky as such folders are.
    const std::string shared = dir.file("shared");
    std::filesystem::create_directory(shared);
    ::chmod(dir.path().c_str(), 0755);
    ::chmod(shared.c_str(), 01777);
    const std::string catalogue = shared + "/buecher.lit", victim = shared + "/geheim";
    fixture::writeFile(catalogue, "x");
    ::chmod(catalogue.c_str(), 0666);
    fixture::writeFile(victim, "geheim");
    ::chmod(victim.c_str(), 0600);
    const std::string lock = shared + "/.buecher.lit.lock";
    GetParam().plant(lock, victim);

    const auto tryIt = [&] {
        CatalogueLock sperre;
        return sperre.tryLock(catalogue, nullptr, anna) == Result::unusable && !sperre.held();
    };
    EXPECT_EQ(GetParam().otherUser ? fixture::asOrdinaryUser(tryIt) : (tryIt() ? 0 : 1), 0);
    EXPECT_EQ(fixture::readFile(victim), "geheim");
    struct stat st {};
    ::stat(victim.c_str(), &st);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlantedLockFile,
    ::testing::Values(
        Planted{"SymbolicLink",
                [](const std::string& l, const std::string& v) {
                    std::filesystem::create_symlink(v, l);
                }},
        Planted{"HardLink", [](const std::string& l,
                               const std::string& v) { std::filesystem::create_hard_link(v, l); }},
        Planted{"Fifo",
                [](const std::string& l, const std::string&) { ::mkfifo(l.c_str(), 0666); }},
        Planted{"Folder", [](const std::string& l,
                             const std::string&) { std::filesystem::create_directory(l); }},
        // Nobody holds it, but another user's file in a sticky folder may not be
        // removed to make a fresh one.
        Planted{"AnotherUsersFile",
                [](const std::string& l, const std::string&) { fixture::writeFile(l, "x"); },
                true}),
    [](const auto& info) { return std::string(info.param.what); });

// The lock file made is readable by all and writable by its maker only, whatever the
// catalogue's mode: no execute or group-write bits come over from it.
TEST_F(LockFile, ALockFileHasAModeOfItsOwn) {
    ::chmod(cataloguePath.c_str(), 0775);
    const mode_t mask = ::umask(0);
    CatalogueLock sperre;
    const Result r = sperre.tryLock(cataloguePath, nullptr, anna);
    ::umask(mask);
    ASSERT_EQ(r, Result::taken);
    struct stat st {};
    ::stat(sperre.path().c_str(), &st);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

// A catalogue name for a FIFO or a folder gets no lock file beside what it names.
TEST_F(LockFile, OnlyARegularFileGetsALockBesideIt) {
    const std::string elsewhere = dir.file("elsewhere");
    std::filesystem::create_directory(elsewhere);
    ::mkfifo((elsewhere + "/fifo").c_str(), 0666);
    std::filesystem::create_directory(elsewhere + "/folder");
    for (const char* target : {"fifo", "folder"}) {
        const std::string name = dir.file(std::string(target) + ".lit");
        std::filesystem::create_symlink(elsewhere + "/" + target, name);
        CatalogueLock sperre;
        EXPECT_EQ(sperre.tryLock(name), Result::unavailable) << target;
    }
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(elsewhere))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"fifo", "folder"}));
}

// ---- the stamp of a file on disk --------------------------------------------------------

struct ChangeCase {
    const char* name;
    void (*make)(const std::string& pfad, const std::string& beside);
    bool differs;
};

class FileStamps : public ::testing::TestWithParam<ChangeCase> {};

void setTime(const std::string& pfad, long seconds) {
    const timespec t[2] = {{seconds, 0}, {seconds, 0}};
    ::utimensat(AT_FDCWD, pfad.c_str(), t, 0);
}

TEST_P(FileStamps, ChangesWhenTheFileIsWrittenOrReplaced) {
    fixture::TempDir dir;
    const std::string pfad = dir.file("b.lit");
    fixture::writeFile(pfad, "alt-inhalt");
    setTime(pfad, 1000000000);
    const storage::FileStamp before = storage::stampOf(pfad);
    ASSERT_TRUE(before.exists);
    GetParam().make(pfad, dir.file("neu.lit"));
    EXPECT_EQ(!(storage::stampOf(pfad) == before), GetParam().differs);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileStamps,
    ::testing::Values(ChangeCase{"Untouched", [](const std::string&, const std::string&) {}, false},
                      ChangeCase{"OtherSize",
                                 [](const std::string& p, const std::string&) {
                                     fixture::writeFile(p, "laenger-als-vorher");
                                     setTime(p, 1000000000);
                                 },
                                 true},
                      ChangeCase{"SameSizeLaterTime",
                                 [](const std::string& p, const std::string&) {
                                     fixture::writeFile(p, "neu-inhalt");
                                     setTime(p, 1000000001);
                                 },
                                 true},
                      ChangeCase{"ReplacedBySameSizeAndTime",
                                 [](const std::string& p, const std::string& beside) {
                                     fixture::writeFile(beside, "neu-inhalt");
                                     setTime(beside, 1000000000);
                                     std::filesystem::rename(beside, p);
                                 },
                                 true},
                      ChangeCase{"Removed",
                                 [](const std::string& p, const std::string&) {
                                     std::filesystem::remove(p);
                                 },
                                 true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// Saving: the bytes written, the atomic replacement and its failures.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "storage/catalogue_file.h"
#include "storage/sharing.h"
#include "tests/storage/catalogue_test.h"

namespace {

namespace fs = std::filesystem;
using fixture::passwordRecord;
using fixture::record;
using storage::Code;

// Every file name in a directory, so that no temporary file is left behind unseen.
std::vector<std::string> entries(const fs::path& d) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(d)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

mode_t modeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

TEST_F(CatalogueTest, SavedFileLoadsBackByteForByte) {
    std::string second = record("B");
    second[10] = 'z';  // bytes after the NUL travel with the record
    const std::string original = passwordRecord({.passwort = "\x1e\x1d\x1c\x7f",
                                                 .datensatzzahl = "2",
                                                 .MaxMemoZahl = "5",
                                                 .sortkriterium = "2",
                                                 .sortabwaerts = "0",
                                                 .memodir = "C:\\MEMO"}) +
                                 record(fixture::sample()) + second;
    fixture::writeFile(dir.file("old.lit"), original);
    model::Titelarray pw{};
    ASSERT_EQ(storage::Passwortlesen(catalogue, dir.file("old.lit"), pw), 0);
    ASSERT_EQ(storage::datei_oeffnen(catalogue, dir.file("old.lit")), 0);

    ASSERT_EQ(storage::Datei_Speichern_unter(catalogue, dir.file("new.lit"), pw), 0);
    EXPECT_EQ(fixture::readFile(dir.file("new.lit")), original);
}

TEST_F(CatalogueTest, StoredCountIsTheNumberOfRecordsWritten) {
    addRecord("a");
    addRecord("b");
    catalogue.flag.datensatzzahl = 7;

    ASSERT_EQ(storage::Speichern(catalogue, dir.file("k.lit"), emptyPassword()), 0);
    EXPECT_EQ(fixture::readFile(dir.file("k.lit")),
              passwordRecord({.datensatzzahl = "2"}) + record("a") + record("b"));
}

TEST_F(CatalogueTest, EmptyCatalogueSavesThePasswordRecordAlone) {
    const std::string name = dir.file("k.lit");
    fixture::writeFile(name, passwordRecord({.datensatzzahl = "1"}) + record("deleted"));
    catalogue.flag.datensatzzahl = 1;

    ASSERT_EQ(storage::Datei_Speichern(catalogue, name, emptyPassword()), 0);
    EXPECT_EQ(fixture::readFile(name), passwordRecord());
    ASSERT_EQ(storage::datei_oeffnen(catalogue, name), 0);
    EXPECT_EQ(catalogue.anfang, nullptr);

    ASSERT_EQ(storage::Datei_Speichern_unter(catalogue, dir.file("new.lit"), emptyPassword()), 0);
    EXPECT_EQ(fixture::readFile(dir.file("new.lit")).size(), 394u);
}

TEST_F(CatalogueTest, SaveAsRefusesAnExistingName) {
    addRecord("a");
    fs::create_directory(dir.path() / "adir");
    fs::create_symlink(dir.path() / "nowhere", dir.path() / "dangling");
    fixture::writeFile(dir.file("old.lit"), "old bytes");
    struct Case {
        const char* name;
        const char* why;
    } cases[] = {
        {"old.lit", "a file"},
        // Neither counts as an existing file, but saving must not replace them: the
        // same path is taken when a file appears while the save runs.
        {"adir", "a directory"},
        {"dangling", "a dangling link"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(storage::Datei_Speichern_unter(catalogue, dir.file(c.name), emptyPassword()), 350)
            << c.why;
    }
    EXPECT_EQ(fixture::readFile(dir.file("old.lit")), "old bytes");
    EXPECT_TRUE(fs::is_symlink(dir.path() / "dangling"));
    EXPECT_FALSE(fs::exists(dir.path() / "nowhere"));
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"adir", "dangling", "old.lit"}));
}

TEST_F(CatalogueTest, CommitUnderANewNameNeverReplacesAFileThatAppeared) {
    fixture::writeFile(dir.file("temp"), "new");
    fixture::writeFile(dir.file("k.lit"), "appeared");

    EXPECT_EQ(storage::renameNew(dir.file("temp"), dir.file("k.lit")), 350);
    EXPECT_EQ(fixture::readFile(dir.file("k.lit")), "appeared");
    EXPECT_EQ(fixture::readFile(dir.file("temp")), "new");
}

TEST_F(CatalogueTest, SaveToAVanishedFileIsRefused) {
    addRecord("a");
    EXPECT_EQ(storage::Datei_Speichern(catalogue, dir.file("gone.lit"), emptyPassword()), 2);
    EXPECT_EQ(storage::Datei_Speichern(catalogue, dir.file("nodir/gone.lit"), emptyPassword()), 2);
    EXPECT_TRUE(entries(dir.path()).empty());
}

TEST_F(CatalogueTest, SaveIntoAMissingDirectoryIs3) {
    addRecord("a");
    EXPECT_EQ(storage::Datei_Speichern_unter(catalogue, dir.file("nodir/k.lit"), emptyPassword()),
              3);
    EXPECT_EQ(storage::Speichern(catalogue, dir.file("nodir/k.lit"), emptyPassword()), 3);
}

TEST_F(CatalogueTest, ReplacedFileKeepsItsPermissionsAndNewFileFollowsTheUmask) {
    addRecord("a");
    struct Case {
        const char* what;
        mode_t before;
        mode_t umask;
        bool chmodFails;
        mode_t after;
    } const cases[] = {
        {"group may read", 0640, 022, false, 0640},
        {"others may read", 0604, 022, false, 0604},
        {"wider than the umask", 0666, 077, false, 0666},
        // The new file starts with the old mode, never with more.
        {"private, mode cannot be set", 0600, 022, true, 0600},
        {"group may read, mode cannot be set", 0640, 022, true, 0600},
    };
    const std::string name = dir.file("k.lit");
    for (const Case& c : cases) {
        fixture::writeFile(name, "old");
        ::chmod(name.c_str(), c.before);
        const mode_t old = ::umask(c.umask);
        storage::faults().chmodErrno = c.chmodFails ? EPERM : 0;
        const Code code = storage::Datei_Speichern(catalogue, name, emptyPassword());
        storage::faults() = {};
        ::umask(old);
        ASSERT_EQ(code, 0) << c.what;
        EXPECT_EQ(modeOf(name), c.after) << c.what;
        EXPECT_EQ(modeOf(name + "~"), c.before) << c.what << ": the backup is the old file";
    }

    for (mode_t mask : {022, 077}) {
        const std::string fresh = dir.file("new" + std::to_string(mask) + ".lit");
        const mode_t old = ::umask(mask);
        const Code code = storage::Datei_Speichern_unter(catalogue, fresh, emptyPassword());
        ::umask(old);
        ASSERT_EQ(code, 0);
        EXPECT_EQ(modeOf(fresh), 0666u & ~mask);
    }
}

TEST_F(CatalogueTest, ReplacedFileKeepsItsOwnerAndGroup) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file away";
    addRecord("a");
    const std::string name = dir.file("k.lit");
    fixture::writeFile(name, "old");
    ::chmod(name.c_str(), 0640);
    ASSERT_EQ(::chown(name.c_str(), 65534, 65534), 0);

    ASSERT_EQ(storage::Datei_Speichern(catalogue, name, emptyPassword()), 0);
    struct stat st {};
    ::stat(name.c_str(), &st);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(CatalogueTest, SaveThroughASymbolicLinkKeepsTheLink) {
    addRecord("a");
    fixture::writeFile(dir.file("real.lit"), "old");
    fs::create_symlink("real.lit", dir.path() / "link.lit");

    ASSERT_EQ(storage::Datei_Speichern(catalogue, dir.file("link.lit"), emptyPassword()), 0);
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link.lit"));
    EXPECT_EQ(fixture::readFile(dir.file("real.lit")),
              passwordRecord({.datensatzzahl = "1"}) + record("a"));
}

// A symbolic link in a folder others may write is followed only when it is the saving
// user's own or the folder owner's: anybody else's could point the save (or the lock)
// at a file of the saving user's.
TEST_F(CatalogueTest, ASymbolicLinkIsFollowedOnlyWhenItsOwnerIsTrusted) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs three users";
    addRecord("neu");
    const fs::path shared = dir.path() / "shared";
    fs::create_directory(shared);
    ::chmod(dir.path().c_str(), 0755);
    ::chmod(shared.c_str(), 01777);  // root's, as /tmp is
    struct Case {
        const char* what;
        uid_t linkOwner;
        Code code;
    } const cases[] = {
        {"the saving user's own", 65534, 0},
        {"the folder owner's", 0, 0},
        {"a third user's", 12345, 5},
    };
    // The saving user's own folder, where the file the links point at lies.
    const fs::path home = dir.path() / "home";
    fs::create_directory(home);
    ASSERT_EQ(::chown(home.c_str(), 65534, 65534), 0);
    const std::string saved = passwordRecord({.datensatzzahl = "1"}) + record("neu");
    for (const Case& c : cases) {
        const std::string victim = (home / "victim.lit").string(),
                          link = (shared / "k.lit").string();
        fs::remove(link);
        fixture::writeFile(victim, "mine");
        ASSERT_EQ(::chown(victim.c_str(), 65534, 65534), 0);
        fs::create_symlink(victim, link);
        ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
        EXPECT_EQ(fixture::asOrdinaryUser([&] {
                      storage::CatalogueLock lock;
                      const bool locked =
                          lock.tryLock(link) != storage::CatalogueLock::Result::unusable;
                      return storage::Datei_Speichern(catalogue, link, emptyPassword()) == c.code &&
                             locked == (c.code == 0);
                  }),
                  0)
            << c.what;
        EXPECT_EQ(fixture::readFile(victim), c.code == 0 ? saved : "mine") << c.what;
        EXPECT_TRUE(fs::is_symlink(link)) << c.what;
        fs::remove(victim + "~");
    }
}

TEST_F(CatalogueTest, LongPathsAreKeptWhole) {
    addRecord("a");
    fs::path deep = dir.path();
    for (int i = 0; i < 4; ++i) deep /= std::string(40, static_cast<char>('a' + i));
    fs::create_directories(deep);
    const std::string name = (deep / "Katalog mit \xc3\xa4 im Namen.lit").string();
    ASSERT_GT(name.size(), 79u);

    ASSERT_EQ(storage::Datei_Speichern_unter(catalogue, name, emptyPassword()), 0);
    ASSERT_EQ(storage::Datei_Speichern(catalogue, name, emptyPassword()), 0);
    ASSERT_EQ(storage::datei_oeffnen(catalogue, name), 0);
    EXPECT_EQ(titles(), std::vector<std::string>{"a"});
    EXPECT_EQ(entries(deep).size(), 2u) << "the catalogue and its backup";
    EXPECT_EQ(fixture::readFile(name + "~"), fixture::readFile(name));
}

// A fault during a save, and the code it must give.
struct SaveFault {
    std::string what;
    storage::Faults faults;
    Code code;
    bool saveAsToo = true;  // Save As meets the fault as well
};
void PrintTo(const SaveFault& c, std::ostream* os) {
    *os << c.what;
}

std::vector<SaveFault> saveFaults() {
    std::vector<SaveFault> v;
    // The catalogue below has three records: four writes with the password record.
    for (int k = 1; k <= 4; ++k)
        v.push_back({"Write" + std::to_string(k) + "FullDisk", {.failWriteAt = k}, 101});
    v.push_back({"Write3Short", {.failWriteAt = 3, .writeErrno = 0}, 101});
    v.push_back({"Write2Quota", {.failWriteAt = 2, .writeErrno = EDQUOT}, 101});
    v.push_back({"CreateNoPermission", {.openErrno = EACCES}, 5});
    v.push_back({"CreateReadOnlyFileSystem", {.openErrno = EROFS}, 5});
    v.push_back({"CreateTooManyFiles", {.openErrno = EMFILE}, 4});
    v.push_back({"CreateNoSpace", {.openErrno = ENOSPC}, 101});
    v.push_back({"FileSync", {.fileSyncErrno = EIO}, 101});
    v.push_back({"RenameIo", {.renameErrno = EIO}, 101});
    v.push_back({"RenameNoPermission", {.renameErrno = EACCES}, 5});
    v.push_back({"RenameReadOnly", {.renameErrno = EROFS}, 5});
    v.push_back({"DirectorySync", {.dirSyncErrno = EIO}, 101});
    // A failed look at the old file is no "there is none": the save stops before it
    // touches anything, and a later failure cannot take the catalogue with it.
    v.push_back({"StatIo", {.statErrno = EIO}, 101, false});
    v.push_back({"StatNoPermission", {.statErrno = EACCES}, 5, false});
    v.push_back({"StatIoAndDirectorySync", {.dirSyncErrno = EIO, .statErrno = EIO}, 101});
    // A file system without hard links: the old file is copied aside to be put back.
    v.push_back({"DirectorySyncNoHardLinks", {.dirSyncErrno = EIO, .keepErrno = EPERM}, 101});
    // The old file is replaced only once it is safe under a second name: a refused
    // link is made up for by a copy, and without either the save does not go on.
    v.push_back({"KeepIoAndDirectorySync", {.dirSyncErrno = EIO, .keepErrno = EIO}, 101});
    v.push_back({"KeepNoSpaceAndCopyNoSpace", {.failWriteAt = 5, .keepErrno = ENOSPC}, 101, false});
    v.push_back({"KeepQuotaAndDirectorySync", {.dirSyncErrno = EIO, .keepErrno = EDQUOT}, 101});
    v.push_back(
        {"KeepNoPermissionAndDirectorySync", {.dirSyncErrno = EACCES, .keepErrno = EACCES}, 101});
    // The folder's sync after the replacement fails: the old file is put back.
    v.push_back({"SecondDirectorySync", {.dirSyncErrno = EIO, .dirSyncAt = 2}, 101, false});
    // Without unnamed temporary files the named one must go as well.
    for (const SaveFault& f : std::vector<SaveFault>(v)) {
        SaveFault named = f;
        named.what += "NamedTemp";
        named.faults.tmpfileErrno = EOPNOTSUPP;
        v.push_back(named);
    }
    return v;
}

class FailedSave : public CatalogueTest, public ::testing::WithParamInterface<SaveFault> {
  protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        for (const char* t : {"x", "y", "z"}) addRecord(t);
    }
};

TEST_P(FailedSave, LeavesThePreviousFileItsBackupAndNoTemporaryFile) {
    const std::string name = dir.file("k.lit");
    const std::string old = passwordRecord({.datensatzzahl = "1"}) + record("old");
    fixture::writeFile(name, old);
    fixture::writeFile(name + "~", "older");
    const std::vector<std::string> before{"k.lit", "k.lit~"};

    storage::faults() = GetParam().faults;
    EXPECT_EQ(storage::Datei_Speichern(catalogue, name, emptyPassword()), GetParam().code);
    EXPECT_EQ(fixture::readFile(name), old);
    EXPECT_EQ(fixture::readFile(name + "~"), "older");
    EXPECT_EQ(entries(dir.path()), before);

    if (GetParam().saveAsToo) {
        storage::faults() = GetParam().faults;
        EXPECT_EQ(storage::Datei_Speichern_unter(catalogue, dir.file("new.lit"), emptyPassword()),
                  GetParam().code);
        EXPECT_EQ(entries(dir.path()), before);
    }

    storage::faults() = {};
    ASSERT_EQ(storage::Datei_Speichern(catalogue, name, emptyPassword()), 0);
    EXPECT_EQ(fixture::readFile(name).size(), 4 * 394u);
    EXPECT_EQ(fixture::readFile(name + "~"), old);
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedSave, ::testing::ValuesIn(saveFaults()),
                         [](const auto& info) { return info.param.what; });

// Troubles that a save rides out: it succeeds and everything is where it belongs.
struct Trouble {
    const char* what;
    storage::Faults faults;
};
void PrintTo(const Trouble& c, std::ostream* os) {
    *os << c.what;
}

class TroubledSave : public CatalogueTest, public ::testing::WithParamInterface<Trouble> {};

TEST_P(TroubledSave, SucceedsWithTheBackupAndNoTemporaryFile) {
    addRecord("neu");
    const std::string name = dir.file("k.lit");
    const std::string old = passwordRecord({.datensatzzahl = "1"}) + record("old");
    const std::string saved = passwordRecord({.datensatzzahl = "1"}) + record("neu");
    fixture::writeFile(name, old);
    fixture::writeFile(name + "~", "older");

    storage::faults() = GetParam().faults;
    EXPECT_EQ(storage::Datei_Speichern(catalogue, name, emptyPassword()), 0);
    EXPECT_EQ(fixture::readFile(name), saved);
    EXPECT_EQ(fixture::readFile(name + "~"), old);

    storage::faults() = GetParam().faults;
    EXPECT_EQ(storage::Datei_Speichern_unter(catalogue, dir.file("new.lit"), emptyPassword()), 0);
    EXPECT_EQ(fixture::readFile(dir.file("new.lit")), saved);
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"k.lit", "k.lit~", "new.lit"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TroubledSave,
    ::testing::Values(
        // A signal during a rename or link is no reason to give up.
        Trouble{"Interrupted", {.interrupts = 3}},
        Trouble{"InterruptedNamedTemp", {.tmpfileErrno = EOPNOTSUPP, .interrupts = 3}},
        // A folder that may be written but not listed cannot be opened for its sync.
        Trouble{"DirectoryNotReadable", {.dirOpenErrno = EACCES}},
        Trouble{"NoUnnamedTemp", {.tmpfileErrno = EOPNOTSUPP}},
        Trouble{"NoUnnamedTempOldKernel", {.tmpfileErrno = EISDIR}},
        Trouble{"NoHardLinks", {.keepErrno = EPERM}},
        Trouble{"NoHardLinksNamedTemp", {.tmpfileErrno = EOPNOTSUPP, .keepErrno = EPERM}},
        Trouble{"ModeCannotBeSet", {.chmodErrno = EPERM}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(CatalogueTest, FailedDirectorySyncNeverRemovesTheCatalogue) {
    addRecord("neu");
    const std::string name = dir.file("k.lit");
    // The file went while the catalogue was open: the save writes it anew, and a
    // failed sync afterwards must not take that copy away again.
    storage::faults() = {.dirSyncErrno = EIO};
    EXPECT_EQ(storage::Speichern(catalogue, name, emptyPassword()), 101);
    storage::faults() = {};
    EXPECT_EQ(fixture::readFile(name), passwordRecord({.datensatzzahl = "1"}) + record("neu"));
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"k.lit"});
}

TEST_F(CatalogueTest, BackupIsTheFileThatEachSaveReplaced) {
    const std::string name = dir.file("k.lit");
    fixture::writeFile(name, "first");
    addRecord("a");
    ASSERT_EQ(storage::Datei_Speichern(catalogue, name, emptyPassword()), 0);
    EXPECT_EQ(fixture::readFile(name + "~"), "first");
    const std::string second = fixture::readFile(name);

    addRecord("b");
    ASSERT_EQ(storage::Datei_Speichern(catalogue, name, emptyPassword()), 0);
    EXPECT_EQ(fixture::readFile(name + "~"), second);

    // Save As replaces nothing and so keeps no backup.
    ASSERT_EQ(storage::Datei_Speichern_unter(catalogue, dir.file("other.lit"), emptyPassword()), 0);
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"k.lit", "k.lit~", "other.lit"}));
}

// The folder's sync after the replacement fails and the old file cannot be put back:
// the new one is what the disk holds, so the save answers 0, with the old file as
// the backup.
TEST_F(CatalogueTest, ASaveThatCannotBePutBackAnswersWhatTheDiskHolds) {
    addRecord("neu");
    const std::string name = dir.file("k.lit");
    fixture::writeFile(name, "old");
    fixture::writeFile(name + "~", "older");
    for (const bool named : {false, true}) {
        storage::faults() = {.dirSyncErrno = EIO,
                             .renameErrno = EIO,
                             .tmpfileErrno = named ? EOPNOTSUPP : 0,
                             .dirSyncAt = 2,
                             .renameAt = 2};
        bool missed = true;
        EXPECT_EQ(storage::Datei_Speichern(catalogue, name, emptyPassword(), &missed), 0) << named;
        storage::faults() = {};
        EXPECT_FALSE(missed);
        EXPECT_EQ(fixture::readFile(name), passwordRecord({.datensatzzahl = "1"}) + record("neu"));
        EXPECT_EQ(fixture::readFile(name + "~"), named ? fixture::readFile(name) : "old");
        EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"k.lit", "k.lit~"}));
    }
}

// The backup name cannot take the replaced file: the save succeeds and says so, and
// what holds the name is left as it is.
struct BackupBlock {
    const char* what;
    void (*block)(const std::string& backup);
    storage::Faults faults;
    const char* left;        // what the backup name holds afterwards
    bool otherUser = false;  // needs a second user, which only root can simulate
};
void PrintTo(const BackupBlock& c, std::ostream* os) {
    *os << c.what;
}

class MissedBackup : public CatalogueTest, public ::testing::WithParamInterface<BackupBlock> {};

TEST_P(MissedBackup, IsReportedAndTheSaveSucceeds) {
    if (GetParam().otherUser && ::geteuid() != 0) GTEST_SKIP() << "needs a second user";
    addRecord("neu");
    // A folder that everyone may write, sticky as such folders are, owned by the user
    // who made the backup name's file; the catalogue belongs to the saving user.
    const fs::path shared = dir.path() / "shared";
    fs::create_directory(shared);
    ::chmod(dir.path().c_str(), 0755);
    ::chmod(shared.c_str(), 01777);
    const std::string name = (shared / "k.lit").string();
    GetParam().block(name + "~");
    const std::string saved = passwordRecord({.datensatzzahl = "1"}) + record("neu");
    EXPECT_EQ(fixture::asOrdinaryUser([&] {
                  fixture::writeFile(name, "old");
                  storage::faults() = GetParam().faults;
                  bool missed = false;
                  const Code code =
                      storage::Datei_Speichern(catalogue, name, emptyPassword(), &missed);
                  storage::faults() = {};
                  return code == 0 && missed && fixture::readFile(name) == saved;
              }),
              0);
    if (GetParam().left == nullptr)
        EXPECT_TRUE(fs::is_directory(name + "~"));
    else
        EXPECT_EQ(fixture::readFile(name + "~"), GetParam().left);
    EXPECT_EQ(entries(shared).size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissedBackup,
    ::testing::Values(
        BackupBlock{"NameTakenByAFolder",
                    [](const std::string& b) { fs::create_directory(b); },
                    {},
                    nullptr},
        // Made in advance by another user of the folder, who may not have it replaced.
        BackupBlock{"NameTakenByAnotherUsersFile",
                    [](const std::string& b) {
                        fixture::writeFile(b, "planted");
                        ::chmod(b.c_str(), 0644);
                    },
                    {},
                    "planted",
                    true},
        BackupBlock{"RenameFails",
                    [](const std::string& b) {
                        fixture::writeFile(b, "older");
                        if (::geteuid() == 0) ::chown(b.c_str(), 65534, 65534);
                    },
                    {.renameErrno = EIO, .renameAt = 2},
                    "older"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(CatalogueTest, BackupOfALinkedCatalogueLiesBesideItsFile) {
    addRecord("a");
    fs::create_directory(dir.path() / "real");
    fixture::writeFile(dir.file("real/k.lit"), "old");
    fs::create_symlink("real/k.lit", dir.path() / "link.lit");

    ASSERT_EQ(storage::Datei_Speichern(catalogue, dir.file("link.lit"), emptyPassword()), 0);
    EXPECT_EQ(fixture::readFile(dir.file("real/k.lit~")), "old");
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"link.lit", "real"}));
}

TEST_F(CatalogueTest, ABackupNameTakenByAFolderDoesNotStopTheSave) {
    addRecord("a");
    const std::string name = dir.file("k.lit");
    fixture::writeFile(name, "old");
    fs::create_directory(name + "~");
    fixture::writeFile(name + "~/inside", "kept");

    bool missed = false;
    ASSERT_EQ(storage::Datei_Speichern(catalogue, name, emptyPassword(), &missed), 0);
    EXPECT_TRUE(missed);
    EXPECT_EQ(fixture::readFile(name), passwordRecord({.datensatzzahl = "1"}) + record("a"));
    EXPECT_EQ(fixture::readFile(name + "~/inside"), "kept");
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"k.lit", "k.lit~"}));
}

TEST_F(CatalogueTest, SavesIntoAFolderThatMayBeWrittenButNotListed) {
    addRecord("neu");
    const fs::path folder = dir.path() / "box";
    fs::create_directory(folder);
    const std::string name = (folder / "k.lit").string();
    fixture::writeFile(name, "old");
    ::chmod(dir.path().c_str(), 0755);
    ASSERT_EQ(::chown(folder.c_str(), 65534, 65534) == 0 || ::geteuid() != 0, true);
    ASSERT_EQ(::chown(name.c_str(), 65534, 65534) == 0 || ::geteuid() != 0, true);
    ::chmod(folder.c_str(), 0300);

    EXPECT_EQ(fixture::asOrdinaryUser([&] {
                  return storage::Datei_Speichern(catalogue, name, emptyPassword()) == 0 &&
                         storage::Datei_Speichern_unter(catalogue, (folder / "n.lit").string(),
                                                        emptyPassword()) == 0;
              }),
              0);
    ::chmod(folder.c_str(), 0700);
    const std::string saved = passwordRecord({.datensatzzahl = "1"}) + record("neu");
    EXPECT_EQ(fixture::readFile(name), saved);
    EXPECT_EQ(fixture::readFile(name + "~"), "old");
    EXPECT_EQ(fixture::readFile((folder / "n.lit").string()), saved);
    EXPECT_EQ(entries(folder), (std::vector<std::string>{"k.lit", "k.lit~", "n.lit"}));
}

// Temporary files of saves that died: the next save or open in the folder removes
// those of this program that no running process can still be writing, and nothing
// else.
TEST_F(CatalogueTest, DeadTemporaryFilesGoOnTheNextSaveOrOpen) {
    addRecord("a");
    const std::string name = dir.file("k.lit");
    fixture::writeFile(name, passwordRecord());
    fs::create_directory(dir.path() / "sub");
    // A name as this program makes them in folder, for process pid.
    const auto tempOf = [](const fs::path& folder, pid_t pid) {
        std::string n = storage::tempName(folder.string());
        const std::string mine = "-" + std::to_string(::getpid()) + "-";
        return n.replace(n.rfind(mine), mine.size(), "-" + std::to_string(pid) + "-");
    };
    const pid_t dead = fixture::deadProcess();
    const std::vector<std::string> others{
        tempOf(dir.path(), ::getppid()),  // a running process may still write it
        tempOf(dir.path(), ::getpid()),
        dir.file(".quillora-otherhost-" + std::to_string(dead) + "-0123456789ab.tmp"),
        dir.file(".quillora-0123456789ab.tmp"),
        tempOf(dir.path(), dead) + ".x",
        name + "~",
        name + ".lock",
    };
    for (const auto& o : others) fixture::writeFile(o, "x");
    const std::string folder = tempOf(dir.path(), dead);
    fs::create_directory(folder);

    struct Step {
        const char* what;
        fs::path folder;
        std::function<Code()> run;
    } const steps[] = {
        {"open", dir.path(), [&] { return storage::datei_oeffnen(catalogue, name); }},
        {"save", dir.path(),
         [&] { return storage::Datei_Speichern(catalogue, name, emptyPassword()); }},
        {"save as", dir.path() / "sub",
         [&] {
             return storage::Datei_Speichern_unter(catalogue, dir.file("sub/n.lit"),
                                                   emptyPassword());
         }},
    };
    for (const Step& step : steps) {
        const std::string leftover = tempOf(step.folder, dead);
        fixture::writeFile(leftover, "dead");
        ASSERT_EQ(step.run(), 0) << step.what;
        EXPECT_FALSE(fs::exists(leftover)) << step.what;
        for (const auto& o : others) EXPECT_TRUE(fs::exists(o)) << step.what << ": " << o;
        EXPECT_TRUE(fs::is_directory(folder)) << step.what;
    }
}

// Saves in place keep the old content in a journal of this test's own folder.
class SaveInPlace : public CatalogueTest {
  protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        addRecord("neu");
        fs::create_directory(state);
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(state.c_str(), 65534, 65534), 0);
        }
        const char* old = std::getenv("XDG_STATE_HOME");
        if (old != nullptr) previous = old;
        ::setenv("XDG_STATE_HOME", state.c_str(), 1);
    }
    void TearDown() override {
        if (previous.empty())
            ::unsetenv("XDG_STATE_HOME");
        else
            ::setenv("XDG_STATE_HOME", previous.c_str(), 1);
        CatalogueTest::TearDown();
    }
    // Whether a journal is left in the journal folder.
    bool journalLeft() const {
        const fs::path folder = state / "quillora";
        if (!fs::exists(folder)) return false;
        return fs::directory_iterator(folder) != fs::directory_iterator{};
    }

    const fs::path state = dir.path() / "state";
    const std::string saved = passwordRecord({.datensatzzahl = "1"}) + record("neu");
    std::string previous;
};

// A writable catalogue in a folder the user may not write: rewritten in place, with
// no backup and nothing left in the folder or the journal folder.
TEST_F(SaveInPlace, AFolderThatTakesNoNewFileGetsTheFileRewrittenInPlace) {
    const fs::path folder = dir.path() / "locked";
    fs::create_directory(folder);
    const std::string name = (folder / "k.lit").string();
    fixture::writeFile(name, std::string(3000, 'o'));  // longer than the new content
    ::chmod(name.c_str(), 0666);
    ::chmod(dir.path().c_str(), 0755);
    ::chmod(folder.c_str(), 0555);
    EXPECT_EQ(fixture::asOrdinaryUser(
                  [&] { return storage::Datei_Speichern(catalogue, name, emptyPassword()) == 0; }),
              0);
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(fixture::readFile(name), saved);
    EXPECT_EQ(entries(folder), std::vector<std::string>{"k.lit"});
    EXPECT_FALSE(journalLeft());
}

// Every name of a file of several names shows the saved catalogue.
TEST_F(SaveInPlace, ACatalogueOfSeveralNamesKeepsThemAll) {
    const std::string name = dir.file("k.lit"), other = dir.file("auch.lit");
    fixture::writeFile(name, "old");
    fs::create_hard_link(name, other);
    ASSERT_EQ(storage::Datei_Speichern(catalogue, name, emptyPassword()), 0);
    EXPECT_EQ(fixture::readFile(other), saved);
    EXPECT_TRUE(fs::equivalent(name, other));
    EXPECT_FALSE(fs::exists(name + "~"));
    EXPECT_FALSE(journalLeft());
}

// A save in place that fails puts the old content back.
TEST_F(SaveInPlace, AFailedSavePutsTheOldContentBack) {
    const std::string name = dir.file("k.lit"), other = dir.file("auch.lit");
    const std::string old = passwordRecord({.datensatzzahl = "2"}) + record("a") + record("b");
    struct Case {
        const char* what;
        storage::Faults faults;
        Code code;
    } const cases[] = {
        {"write", {.failWriteAt = 2}, 101},
        {"short write", {.failWriteAt = 1, .writeErrno = 0}, 101},
        {"file sync", {.fileSyncErrno = EIO}, 101},
    };
    for (const Case& c : cases) {
        fs::remove(other);
        fixture::writeFile(name, old);
        fs::create_hard_link(name, other);
        storage::faults() = c.faults;
        EXPECT_EQ(storage::Datei_Speichern(catalogue, name, emptyPassword()), c.code) << c.what;
        storage::faults() = {};
        EXPECT_EQ(fixture::readFile(other), old) << c.what;
        EXPECT_FALSE(journalLeft()) << c.what;
    }
}

// The machine stops after each step of a save in place in turn: the next open finds
// the old content or the new one, never a mixture, and no journal stays.
TEST_F(SaveInPlace, AMachineStoppedAfterAnyStepLeavesTheOldOrTheNewContent) {
    const std::string name = dir.file("k.lit"), other = dir.file("auch.lit");
    const std::string old =
        passwordRecord({.datensatzzahl = "3"}) + record("a") + record("b") + record("c");
    bool finished = false;
    for (int stop = 1; !finished && stop < 100; ++stop) {
        SCOPED_TRACE("stopped after step " + std::to_string(stop));
        fs::remove(other);
        fixture::writeFile(name, old);
        fs::create_hard_link(name, other);
        finished = saveStoppedAfter(stop, name);
        model::Catalogue opened;
        ASSERT_EQ(storage::datei_oeffnen(opened, other), 0);
        const std::string now = fixture::readFile(other);
        EXPECT_TRUE(now == old || now == saved) << now.size();
        if (finished) {
            EXPECT_EQ(now, saved);
        }
        EXPECT_FALSE(journalLeft());
    }
    EXPECT_TRUE(finished);
}

}  // namespace

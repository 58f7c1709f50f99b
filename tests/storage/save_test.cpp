// Saving: the bytes written, the atomic replacement and its failures.

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "storage/catalogue_file.h"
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
    ASSERT_EQ(storage::Passwortlesen(dir.file("old.lit"), pw), 0);
    ASSERT_EQ(storage::datei_oeffnen(dir.file("old.lit")), 0);

    ASSERT_EQ(storage::Datei_Speichern_unter(dir.file("new.lit"), pw), 0);
    EXPECT_EQ(fixture::readFile(dir.file("new.lit")), original);
}

TEST_F(CatalogueTest, StoredCountIsTheNumberOfRecordsWritten) {
    addRecord("a");
    addRecord("b");
    model::flag->datensatzzahl = 7;

    ASSERT_EQ(storage::Speichern(dir.file("k.lit"), emptyPassword()), 0);
    EXPECT_EQ(fixture::readFile(dir.file("k.lit")),
              passwordRecord({.datensatzzahl = "2"}) + record("a") + record("b"));
}

TEST_F(CatalogueTest, EmptyCatalogueSavesThePasswordRecordAlone) {
    const std::string name = dir.file("k.lit");
    fixture::writeFile(name, passwordRecord({.datensatzzahl = "1"}) + record("deleted"));
    model::flag->datensatzzahl = 1;

    ASSERT_EQ(storage::Datei_Speichern(name, emptyPassword()), 0);
    EXPECT_EQ(fixture::readFile(name), passwordRecord());
    ASSERT_EQ(storage::datei_oeffnen(name), 0);
    EXPECT_EQ(model::anfang, nullptr);

    ASSERT_EQ(storage::Datei_Speichern_unter(dir.file("new.lit"), emptyPassword()), 0);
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
        EXPECT_EQ(storage::Datei_Speichern_unter(dir.file(c.name), emptyPassword()), 350) << c.why;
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
    EXPECT_EQ(storage::Datei_Speichern(dir.file("gone.lit"), emptyPassword()), 2);
    EXPECT_EQ(storage::Datei_Speichern(dir.file("nodir/gone.lit"), emptyPassword()), 2);
    EXPECT_TRUE(entries(dir.path()).empty());
}

TEST_F(CatalogueTest, SaveIntoAMissingDirectoryIs3) {
    addRecord("a");
    EXPECT_EQ(storage::Datei_Speichern_unter(dir.file("nodir/k.lit"), emptyPassword()), 3);
    EXPECT_EQ(storage::Speichern(dir.file("nodir/k.lit"), emptyPassword()), 3);
}

TEST_F(CatalogueTest, ReplacedFileKeepsItsPermissionsAndNewFileFollowsTheUmask) {
    addRecord("a");
    const std::string name = dir.file("k.lit");
    fixture::writeFile(name, "old");
    ::chmod(name.c_str(), 0640);
    ASSERT_EQ(storage::Datei_Speichern(name, emptyPassword()), 0);
    EXPECT_EQ(modeOf(name), 0640u);

    for (mode_t mask : {022, 077}) {
        const std::string fresh = dir.file("new" + std::to_string(mask) + ".lit");
        const mode_t old = ::umask(mask);
        const Code code = storage::Datei_Speichern_unter(fresh, emptyPassword());
        ::umask(old);
        ASSERT_EQ(code, 0);
        EXPECT_EQ(modeOf(fresh), 0666u & ~mask);
    }
}

TEST_F(CatalogueTest, SaveThroughASymbolicLinkKeepsTheLink) {
    addRecord("a");
    fixture::writeFile(dir.file("real.lit"), "old");
    fs::create_symlink("real.lit", dir.path() / "link.lit");

    ASSERT_EQ(storage::Datei_Speichern(dir.file("link.lit"), emptyPassword()), 0);
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link.lit"));
    EXPECT_EQ(fixture::readFile(dir.file("real.lit")),
              passwordRecord({.datensatzzahl = "1"}) + record("a"));
}

TEST_F(CatalogueTest, LongPathsAreKeptWhole) {
    addRecord("a");
    fs::path deep = dir.path();
    for (int i = 0; i < 4; ++i) deep /= std::string(40, static_cast<char>('a' + i));
    fs::create_directories(deep);
    const std::string name = (deep / "Katalog mit \xc3\xa4 im Namen.lit").string();
    ASSERT_GT(name.size(), 79u);

    ASSERT_EQ(storage::Datei_Speichern_unter(name, emptyPassword()), 0);
    ASSERT_EQ(storage::Datei_Speichern(name, emptyPassword()), 0);
    ASSERT_EQ(storage::datei_oeffnen(name), 0);
    EXPECT_EQ(titles(), std::vector<std::string>{"a"});
    EXPECT_EQ(entries(deep).size(), 1u);
}

// A fault during a save, and the code it must give.
struct SaveFault {
    std::string what;
    storage::Faults faults;
    Code code;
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
    return v;
}

class FailedSave : public CatalogueTest, public ::testing::WithParamInterface<SaveFault> {
  protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        for (const char* t : {"x", "y", "z"}) addRecord(t);
    }
};

TEST_P(FailedSave, LeavesThePreviousFileAndNoTemporaryFile) {
    const std::string name = dir.file("k.lit");
    const std::string old = passwordRecord({.datensatzzahl = "1"}) + record("old");
    fixture::writeFile(name, old);

    storage::faults() = GetParam().faults;
    EXPECT_EQ(storage::Datei_Speichern(name, emptyPassword()), GetParam().code);
    EXPECT_EQ(fixture::readFile(name), old);
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"k.lit"});

    storage::faults() = GetParam().faults;
    EXPECT_EQ(storage::Datei_Speichern_unter(dir.file("new.lit"), emptyPassword()),
              GetParam().code);
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"k.lit"});

    storage::faults() = {};
    ASSERT_EQ(storage::Datei_Speichern(name, emptyPassword()), 0);
    EXPECT_EQ(fixture::readFile(name).size(), 4 * 394u);
}

INSTANTIATE_TEST_SUITE_P(Faults, FailedSave, ::testing::ValuesIn(saveFaults()),
                         [](const auto& info) { return info.param.what; });

}  // namespace

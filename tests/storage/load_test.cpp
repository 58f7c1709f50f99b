// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the password record and loading the record list.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "storage/catalogue_file.h"
#include "storage/password.h"
#include "tests/storage/catalogue_test.h"

namespace {

using fixture::passwordRecord;
using fixture::record;
using storage::Code;

// One case of loading: the complete bytes of the file, the code datei_oeffnen must return for
// them, and the titles that must then be in the list, in file order.
struct FileShape {
    const char* what;
    std::string bytes;
    Code code;
    std::vector<std::string> titles;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FileShape. With it a failure shows the short case name and not a dump of the struct.
void PrintTo(const FileShape& c, std::ostream* os) {
    *os << c.what;
}

// Takes the fresh catalogue and the fault reset from CatalogueTest; WithParamInterface only adds
// GetParam, since the fixture already is a ::testing::Test.
class LoadShape : public CatalogueTest, public ::testing::WithParamInterface<FileShape> {};

TEST_P(LoadShape, LoadsTheWholeRecordsAndCountsThem) {
    const std::string name = dir.file("k.lit");
    fixture::writeFile(name, GetParam().bytes);
    catalogue.flag.datensatzzahl = 99;  // as a wrong stored count would have set it

    // The incomplete file still has to deliver its whole records, so the code and the list are
    // checked independently of each other.
    EXPECT_EQ(storage::datei_oeffnen(catalogue, name), GetParam().code);
    EXPECT_EQ(titles(), GetParam().titles);
    // The 99 set above must be gone even when no record was loaded, so the count comes from the
    // records read and not from what was there before.
    EXPECT_EQ(catalogue.flag.datensatzzahl, GetParam().titles.size());
    EXPECT_EQ(catalogue.flag.pAktiver_Datensatz, nullptr);
    // Files without a catalogue record leave anfang null, and then there are no ends to look at.
    if (catalogue.anfang != nullptr) {
        EXPECT_EQ(catalogue.anfang->prev, nullptr);
        EXPECT_EQ(catalogue.ende->next, nullptr);
    }
}

// In IncompleteLastRecord the file has 3 * 394 + 100 = 1282 bytes: the password record, "a" and
// "b" are whole, the 100 bytes left over give code 100. The same 100 bytes alone give 0, because
// they lie where the password record belongs and no catalogue record has begun.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadShape,
    ::testing::Values(FileShape{"OnlyThePasswordRecord", passwordRecord(), 0, {}},
                      FileShape{"ThreeRecords",
                                passwordRecord() + record("a") + record("b") + record("c"),
                                0,
                                {"a", "b", "c"}},
                      FileShape{
                          "IncompleteLastRecord",
                          passwordRecord() + record("a") + record("b") + std::string(100, 'x'),
                          100,
                          {"a", "b"}},
                      FileShape{"EmptyFile", "", 0, {}},
                      FileShape{"ShorterThanOneRecord", std::string(100, 'x'), 0, {}}),
    [](const auto& info) { return std::string(info.param.what); });

// The stored count says 3 while 3500 records follow. Loading must go by the length of the file, so
// the last title is "3499"; trusting the field would drop all but three records.
TEST_F(CatalogueTest, LoadsMoreRecordsThanMayBeCreated) {
    std::string bytes = passwordRecord({.datensatzzahl = "3"});
    for (int i = 0; i < 3500; ++i) bytes += record(std::to_string(i));
    const std::string name = dir.file("k.lit");
    fixture::writeFile(name, bytes);

    ASSERT_EQ(storage::datei_oeffnen(catalogue, name), 0);
    EXPECT_EQ(catalogue.flag.datensatzzahl, 3500);
    EXPECT_EQ(model::text(catalogue.ende->Titel), "3499");
}

TEST_F(CatalogueTest, CountInMemoryPassesTheFileFieldWhichStopsAtItsLargestNumber) {
    // Zero bytes are valid records (all texts empty), so a sparse file will do.
    const std::string name = dir.file("k.lit");
    const int fd = ::open(name.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    // One record's length for the password record and 65540 for the catalogue. A count kept in 16
    // bits would wrap to 65540 - 65536 = 4, which the next check would notice.
    ASSERT_EQ(::ftruncate(fd, 394 * (65536 + 4 + 1)), 0);
    ::close(fd);

    ASSERT_EQ(storage::datei_oeffnen(catalogue, name), 0);
    EXPECT_EQ(catalogue.flag.datensatzzahl, 65536u + 4u);

    // Saved, the file keeps every record, and its count field the largest it holds.
    ASSERT_EQ(storage::Datei_Speichern_unter(catalogue, dir.file("neu.lit"), emptyPassword()), 0);
    const std::string saved = fixture::readFile(dir.file("neu.lit"));
    EXPECT_EQ(saved.size(), 394u * (65536 + 4 + 1));
    // Offset 52 is the count field. The explicit length 6 takes the closing NUL into the
    // comparison, so longer digits left in the field would fail.
    EXPECT_EQ(std::string(saved.data() + 52, 6), std::string("65535\0", 6));
    model::Titelarray pw{};
    ASSERT_EQ(storage::Passwortlesen(catalogue, dir.file("neu.lit"), pw), 0);
    // Passwortlesen takes the count from the stored text, so it yields the capped 65535 here,
    // whereas datei_oeffnen above counted the records themselves.
    EXPECT_EQ(catalogue.flag.datensatzzahl, 65535u);
}

TEST_F(CatalogueTest, LoadsFieldsByteForByteAndNummerLittleEndian) {
    const fixture::Fields f = fixture::sample();
    std::string rec = record(f);
    // The title "Faust, Teil 1" has 13 characters, so its NUL is at 13 and byte 15 lies behind it.
    // Titel starts at offset 0 of the record, hence the same index in r.Titel below.
    rec[15] = 'x';  // meaningless bytes after a NUL are kept
    fixture::writeFile(dir.file("k.lit"), passwordRecord() + rec);

    ASSERT_EQ(storage::datei_oeffnen(catalogue, dir.file("k.lit")), 0);
    const model::tlitrec& r = *catalogue.anfang;
    EXPECT_EQ(model::text(r.Titel), f.Titel);
    EXPECT_EQ(r.Titel[15], 'x');
    EXPECT_EQ(model::text(r.Name), f.Name);
    EXPECT_EQ(model::text(r.Vorname), f.Vorname);
    EXPECT_EQ(model::text(r.Verlag), f.Verlag);
    // The model numbers the descriptors from 1, the fixture's array from 0.
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(model::text(r.diskriptor[i]), f.diskriptor[i - 1]);
    EXPECT_EQ(model::text(r.ISBN), f.ISBN);
    EXPECT_EQ(model::text(r.Abgdatum), f.Abgdatum);
    EXPECT_EQ(model::text(r.signatur), f.signatur);
    EXPECT_EQ(r.nummer, 0x0201);  // stored as 01 02
}

// Every text fills its field to the last byte, so the next field follows without a NUL between
// them. Reading past the width would show at once: Titel would run on into the N's of Name,
// descriptor 5 into the I's of ISBN, and signatur into the 0xFF bytes of nummer.
TEST_F(CatalogueTest, FieldsWithoutNulStayWithinTheirWidth) {
    fixture::Fields f{
        .Titel = std::string(52, 'T'),
        .Name = std::string(52, 'N'),
        .Vorname = std::string(32, 'V'),
        .Verlag = std::string(52, 'L'),
        .diskriptor = {std::string(32, '1'), std::string(32, '2'), std::string(32, '3'),
                       std::string(32, '4'), std::string(32, '5')},
        .ISBN = std::string(15, 'I'),
        .Abgdatum = std::string(10, 'A'),
        .signatur = std::string(19, 'S'),
        .nummer = 0xFFFF};
    fixture::writeFile(dir.file("k.lit"), passwordRecord({.passwort = std::string(52, 'p'),
                                                          .datensatzzahl = std::string(52, '1'),
                                                          .MaxMemoZahl = std::string(32, '2'),
                                                          .memodir = std::string(52, 'M')}) +
                                              record(f));
    model::Titelarray pw{};

    ASSERT_EQ(storage::Passwortlesen(catalogue, dir.file("k.lit"), pw), 0);
    EXPECT_EQ(model::text(catalogue.memodir), std::string(52, 'M'));
    // The field holds 52 digits, far beyond any integer type, and the value stops at 65535 instead
    // of wrapping.
    EXPECT_EQ(catalogue.flag.datensatzzahl, 65535);
    storage::passwort_entschluesseln(&pw);
    EXPECT_EQ(model::text(pw).size(), 52u);

    ASSERT_EQ(storage::datei_oeffnen(catalogue, dir.file("k.lit")), 0);
    EXPECT_EQ(model::text(catalogue.anfang->Titel), f.Titel);
    EXPECT_EQ(model::text(catalogue.anfang->diskriptor[5]), f.diskriptor[4]);
    EXPECT_EQ(model::text(catalogue.anfang->signatur), f.signatur);
}

// The texts as stored in the password record, and the values they must become in the catalogue.
struct StoredValues {
    const char* what;
    fixture::PasswordFields stored;
    std::uint16_t datensatzzahl, MaxMemoZahl, sortkriterium;
    bool sortabwaerts;
};
void PrintTo(const StoredValues& c, std::ostream* os) {
    *os << c.what;
}

class StoredState : public CatalogueTest, public ::testing::WithParamInterface<StoredValues> {};

TEST_P(StoredState, PasswordRecordSetsTheCatalogueState) {
    const StoredValues& v = GetParam();
    fixture::writeFile(dir.file("k.lit"), passwordRecord(v.stored));
    model::Titelarray pw{};

    ASSERT_EQ(storage::Passwortlesen(catalogue, dir.file("k.lit"), pw), 0);
    EXPECT_EQ(catalogue.flag.datensatzzahl, v.datensatzzahl);
    EXPECT_EQ(catalogue.flag.MaxMemoZahl, v.MaxMemoZahl);
    // Compared as a number, since stored values such as 0 or 65535 are taken over as they are.
    EXPECT_EQ(static_cast<std::uint16_t>(catalogue.flag.sortkriterium), v.sortkriterium);
    EXPECT_EQ(catalogue.flag.sortabwaerts, v.sortabwaerts);
    EXPECT_EQ(model::text(catalogue.memodir), v.stored.memodir);
    // The password comes back still scrambled, exactly as stored; descrambling is a separate call.
    EXPECT_EQ(std::string(pw.data(), v.stored.passwort.size()), v.stored.passwort);
}

// Leading blanks and a sign are accepted, but a text with anything after the digits counts as 0,
// so "12a" gives 0 and not 12. Numbers are limited to 0 to 65535: "70000" becomes 65535, "-5"
// becomes 0. The direction is true for any number but 0, so "-1" must not be cut to 0 first.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredState,
    ::testing::Values(
        StoredValues{"Plain", {"\x1e\x1a", "12", "7", "2", "0", "C:\\MEMO"}, 12, 7, 2, false},
        StoredValues{"NotNumbers", {"\x7f", "abc", "", "x1", "abc", ""}, 0, 0, 0, false},
        StoredValues{"LeadingBlanks", {"\x7f", "  12", "\t3", " 2", " 1", ""}, 12, 3, 2, true},
        StoredValues{"TrailingJunk", {"\x7f", "12a", "3 ", "2.", "1x", ""}, 0, 0, 0, false},
        StoredValues{"DirectionOne", {"\x7f", "3", "0", "1", "1", ""}, 3, 0, 1, true},
        StoredValues{"DirectionSeven", {"\x7f", "0", "0", "1", "7", ""}, 0, 0, 1, true},
        StoredValues{"DirectionNegative", {"\x7f", "+4", "0", "1", "-1", ""}, 4, 0, 1, true},
        StoredValues{"OutOfRange",
                     {"\x7f", "70000", "-5", "99999999999999999999999", "40000", ""},
                     65535,
                     0,
                     65535,
                     true}),
    [](const auto& info) { return std::string(info.param.what); });

struct OpenFailure {
    const char* what;
    std::string path;  // below the test directory, where "file" is a regular file
    int injected;      // errno the open is made to fail with; 0: none
    Code code;
};
void PrintTo(const OpenFailure& c, std::ostream* os) {
    *os << c.what;
}

class ReadingThePasswordFails : public CatalogueTest,
                                public ::testing::WithParamInterface<OpenFailure> {};

// Catalogue and password buffer start with recognisable values, so a failed read that had already
// stored part of its result would be seen.
TEST_P(ReadingThePasswordFails, WithTheCodeAndChangesNothing) {
    fixture::writeFile(dir.file("file"), passwordRecord({.datensatzzahl = "5"}));
    fixture::writeFile(dir.file("empty"), "");
    model::setText(catalogue.memodir, "old");
    catalogue.flag.datensatzzahl = 42;
    model::Titelarray pw{};
    pw.fill('p');
    ::mkfifo(dir.file("fifo").c_str(), 0600);
    // Set only after the files are written; TearDown clears it again.
    storage::faults().openErrno = GetParam().injected;

    // An absolute path such as /dev/zero replaces the test directory when joined to it, and the
    // empty path names the directory itself.
    EXPECT_EQ(storage::Passwortlesen(catalogue, dir.file(GetParam().path), pw), GetParam().code);
    EXPECT_EQ(model::text(catalogue.memodir), "old");
    EXPECT_EQ(catalogue.flag.datensatzzahl, 42);
    EXPECT_EQ(model::text(pw), std::string(52, 'p'));
}

// A missing file gives 2 and a missing directory 3, although open reports ENOENT for both; the
// last case injects that errno to fix the distinction. An empty file is 100 here, while
// datei_oeffnen returns 0 for it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadingThePasswordFails,
    ::testing::Values(OpenFailure{"MissingFile", "none.lit", 0, 2},
                      OpenFailure{"MissingDirectory", "nodir/k.lit", 0, 3},
                      OpenFailure{"FileAsDirectory", "file/k.lit", 0, 3},
                      OpenFailure{"ADirectory", "", 0, 5},
                      OpenFailure{"EmptyFile", "empty", 0, 100},
                      OpenFailure{"AFifoDoesNotHang", "fifo", 0, 5},
                      OpenFailure{"ADevice", "/dev/zero", 0, 5},
                      OpenFailure{"TooManyOpenFiles", "file", EMFILE, 4},
                      OpenFailure{"TooManyOpenFilesInSystem", "file", ENFILE, 4},
                      OpenFailure{"NoPermission", "file", EACCES, 5},
                      OpenFailure{"NotPermitted", "file", EPERM, 5},
                      OpenFailure{"ReadOnlyFileSystem", "file", EROFS, 5},
                      OpenFailure{"InjectedMissingDirectory", "nodir/k.lit", ENOENT, 3}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(CatalogueTest, ReadOnlyFileIsRefusedForWork) {
    const std::string name = dir.file("k.lit");
    fixture::writeFile(name, passwordRecord());
    ::chmod(name.c_str(), 0444);
    // Runs in the child process, whose exit status can carry only one answer, so the three
    // refusals are joined into one.
    auto refused = [&] {
        model::Titelarray pw{};
        return storage::Passwortlesen(catalogue, name, pw) == 5 &&
               storage::datei_oeffnen(catalogue, name) == 5 &&
               storage::Datei_Speichern(catalogue, name, pw) == 5;
    };
    ::chmod(dir.path().c_str(), 0777);
    // Root may write despite mode 0444, hence the change of user. The folder is opened to everyone
    // first, because mkdtemp makes it accessible to its owner alone; the refusal then stems from
    // the file's mode.
    EXPECT_EQ(fixture::asOrdinaryUser(refused), 0) << "2: could not become an ordinary user";
    EXPECT_EQ(fixture::readFile(name), passwordRecord());
}

TEST_F(CatalogueTest, LoadingNeedsTheFileToExist) {
    EXPECT_EQ(storage::datei_oeffnen(catalogue, dir.file("none.lit")), 2);
    // Unlike Passwortlesen, which returns 3 for a missing directory, loading returns 2 here as
    // well.
    EXPECT_EQ(storage::datei_oeffnen(catalogue, dir.file("nodir/none.lit")), 2);
    EXPECT_EQ(storage::datei_oeffnen(catalogue, dir.path().string()),
              2);  // a directory does not count
}

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// The output file of export: saved as the catalogue is saved, so that what the
// command answers is what the disk holds, whatever step of the save fails.

#include "tool/output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "storage/catalogue_file.h"
#include "storage/record_file.h"
#include "storage/testing/faults.h"
#include "tests/names.h"
#include "tests/storage/fixture.h"
#include "tool/table_export.h"

namespace {

struct Fault {
    const char* what;
    storage::Faults faults;
};
void PrintTo(const Fault& f, std::ostream* os) {
    *os << f.what;
}

class OutputFaults : public ::testing::TestWithParam<Fault> {
  protected:
    void TearDown() override { storage::faults() = storage::Faults{}; }

    // Writes "neu" to the output, with the fault in force; its code.
    storage::Code save(const std::string& path) {
        tool::Output out;
        storage::faults() = GetParam().faults;
        storage::Code code = out.open(path);
        if (code == storage::ok) {
            out.write("neu");
            code = out.finish();
        }
        storage::faults() = storage::Faults{};
        return code;
    }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fixture::TempDir dir;
};

TEST_P(OutputFaults, TheAnswerIsWhatTheDiskHolds) {
    const std::string replaced = dir.file("alt.csv"), made = dir.file("neu.csv");
    fixture::writeFile(replaced, "alt");
    const storage::Code overOld = save(replaced);
    EXPECT_EQ(fixture::readFile(replaced), overOld == storage::ok ? "neu" : "alt");
    const storage::Code asNew = save(made);
    EXPECT_EQ(std::filesystem::exists(made), asNew == storage::ok);
    if (asNew == storage::ok) {
        EXPECT_EQ(fixture::readFile(made), "neu");
    }
    // No temporary file stays, whatever happened.
    std::vector<std::string> expected = {"alt.csv"};
    if (asNew == storage::ok) expected.push_back("neu.csv");
    EXPECT_EQ(entries(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OutputFaults,
    ::testing::Values(Fault{"NoFault", {}}, Fault{"FolderSyncFails", {.dirSyncErrno = EIO}},
                      Fault{"FolderCannotBeOpenedForItsSync", {.dirOpenErrno = EIO}},
                      Fault{"FileSyncFails", {.fileSyncErrno = EIO}},
                      Fault{"RenameFails", {.renameErrno = EIO}},
                      Fault{"WriteFails", {.failWriteAt = 1}},
                      Fault{"NoUnnamedFile", {.tmpfileErrno = EOPNOTSUPP}},
                      Fault{"NoUnnamedFileAndFolderSyncFails",
                            {.dirSyncErrno = EIO, .tmpfileErrno = EOPNOTSUPP}}),
    testnames::by(&Fault::what));

// An export whose catalogue cannot be read to its end writes nothing: the file it
// would replace stays as it was, and no temporary file is left.
TEST(ExportReading, ARecordThatCannotBeReadLeavesThePreviousFile) {
    fixture::TempDir dir;
    const std::string catalogue = dir.file("k.lit"), output = dir.file("aus.csv");
    fixture::writeFile(catalogue, fixture::passwordRecord() + fixture::record("Eins") +
                                      fixture::record("Zwei") + fixture::record("Drei"));
    fixture::writeFile(output, "alt");
    storage::RecordFile file;
    ASSERT_EQ(storage::openRecords(file, catalogue), storage::ok);
    tool::Output out;
    ASSERT_EQ(out.open(output), storage::ok);
    storage::faults() = storage::Faults{.failReadAt = 2};
    const storage::Code code = tool::writeCsv(out, {}, tool::recordsOf(file), {});
    storage::faults() = storage::Faults{};
    EXPECT_EQ(code, storage::readError);
    EXPECT_EQ(fixture::readFile(output), "alt");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

// A file that does not end at a record's end is refused before any record is read.
TEST(ExportReading, ACutFileIsRefusedBeforeItsRecords) {
    fixture::TempDir dir;
    const std::string whole = fixture::passwordRecord() + fixture::record("Eins");
    for (const std::size_t size :
         {std::size_t{0}, std::size_t{100}, whole.size() - 1, whole.size() + 1}) {
        const std::string catalogue = dir.file("k.lit");
        fixture::writeFile(catalogue, (whole + "x").substr(0, size));
        storage::RecordFile file;
        EXPECT_EQ(storage::openRecords(file, catalogue), storage::readError) << size;
    }
    storage::RecordFile file;
    EXPECT_EQ(storage::openRecords(file, dir.file("nix.lit")), storage::fileNotFound);
}

}  // namespace

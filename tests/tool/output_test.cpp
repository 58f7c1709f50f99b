// SPDX-License-Identifier: GPL-3.0-or-later
// The output file of export: saved as the catalogue is saved, so that what the
// command answers is what the disk holds, whatever step of the save fails.

#include "tool/output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "storage/record_file.h"
#include "storage/testing/faults.h"
#include "tests/names.h"
#include "tests/storage/fixture.h"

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

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// The existence test of file names, with its search along PATH.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "storage/catalogue_file.h"
#include "tests/storage/fixture.h"

namespace {

class Exists : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* p = ::getenv("PATH");
        oldPath = p != nullptr ? p : "";
        std::filesystem::create_directories(dir.path() / "a");
        std::filesystem::create_directories(dir.path() / "b/sub");
        std::filesystem::create_directories(dir.path() / "b/adir");
        fixture::writeFile(dir.file("b/found.lit"), "x");
        fixture::writeFile(dir.file("b/sub/deep.lit"), "x");
        fixture::writeFile(dir.file("here.lit"), "x");
        std::filesystem::current_path(dir.path());
    }
    void TearDown() override {
        std::filesystem::current_path(std::filesystem::temp_directory_path());
        ::setenv("PATH", oldPath.c_str(), 1);
    }

    std::string oldPath;
    fixture::TempDir dir;
};

TEST_F(Exists, LooksAtTheNameThenAlongPath) {
    const std::string a = dir.file("a"), b = dir.file("b");
    struct Case {
        std::string name, path;
        bool exists;
    } cases[] = {
        {"here.lit", "", true},                   // relative to the current directory
        {dir.file("here.lit"), "", true},         // absolute
        {"found.lit", a + ":" + b, true},         // in the second directory of PATH
        {"found.lit", a + "::" + b + "/", true},  // empty entries, trailing '/'
        {"sub/deep.lit", b, true},                // a relative name with a directory
        {"found.lit", a, false},                  // not on PATH
        {"adir", b, false},                       // a directory does not count
        {"b", "", false},                         // nor in the current directory
        {"/found.lit", b, false},                 // an absolute name is not appended
        {"", b, false},
    };
    for (const Case& c : cases) {
        ::setenv("PATH", c.path.c_str(), 1);
        EXPECT_EQ(storage::datei_vorhanden(c.name), c.exists) << c.name << " PATH=" << c.path;
    }
    ::unsetenv("PATH");
    EXPECT_TRUE(storage::datei_vorhanden("here.lit"));
    EXPECT_FALSE(storage::datei_vorhanden("found.lit"));
}

}  // namespace

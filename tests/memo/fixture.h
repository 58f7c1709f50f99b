// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A memo directory in a temporary folder, set as the catalogue's memodir, and
// memo files put together record by record.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "memo/memofile.h"
#include "model/catalogue.h"
#include "tests/storage/fixture.h"

namespace memotest {

// One 151-byte record as the editor writes it: text, CR, LF, NUL, zeros.
inline std::string memoLine(std::string_view text) {
    std::string r(text);
    r += "\r\n";
    r.resize(memo::lineLength, '\0');
    return r;
}

inline std::string memoLines(const std::vector<std::string>& texts) {
    std::string bytes;
    for (const auto& t : texts) bytes += memoLine(t);
    return bytes;
}

class MemoDir : public ::testing::Test {
  protected:
    void SetUp() override { setMemodir(dir.file("memos")); }
    void TearDown() override { files.Memo_schliessen(); }
    void setMemodir(const std::string& path) { model::setText(catalogue.memodir, path); }
    std::string memos() const { return dir.file("memos"); }
    std::string memoFileOf(int nummer) const {
        return memos() + "/" + std::to_string(nummer) + ".lit";
    }
    void makeDir() const { std::filesystem::create_directory(memos()); }
    void writeMemo(int nummer, std::string_view bytes) const {
        makeDir();
        fixture::writeFile(memoFileOf(nummer), bytes);
    }
    bool fileExists(const std::string& p) const { return std::filesystem::exists(p); }

    model::Catalogue catalogue;
    memo::MemoFiles files{catalogue};
    fixture::TempDir dir;
};

}  // namespace memotest

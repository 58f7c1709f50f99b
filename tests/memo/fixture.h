#pragma once
// A memo directory in a temporary folder, set as the catalogue's memodir, and
// memo files put together record by record.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "memo/memofile.h"
#include "model/litrec.h"
#include "tests/storage/fixture.h"

namespace memotest {

// One 151-byte record as the editor writes it: text, CR, LF, NUL, zeros.
inline std::string zeile(std::string_view text) {
    std::string r(text);
    r += "\r\n";
    r.resize(memo::lineLength, '\0');
    return r;
}

inline std::string zeilen(const std::vector<std::string>& texts) {
    std::string bytes;
    for (const auto& t : texts) bytes += zeile(t);
    return bytes;
}

class MemoDir : public ::testing::Test {
  protected:
    void SetUp() override { setMemodir(dir.file("memos")); }
    void TearDown() override {
        memo::Memo_schliessen();
        model::memodir.fill('\0');
    }
    static void setMemodir(const std::string& path) { model::setText(model::memodir, path); }
    std::string memos() const { return dir.file("memos"); }
    std::string pfad(int nummer) const { return memos() + "/" + std::to_string(nummer) + ".lit"; }
    void anlegen() const { std::filesystem::create_directory(memos()); }
    void schreibe(int nummer, std::string_view bytes) const {
        anlegen();
        fixture::writeFile(pfad(nummer), bytes);
    }
    bool gibt(const std::string& p) const { return std::filesystem::exists(p); }

    fixture::TempDir dir;
};

}  // namespace memotest

// SPDX-License-Identifier: GPL-3.0-or-later
// Storing a memo of 250 to 2,000 lines: OK in the memo editor, held against the same
// records written with one pwrite and made as durable as a stored memo.

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "bench/harness.h"
#include "memo/memodlg.h"
#include "memo/memofile.h"
#include "model/catalogue.h"
#include "model/litrec.h"
#include "platform/platform.h"
#include "resources/ids.h"

namespace bench {
namespace {

// Memo lengths in lines: a memo of 2,000 short lines is well within what the editor
// holds.
constexpr std::size_t memoLines[] = {250, 500, 1000, 2000};

// Plays the person at the memo editor: puts the text into the field and presses OK,
// timing only OK.
class MemoStorer : public platform::User {
  public:
    std::string text;
    Stopwatch watch;
    double last = 0;
    int messageBox(platform::TWindow*, std::string_view, std::string_view, unsigned) override {
        return platform::IDOK;
    }
    int runDialog(platform::TDialog& dlg) override {
        dlg.SetDlgItemText(ids::id_memoeingabe, text);
        watch.begin();
        dlg.Ok();
        last = watch.end();
        return dlg.endCode();
    }
    bool fileDialog(platform::TWindow*, platform::FileDialogKind, std::string&) override {
        return false;
    }
    bool printerDialog(platform::TWindow*, platform::PrinterChoice&) override { return false; }
    void printPreview(platform::TWindow*, const std::function<void()>&) override {}
};

void BM_MemoStore(benchmark::State& state) {
    const std::size_t lines = static_cast<std::size_t>(state.range(0));
    const fs::path folder = dataDir() / "memos";
    fs::create_directories(folder);
    // A catalogue of its own, whose memo folder is the benchmark's.
    model::Catalogue catalogue;
    memo::MemoFiles memos{catalogue};
    model::setText(catalogue.memodir, folder.string());
    const std::string memoFile = (folder / "1.lit").string();
    { std::ofstream(memoFile, std::ios::binary); }
    const std::string plain = (folder / "roh.lit").string();
    const std::string plainTemp = (folder / "roh.tmp").string();

    // Short lines of different lengths, each one display line and one record. The text
    // differs from what the file holds, so OK lays out and stores every line.
    MemoStorer person;
    std::string records;
    memo::MemoZeile zeile;
    for (std::size_t i = 0; i < lines; ++i) {
        const std::string line = "Zeile " + std::to_string(i) + std::string(i % 7, '.');
        if (i > 0) person.text += "\r\n";
        person.text += line;
        memo::setLine(zeile, line);
        records.append(zeile.data(), zeile.size());
    }
    platform::User* before = platform::setUser(&person);
    model::tlitrec eintrag;
    eintrag.nummer = 1;
    Stopwatch b;
    for (auto _ : state) {
        b.begin();
        {
            // The baseline: the same records in one pwrite, fsync, rename, folder fsync.
            const int fd = ::open(plainTemp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (::pwrite(fd, records.data(), records.size(), 0) !=
                static_cast<ssize_t>(records.size()))
                state.SkipWithError("pwrite failed");
            syncAndRename(fd, plainTemp, plain);
        }
        b.end();
        // An empty memo file each round: the editor loads nothing, and OK finds the
        // field changed.
        { std::ofstream(memoFile, std::ios::binary | std::ios::trunc); }
        platform::Application->ExecDialog(
            std::make_unique<memo::tMemodlg>(nullptr, memos, &eintrag));
        state.SetIterationTime(person.last);
        if (fs::file_size(memoFile) != records.size()) state.SkipWithError("memo not stored whole");
    }
    platform::setUser(before);
    fs::remove_all(folder);
    finish(state, "memo editor: OK", lines, person.watch, b, 4,
           "the same records in one pwrite + fsync + rename + folder fsync", "memo lines");
}

// Memos do not grow with the catalogue: they are measured once, with the first size.
void addMemo(std::size_t n) {
    if (n != sizes[0]) return;
    for (std::size_t lines : memoLines)
        manual(benchmark::RegisterBenchmark("memo store", BM_MemoStore)
                   ->Args({static_cast<std::int64_t>(lines)}),
               lines);
}
const Group memoStore(70, addMemo);

}  // namespace
}  // namespace bench

// SPDX-License-Identifier: GPL-3.0-or-later
// quillora-tool salvage: every whole record of a damaged catalogue into a new file,
// with what was dropped and where.

#include "tool/salvage.h"

#include <cerrno>

#include "model/litrec.h"
#include "tests/tool/run.h"

namespace {

using fixture::passwordRecord;
using fixture::record;
using tooltest::Result;

const fixture::PasswordFields stored{.passwort = tooltest::scrambled("geheim"),
                                     .datensatzzahl = "3",
                                     .MaxMemoZahl = "4",
                                     .sortkriterium = "2",
                                     .sortabwaerts = "0",
                                     .memodir = "C:\\MEMOS"};

class Salvage : public tooltest::Tool {
  protected:
    Result salvage(const std::string& from, const std::string& to = "neu.lit") {
        return tool({"salvage", from, to});
    }
};

TEST_F(Salvage, KeepsTheWholeRecordsOfATornFileUnderTheOldPassword) {
    const std::string whole =
        passwordRecord(stored) + record("Eins", 1) + record("Zwei") + record("Drei", 4);
    write("k.lit", whole + std::string(100, 'x'));
    const Result r = salvage("k.lit");
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.out,
              "3 von 3 ganzen Datensätzen nach neu.lit gerettet.\n"
              "Verworfen: 100 Bytes ab Byte 1576, ein angefangener Datensatz am Ende der Datei.\n");
    EXPECT_EQ(read("neu.lit"), whole);
    EXPECT_EQ(read("k.lit"), whole + std::string(100, 'x'));

    const Result e = tool({"export", "--password-stdin", "neu.lit"}, "geheim\n");
    EXPECT_EQ(e.exit, 0) << e.err;
    EXPECT_NE(e.out.find("\nDrei,,,,,,,,,,,,4\n"), std::string::npos) << e.out;
}

TEST_F(Salvage, AWrongCountIsToldAndPutRight) {
    fixture::PasswordFields nine = stored;
    nine.datensatzzahl = "9";
    write("k.lit", passwordRecord(nine) + record("Eins") + record("Zwei"));
    const Result r = salvage("k.lit");
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.out,
              "2 von 2 ganzen Datensätzen nach neu.lit gerettet.\n"
              "Nichts verworfen.\n"
              "Der Passwortsatz nannte 9 Datensätze, die Datei hält 2 ganze; neu.lit nennt 2.\n");
    fixture::PasswordFields two = stored;
    two.datensatzzahl = "2";
    EXPECT_EQ(read("neu.lit"), passwordRecord(two) + record("Eins") + record("Zwei"));
}

TEST_F(Salvage, RefusesWhatItCannotDo) {
    write("k.lit", passwordRecord(stored) + record("Eins"));
    write("kurz.lit", std::string(300, '\0'));
    write("neu.lit", "alt");
    struct Case {
        const char* from;
        const char* to;
        std::string err;
    } const cases[] = {
        {"k.lit", "neu.lit", "neu.lit: File vorhanden !\n"},
        {"k.lit", "k.lit", "k.lit: File vorhanden !\n"},
        {"nix.lit", "neu2.lit", "nix.lit: File not found\n"},
        {"kurz.lit", "neu2.lit", "kurz.lit: Disk read error\n"},
    };
    for (const auto& c : cases) {
        const Result r = salvage(c.from, c.to);
        EXPECT_EQ(r.exit, 2) << c.from;
        EXPECT_EQ(r.out, "") << c.from;
        EXPECT_EQ(r.err, c.err) << c.from;
    }
    EXPECT_EQ(read("neu.lit"), "alt");
    EXPECT_EQ(read("k.lit"), passwordRecord(stored) + record("Eins"));
    EXPECT_FALSE(exists("neu2.lit"));
}

// Unreadable sectors, played by a read that fails with EIO wherever it touches one
// of the bad byte ranges.
class SalvageReadErrors : public Salvage {
  protected:
    void TearDown() override { model::reset(); }
    tool::ReadAt failingAt(std::vector<std::uint64_t> badRecords) {
        return [badRecords](int fd, void* buf, std::size_t n, off_t offset) -> ssize_t {
            for (std::uint64_t b : badRecords) {
                const auto from = static_cast<off_t>(b * 394);
                if (offset < from + 394 && from < offset + static_cast<off_t>(n)) {
                    errno = EIO;
                    return -1;
                }
            }
            return ::pread(fd, buf, n, offset);
        };
    }
};

TEST_F(SalvageReadErrors, OnlyTheRecordsThatDoNotReadAreLost) {
    write("k.lit", passwordRecord(stored) + record("Eins") + record("Zwei") + record("Drei") +
                       record("Vier") + record("Fünf"));
    const tool::Salvaged s = tool::salvageRecords(dir.file("k.lit"), failingAt({2, 4}));
    ASSERT_EQ(s.code, 0);
    EXPECT_EQ(s.kept, 3u);
    ASSERT_EQ(tool::saveSalvaged(s, dir.file("neu.lit")), 0);
    EXPECT_EQ(read("neu.lit"),
              passwordRecord(stored) + record("Eins") + record("Drei") + record("Fünf"));
    EXPECT_EQ(tool::salvageReport(s, "neu.lit"),
              "3 von 5 ganzen Datensätzen nach neu.lit gerettet.\n"
              "Verworfen: Datensatz 2 (Byte 788 bis 1181): Lesefehler (Input/output error).\n"
              "Verworfen: Datensatz 4 (Byte 1576 bis 1969): Lesefehler (Input/output error).\n"
              "Der Passwortsatz nannte 3 Datensätze, die Datei hält 5 ganze; neu.lit nennt 3.\n");
}

TEST_F(SalvageReadErrors, AnUnreadablePasswordRecordGivesTheSettingsOfANewCatalogue) {
    write("k.lit", passwordRecord(stored) + record("Eins", 7) + record("Zwei", 3));
    const tool::Salvaged s = tool::salvageRecords(dir.file("k.lit"), failingAt({0}));
    ASSERT_EQ(s.code, 0);
    ASSERT_EQ(tool::saveSalvaged(s, dir.file("neu.lit")), 0);
    // The empty password, no memo folder, title order, a counter past every memo kept.
    EXPECT_EQ(read("neu.lit"), passwordRecord({.datensatzzahl = "2", .MaxMemoZahl = "7"}) +
                                   record("Eins", 7) + record("Zwei", 3));
    EXPECT_EQ(tool::salvageReport(s, "neu.lit"),
              "2 von 2 ganzen Datensätzen nach neu.lit gerettet.\n"
              "Verworfen: der Passwortsatz (Byte 0 bis 393): Lesefehler (Input/output error). "
              "neu.lit hat das leere Passwort, kein Memo-Verzeichnis und die Sortierung eines "
              "neuen Katalogs.\n");
}

}  // namespace

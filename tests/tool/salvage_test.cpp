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

// The numbers in it steer the expected reports. A file with three whole records agrees with the
// count of 3 and gets no line about a wrong count, and a memo number above 4 marks a record as
// damaged.
const fixture::PasswordFields stored{.passwort = tooltest::scrambled("geheim"),
                                     .datensatzzahl = "3",
                                     .MaxMemoZahl = "4",
                                     .sortkriterium = "2",
                                     .sortabwaerts = "0",
                                     .memodir = "C:\\MEMOS"};

class Salvage : public tooltest::Tool {
  protected:
    // Gives no password and nothing on standard input, so a run through here succeeds only where
    // salvage has no need to ask for one.
    Result salvage(const std::string& from, const std::string& to = "neu.lit") {
        return tool({"salvage", from, to});
    }
};

// The password record and three records take 4 * 394 = 1576 bytes, so the torn rest starts at byte
// 1576. The source must come out unchanged, and the export at the end proves that the new file
// opens with the old password.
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

// Only the count in the password record may change. Comparing the whole file shows that password,
// memo counter, sorting and memo folder are carried over as they were.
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

// Salvage overwrites nothing: an existing target is refused, the source itself included. The 300
// bytes of kurz.lit are fewer than the 394 of a password record, which makes it a read error and
// not an empty catalogue.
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
    // A refusal leaves no trace: the old files keep their bytes and the target that did not exist
    // is not created.
    EXPECT_EQ(read("neu.lit"), "alt");
    EXPECT_EQ(read("k.lit"), passwordRecord(stored) + record("Eins"));
    EXPECT_FALSE(exists("neu2.lit"));
}

// Unreadable sectors, played by a read that fails with EIO wherever it touches one
// of the bad byte ranges.
class SalvageReadErrors : public Salvage {
  protected:
    model::Catalogue salvaged;  // the records read, as the command holds them
    // The numbers count blocks of 394 bytes with the password record as 0, so block n is also the
    // n-th record. The list is captured by value because the returned function outlives the
    // parameter.
    tool::ReadAt failingAt(std::vector<std::uint64_t> badRecords) {
        return [badRecords](int fd, void* buf, std::size_t n, off_t offset) -> ssize_t {
            for (std::uint64_t b : badRecords) {
                const auto from = static_cast<off_t>(b * 394);
                // True when the read and the bad block share at least one byte. With block 2 bad
                // (bytes 788 to 1181), a read of bytes 394 to 787 succeeds, but one large read
                // over the whole file fails. The good records can therefore only be had by reading
                // in smaller pieces.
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
    // Called within the test's own process, since a read function cannot be handed to a program
    // started separately. Reading, saving and reporting are separate calls here, and the Salvaged
    // of the first is passed to the other two.
    const tool::Salvaged s =
        tool::salvageRecords(salvaged, dir.file("k.lit"), {.readAt = failingAt({2, 4})});
    ASSERT_EQ(s.code, 0);
    EXPECT_EQ(s.kept, 3u);
    ASSERT_EQ(tool::saveSalvaged(salvaged, s, dir.file("neu.lit")), 0);
    EXPECT_EQ(read("neu.lit"),
              passwordRecord(stored) + record("Eins") + record("Drei") + record("Fünf"));
    // The password record's 3 happens to equal the number of records kept, yet it is reported: it
    // is compared with the 5 whole records the file holds, unreadable ones included.
    EXPECT_EQ(tool::salvageReport(s, "neu.lit"),
              "3 von 5 ganzen Datensätzen nach neu.lit gerettet.\n"
              "Verworfen: Datensatz 2 (Byte 788 bis 1181): Lesefehler (Input/output error).\n"
              "Verworfen: Datensatz 4 (Byte 1576 bis 1969): Lesefehler (Input/output error).\n"
              "Der Passwortsatz nannte 3 Datensätze, die Datei hält 5 ganze; neu.lit nennt 3.\n");
}

// With block 0 lost there is no memo counter to judge the records by and no count to compare, so
// both records are kept and the report has no line about a wrong count. The new counter is 7, the
// highest memo number among the records, not that of the last one.
TEST_F(SalvageReadErrors, AnUnreadablePasswordRecordGivesTheSettingsOfANewCatalogue) {
    write("k.lit", passwordRecord(stored) + record("Eins", 7) + record("Zwei", 3));
    const tool::Salvaged s =
        tool::salvageRecords(salvaged, dir.file("k.lit"), {.readAt = failingAt({0})});
    ASSERT_EQ(s.code, 0);
    ASSERT_EQ(tool::saveSalvaged(salvaged, s, dir.file("neu.lit")), 0);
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

namespace {

// Fills several fields, so that damage to one field leaves the others with content and a report
// names exactly the field that was hit.
fixture::Fields book(std::string titel, std::string name, std::uint16_t nummer = 0) {
    fixture::Fields f;
    f.Titel = std::move(titel);
    f.Name = std::move(name);
    f.Vorname = "Anna";
    f.Verlag = "Rowohlt";
    f.diskriptor[0] = "Roman";
    f.signatur = "R 12";
    f.nummer = nummer;
    return f;
}

// Memo numbers 1 and 4 lie within the stored counter of 4; the 4 of the third book is the highest
// that still passes.
const std::string one = record(book("Die Blechtrommel", "Grass", 1));
const std::string two = record(book("Der Zauberberg", "Mann"));
// The name is split in two literals because a hex escape takes in every hex digit that follows,
// and the b of "blin" is one.
const std::string three = record(book("Berlin Alexanderplatz",
                                      "D\xf6"
                                      "blin",
                                      4));
const std::string four = record(book("Effi Briest", "Fontane"));

// Records whose bytes are no record's are dropped and told by their place; with
// --keep-all they are kept and told all the same.
TEST_F(Salvage, DropsWhatIsNoRecordAndTellsWhere) {
    std::string random(394, '\0');
    // Looks random but is the same on each run. The values lie between 1 and 251, so no field
    // contains a NUL. The first byte is 14, a control character, yet the expected reason is the
    // missing NUL: that is the fault reported when both apply.
    for (std::size_t i = 0; i < random.size(); ++i)
        random[i] = static_cast<char>((i * 167 + 13) % 251 + 1);
    std::string control = two;
    control[5] = '\x03';
    std::string endless = two;
    // Bytes 52 to 103 are the second field, Name. The title before it stays intact, so the report
    // must name the later field.
    std::fill(endless.begin() + 52, endless.begin() + 104, 'x');
    std::string noTitle = two;
    // Blanks the title alone. The other fields keep their text, which separates this case from the
    // record made of nothing but NULs.
    std::fill(noTitle.begin(), noTitle.begin() + 52, '\0');
    fixture::Fields farMemo = book("Weit", "Weg", 9);
    struct Case {
        const char* what;
        std::string bad;
        std::string why;
    } const cases[] = {
        {"zeros", std::string(394, '\0'), "nur Nullbytes"},
        {"random", random, "das Feld Titel endet nicht (kein NUL in seinen 52 Bytes)"},
        {"control", control, "das Feld Titel hält das Steuerzeichen 0x03"},
        {"endless", endless, "das Feld Name endet nicht (kein NUL in seinen 52 Bytes)"},
        {"noTitle", noTitle, "das Feld Titel ist leer"},
        {"memo", record(farMemo), "Memo-Nr 9, der Memo-Zähler steht bei 4"},
    };
    // The damaged record stands between two good ones, at bytes 788 to 1181, so each case also
    // checks that reading goes on behind it.
    for (const auto& c : cases) {
        write("k.lit", passwordRecord(stored) + one + c.bad + three);
        // Salvage refuses a target that exists, so the result of the run before has to go first.
        // Removing a file that is not there is no error.
        std::filesystem::remove(dir.path() / "neu.lit");
        const Result r = salvage("k.lit");
        EXPECT_EQ(r.exit, 0) << c.what << r.err;
        EXPECT_EQ(r.out,
                  "2 von 3 ganzen Datensätzen nach neu.lit gerettet.\n"
                  "Verworfen: Datensatz 2 (Byte 788 bis 1181), kein Datensatz: " +
                      c.why + ".\n")
            << c.what;
        // This two is a password record and hides the book record of the same name until the end
        // of the loop body.
        fixture::PasswordFields two = stored;
        two.datensatzzahl = "2";
        EXPECT_EQ(read("neu.lit"), passwordRecord(two) + one + three) << c.what;

        std::filesystem::remove(dir.path() / "neu.lit");
        // The damaged record is kept byte for byte in its place. With three records the stored
        // count is right, so the password record comes out unchanged as well.
        const Result kept = tool({"salvage", "--keep-all", "k.lit", "neu.lit"});
        EXPECT_EQ(kept.exit, 0) << c.what << kept.err;
        EXPECT_EQ(kept.out,
                  "3 von 3 ganzen Datensätzen nach neu.lit gerettet.\n"
                  "Behalten (--keep-all): Datensatz 2 (Byte 788 bis 1181), obwohl " +
                      c.why + ".\nNichts verworfen.\n")
            << c.what;
        EXPECT_EQ(read("neu.lit"), passwordRecord(stored) + one + c.bad + three) << c.what;
    }
}

// Bytes put in or cut out shift every record after them: salvage finds where the
// records begin again and keeps them whole, instead of reading them shifted.
TEST_F(Salvage, FindsTheRecordsAgainAfterBytesInsertedOrCutOut) {
    // First case: the second record starts at byte 788 and grows to 397 bytes. Its first 394 still
    // pass as a record, with "abc" inside, and the last 3, bytes 1182 to 1184, are dropped. Second
    // case: only 384 bytes are left, so a record read there borrows "Berlin Ale" from the next.
    // Its last two bytes, "le", are the memo number, low byte first: 0x656C = 25964, far above 4.
    struct Case {
        const char* what;
        std::string file;
        std::string report;
        std::string kept;  // the records of NEWFILE
    } const cases[] = {
        // The record they are put in keeps what stands before them.
        {"ThreeBytesPutIntoARecord",
         passwordRecord(stored) + one + two.substr(0, 200) + "abc" + two.substr(200) + three + four,
         "4 von 4 ganzen Datensätzen nach neu.lit gerettet.\n"
         "Verworfen: 3 Bytes, Byte 1182 bis 1184, die keine ganzen Datensätze sind (das Feld "
         "Titel ist leer): dort wurden Bytes eingefügt oder herausgeschnitten. Ab Byte 1185 "
         "folgen wieder Datensätze, die nach neu.lit gehen.\n",
         one + two.substr(0, 200) + "abc" + two.substr(200, 191) + three + four},
        {"TenBytesCutFromARecord",
         passwordRecord(stored) + one + two.substr(0, 200) + two.substr(210) + three + four,
         "3 von 3 ganzen Datensätzen nach neu.lit gerettet.\n"
         "Verworfen: 384 Bytes, Byte 788 bis 1171, die keine ganzen Datensätze sind (Memo-Nr "
         "25964, der Memo-Zähler steht bei 4): dort wurden Bytes eingefügt oder "
         "herausgeschnitten. Ab Byte 1172 folgen wieder Datensätze, die nach neu.lit gehen.\n",
         one + three + four},
    };
    for (const auto& c : cases) {
        write("k.lit", c.file);
        std::filesystem::remove(dir.path() / "neu.lit");
        const Result r = salvage("k.lit");
        EXPECT_EQ(r.exit, 0) << c.what << r.err;
        // The first case keeps four records against a stored count of 3 and so gets a closing line
        // about the count, which is cut off here. In the second case the line is absent, find
        // gives npos, and the whole report is compared.
        EXPECT_EQ(r.out.substr(0, r.out.find("Der Passwortsatz nannte")), c.report) << c.what;
        const std::string out = read("neu.lit");
        // Skips the password record, whose count differs between the cases.
        EXPECT_EQ(out.substr(394), c.kept) << c.what;
    }
}

// A password record whose bytes are not what the program writes is no password:
// NEWFILE gets a new one, asked as import asks, and the memo folder is kept.
TEST_F(Salvage, ADamagedPasswordRecordIsToldAndNewFileGetsANewPassword) {
    std::string pw = passwordRecord(stored);
    std::fill(pw.begin(), pw.begin() + 52, '\x01');  // no NUL once unscrambled
    pw[188] = '7';                                   // sort key 7
    // Two records against a stored count of 3. The report expected below says nothing of that
    // difference, since the record that names the count is itself reported as damaged.
    write("k.lit", pw + one + three);
    // Without a terminal or --password-stdin no new password can be had, and the run must end
    // before it creates the target.
    const Result none = salvage("k.lit");  // no terminal to ask on
    EXPECT_EQ(none.exit, 1);
    EXPECT_FALSE(exists("neu.lit"));

    const Result r = tool({"salvage", "--password-stdin", "k.lit", "neu.lit"}, "neu\n");
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.err,
              "Warnung: Der Passwortsatz von k.lit ist beschädigt; neu.lit bekommt ein "
              "neues Passwort.\n");
    // Every fault found in the password record is listed, not just the first, and then what the
    // new file has in place of the damaged settings.
    EXPECT_EQ(r.out,
              "2 von 2 ganzen Datensätzen nach neu.lit gerettet.\n"
              "Der Passwortsatz ist beschädigt: das Passwort endet nicht (falsche Maske oder "
              "zerstörte Bytes); der Sortierschlüssel 7 liegt nicht zwischen 0 und 2. neu.lit hat "
              "das neue Passwort, das Memo-Verzeichnis des Passwortsatzes und die Sortierung "
              "eines neuen Katalogs.\n"
              "Nichts verworfen.\n");
    // The password is the new one and the sorting falls back to the default, while the memo folder
    // is carried over. The counter of 4 covers the memo numbers 1 and 4 of the two books.
    EXPECT_EQ(read("neu.lit"), passwordRecord({.passwort = tooltest::scrambled("neu"),
                                               .datensatzzahl = "2",
                                               .MaxMemoZahl = "4",
                                               .memodir = "C:\\MEMOS"}) +
                                   one + three);
    // Opening the file with the new password shows that it was stored in the form the tool reads
    // back.
    const Result opened = tool({"info", "--password-stdin", "neu.lit"}, "neu\n");
    EXPECT_EQ(opened.exit, 0) << opened.err;
}

}  // namespace

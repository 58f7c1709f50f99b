// SPDX-License-Identifier: GPL-3.0-or-later
// The frame's status bar: the books, the hits while they are shown, the books overdue
// today and unsaved changes, as they follow what the user does; and the passing message.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "model/cp1252.h"
#include "tests/ui/program.h"

using namespace ids;
using namespace platform;

namespace uitest {
namespace {

class Status : public Program {
  protected:
    // The fields that show, in UTF-8, separated by " | ".
    std::string status() {
        std::string s;
        for (const Text& t : frame().StatusFields()) {
            if (t.empty()) continue;
            if (!s.empty()) s += " | ";
            s += model::cp1252ToUtf8(t);
        }
        return s;
    }
    void createBook(const char* titel, const char* datum) {
        person.expectDialog("Datensatz eingeben")
            .type(id_Titel, titel)
            .type(id_Name, "Autor")
            .type(id_Abgdatum, datum)
            .press(id_Ok);
        command(cm_datensatz_anlegen);
    }
};

// One step of the user's and what the status bar says after it.
struct Step {
    const char* what;
    std::function<void()> act;
    const char* status;
};

TEST_F(Status, FollowsWhatTheUserDoes) {
    // 1,234 books: three overdue on 22.12.2026 (one of them due that day), one due later.
    std::vector<fixture::Fields> books;
    for (int i = 0; i < 1234; ++i) books.push_back(book("Buch " + std::to_string(i), "Autor"));
    books[10].Abgdatum = "01.12.26";
    books[20].Abgdatum = "22.12.26";
    books[30].Abgdatum = "05.05.90";
    books[40].Abgdatum = "15.01.27";
    const std::string path = catalogue("s.lit", "", books);
    EXPECT_EQ(status(), "");

    const std::vector<Step> steps = {
        {"open, showing the overdue books", [&] { openCatalogue(path, "", IDYES); },
         "1.234 Bücher | 3 Treffer | 3 überfällig"},
        {"filter",
         [this] { QTest::keyClicks(platform::testing::filterField(*window()), "buch 12"); },
         "1.234 Bücher | 45 Treffer | 3 überfällig"},
        {"show all", [this] { command(cm_alle_anzeigen); }, "1.234 Bücher | 3 überfällig"},
        {"create an overdue book", [this] { createBook("Neu", "01.01.20"); },
         "1.235 Bücher | 4 überfällig | geändert"},
        {"save", [this] { command(cm_save); }, "1.235 Bücher | 4 überfällig"},
        {"a later day",
         [this] {
             platform::testing::FixedClock later{2027, 2, 1};
             command(cm_alle_anzeigen);  // greyed: it sends nothing, but the day is seen
         },
         "1.235 Bücher | 5 überfällig"},
        {"delete the new book",
         [this] {
             person
                 .expectMessage("Wollen Sie den aktuellen Datensatz: 'Neu' wirklich löschen ?",
                                "Löschen", MB_YESNO)
                 .answer(IDYES);
             command(cm_datensatz_loeschen);
         },
         "1.234 Bücher | 3 überfällig | geändert"},
        {"close without saving",
         [this] {
             person
                 .expectMessage("Änderungen abspeichern ?", "Beenden ? ",
                                MB_YESNOCANCEL | MB_ICONQUESTION)
                 .answer(IDNO);
             command(cm_schliessen);
         },
         ""},
        {"a new catalogue", [this] { command(cm_MDIFileNew); }, "0 Bücher | 0 überfällig"},
        {"its first book", [this] { createBook("Eins", ""); }, "1 Buch | 0 überfällig | geändert"},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(status(), s.status) << "after: " << s.what;
    }
}

// A passing message stands beside the fields until it is cleared.
TEST_F(Status, APassingMessageLeavesTheFieldsAlone) {
    command(cm_MDIFileNew);
    const std::string fields = status();
    ShowStatusMessage(model::utf8ToCp1252("Sortiere …").value_or("Sortiere"));
    EXPECT_EQ(model::cp1252ToUtf8(frame().StatusMessage()), "Sortiere …");
    EXPECT_EQ(status(), fields);
    ClearStatusMessage();
    EXPECT_EQ(frame().StatusMessage(), "");
}

TEST(StatusCount, GroupsThousandsAsGermanReadersDo) {
    EXPECT_EQ(ui::grouped(0), "0");
    EXPECT_EQ(ui::grouped(999), "999");
    EXPECT_EQ(ui::grouped(1000), "1.000");
    EXPECT_EQ(ui::grouped(1234567), "1.234.567");
}

}  // namespace
}  // namespace uitest

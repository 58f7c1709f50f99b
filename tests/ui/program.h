// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole program under test: the application with its frame, a person played by
// the script, a fixed date, and catalogue files in a temporary folder.

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <memory>
#include <string>
#include <vector>

#include "model/litrec.h"
#include "platform/platform.h"
#include "platform/testing/scripted_user.h"
#include "platform/testing/test_hooks.h"
#include "resources/ids.h"
#include "storage/password.h"
#include "tests/storage/fixture.h"
#include "ui/litapp.h"
#include "ui/litwindow.h"

namespace uitest {

class Program : public ::testing::Test {
  public:
    // A record of the fields the list shows, with a return date.
    static fixture::Fields book(std::string titel, std::string name, std::string verlag = "",
                                std::string datum = "") {
        fixture::Fields f;
        f.Titel = std::move(titel);
        f.Name = std::move(name);
        f.Verlag = std::move(verlag);
        f.Abgdatum = std::move(datum);
        return f;
    }

  protected:
    void SetUp() override {
        // Every test starts as on a fresh account: no catalogues opened before.
        platform::testing::clearSettings();
        platform::forgetPrinterChoice();
        app = std::make_unique<ui::tlitapp>();
        app->InitInstance();
    }
    void TearDown() override {
        // Whatever the test left open closes without questions.
        if (app && app->MainWindow && shown().flag.Fileopen) shown().flag.filesaved = true;
        if (auto* w = window()) w->CloseWindow();
        app->Done();
        app.reset();
        EXPECT_TRUE(person.done());
    }

    ui::tlitwindow& frame() { return *static_cast<ui::tlitwindow*>(app->MainWindow.get()); }
    // The catalogue the frame holds, open in its window or not.
    model::Catalogue& shown() { return frame().catalogue; }
    // The open catalogue window, or nullptr.
    ui::tShowWindow* window() {
        if (!app || !app->MainWindow) return nullptr;
        for (platform::TWindow* w : frame().children())
            if (auto* s = dynamic_cast<ui::tShowWindow*>(w)) return s;
        return nullptr;
    }
    bool enabled(int id) { return frame().menu()->isEnabled(id); }
    // Makes the frame as tall as it must be for the catalogue window to show so many
    // whole rows below its header band, so that a few books can be scrolled.
    void showRows(int rows) {
        auto* view = qobject_cast<QAbstractScrollArea*>(window()->widget());
        QWidget* top = view->window();
        const int around = top->height() - view->viewport()->height();
        top->resize(top->width(), around + rowTop(rows));
        ASSERT_EQ(view->viewport()->height(), rowTop(rows));
    }
    // Where row k of the catalogue window begins (at the top of the list, not scrolled):
    // below the header band, a row's height for each row above it.
    int rowTop(long k) {
        return window()->headerHeight() + static_cast<int>(k) * window()->rowHeight();
    }
    void command(int id) { app->sendCommand(id); }

    // Writes a catalogue with the password (Windows-1252) and the records; the other
    // stored settings (sort key and direction, memo counter and folder) come from p.
    std::string catalogue(const std::string& name, std::string_view passwort,
                          const std::vector<fixture::Fields>& records,
                          fixture::PasswordFields p = {}) {
        model::Titelarray b{};
        model::setText(b, passwort);
        storage::passwort_verschluesseln(&b);
        p.passwort = std::string(b.data(), b.size());
        p.datensatzzahl = std::to_string(records.size());
        std::string bytes = fixture::passwordRecord(p);
        for (const auto& f : records) bytes += fixture::record(f);
        const std::string path = dir.file(name);
        fixture::writeFile(path, bytes);
        return path;
    }

    // Opens a catalogue as the user does: file dialog, password, and the answer to the
    // overdue question when one is expected.
    void openCatalogue(const std::string& path, std::string_view passwort, int overdue = 0) {
        person.expectFileDialog(platform::FileDialogKind::Open)
            .choose(path)
            .expectDialog("Zugangsprüfung")
            .type(ids::id_Passwort, passwort)
            .press(ids::id_Ok);
        if (overdue != 0)
            person
                .expectMessage(
                    "Es wurden Datensätze mit überschrittenem Abgebedatum gefunden - anzeigen?",
                    "Achtung", platform::MB_YESNO)
                .answer(overdue);
        command(ids::cm_MDIFileOpen);
    }

    std::vector<std::string> titles() {
        std::vector<std::string> t;
        for (model::plitrec p = shown().anfang; p != nullptr; p = p->next)
            t.emplace_back(model::text(p->Titel));
        return t;
    }
    // The list walked from ende along prev, reversed: must equal titles() when the links agree.
    std::vector<std::string> backwards() {
        std::vector<std::string> t;
        for (model::plitrec p = shown().ende; p != nullptr; p = p->prev)
            t.insert(t.begin(), std::string(model::text(p->Titel)));
        return t;
    }
    std::vector<std::string> hits() {
        std::vector<std::string> t;
        for (model::psuchrec h = shown().sanfang; h != nullptr; h = h->next)
            t.emplace_back(model::text(h->pElement->Titel));
        return t;
    }
    // The first book of the list with this title, or nullptr.
    model::plitrec recordTitled(const std::string& titel) {
        for (model::plitrec p = shown().anfang; p != nullptr; p = p->next)
            if (model::text(p->Titel) == titel) return p;
        return nullptr;
    }

    platform::testing::ScriptedUser person;
    platform::testing::FixedClock clock{2026, 12, 22};
    fixture::TempDir dir;
    std::unique_ptr<ui::tlitapp> app;
};

}  // namespace uitest

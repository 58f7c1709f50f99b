// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader hears of the dialogs: every field by the name of its label, the
// label just before its field, and radio buttons as radio buttons.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/platform.h"
#include "platform/testing/recording_dc.h"
#include "platform/testing/scripted_user.h"
#include "resources/ids.h"
#include "resources/resources.h"
#include "tests/names.h"

namespace platform {
namespace {

using testing::ScriptedUser;

// Runs the dialog of that template and hands it, as it shows, to `look`.
void withDialog(const char* name, const std::function<void(TDialog&)>& look) {
    testing::ensureQtApp();
    TDialog dlg(nullptr, name);
    ScriptedUser person;
    person.expectDialog(name).inspect(look).press(ids::id_Cancel);
    EXPECT_EQ(dlg.Execute(), 2);
}

QAccessibleInterface* accessible(TDialog& d, int id) {
    QWidget* c = d.control(id);
    return c != nullptr ? QAccessible::queryAccessibleInterface(c) : nullptr;
}

struct FieldCase {
    const char* what;
    const char* dialog;
    int id;
    const char* name;  // what a screen reader calls the field
    bool labelled;     // a static text of the dialog is its label
};

class Fields : public ::testing::TestWithParam<FieldCase> {};

TEST_P(Fields, AreNamedByTheirLabelWhichComesJustBeforeThem) {
    const FieldCase& k = GetParam();
    withDialog(k.dialog, [&k](TDialog& d) {
        QAccessibleInterface* field = accessible(d, k.id);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->role(), QAccessible::EditableText);
        EXPECT_EQ(field->text(QAccessible::Name).toStdString(), k.name);

        const auto labels = field->relations(QAccessible::Label);
        if (!k.labelled) {
            EXPECT_TRUE(labels.isEmpty());
            return;
        }
        ASSERT_EQ(labels.size(), 1);
        QAccessibleInterface* label = labels.front().first;
        EXPECT_EQ(label->role(), QAccessible::StaticText);
        EXPECT_EQ(label->text(QAccessible::Name).toStdString(), k.name);
        // A reader that walks the dialog meets the label right before the field.
        QAccessibleInterface* dialog = field->parent();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->indexOfChild(label) + 1, dialog->indexOfChild(field));
    });
}

using namespace ids;

INSTANTIATE_TEST_SUITE_P(
    Cases, Fields,
    ::testing::Values(
        // The record dialog lists each label after its field.
        FieldCase{"RecordTitle", "RECEINGABE", id_Titel, "Titel des Buches:", true},
        FieldCase{"RecordName", "RECEINGABE", id_Name, "Name des Autors:", true},
        FieldCase{"RecordFirstName", "RECEINGABE", id_Vorname, "Vorname:", true},
        FieldCase{"RecordPublisher", "RECEINGABE", id_Verlag, "Verlag:", true},
        FieldCase{"RecordIsbn", "RECEINGABE", id_isbn, "ISBN-Nummer:", true},
        FieldCase{"RecordShelfMark", "RECEINGABE", id_signatur, "Signatur:", true},
        FieldCase{"RecordReturnDate", "RECEINGABE", id_Abgdatum, "Abgabedatum:", true},
        FieldCase{"RecordDescriptor1", "RECEINGABE", id_diskriptor1, "Diskriptoren:", true},
        FieldCase{"RecordDescriptor2", "RECEINGABE", id_diskriptor2, "Diskriptor 2", false},
        FieldCase{"RecordDescriptor5", "RECEINGABE", id_diskriptor5, "Diskriptor 5", false},
        FieldCase{"SearchTitle", "SUCHEN", id_suchTitel, "Titel :", true},
        FieldCase{"SearchAuthor", "SUCHEN", id_suchautor, "Autor :", true},
        FieldCase{"SearchReturnDate", "SUCHEN", id_suchAbgdatum, "Abgabedatum :", true},
        FieldCase{"SearchDescriptor1", "SUCHEN", id_suchdiskriptor1, "Diskriptoren :", true},
        FieldCase{"SearchDescriptor2", "SUCHEN", id_suchdiskriptor2, "Diskriptor 2", false},
        // The password and options dialogs list each label before its field already.
        FieldCase{"Password", "ZUGANG", id_Passwort, "Bitte geben Sie Ihr Passwort ein :", true},
        FieldCase{"OptionsMemoFolder", "OPTION", id_Memoverzeichnis, "Memoverzeichnis :", true},
        FieldCase{"OptionsNewPassword", "OPTION", id_Passwort_Aendern, "Neues Passwort :", true},
        // Of the two texts above the memo folder field, the nearer one is its label.
        FieldCase{"MemoFolder", "MEMODIR", id_memodir, "Wo sollen die Memos abgelegt werden?",
                  true},
        FieldCase{"Memo", "MEMO", id_memoeingabe, "Memo", false}),
    testnames::by(&FieldCase::what));

TEST(DialogTemplates, EveryRadioButtonIsHeardAsOneAndSaysWhetherItIsOn) {
    for (const resources::DialogTemplate* t : resources::allDialogs()) {
        std::vector<int> radios;
        for (const resources::ControlTemplate& c : t->controls)
            if (c.kind == resources::ControlKind::RadioButton) radios.push_back(c.id);
        if (radios.empty()) continue;
        withDialog(t->name, [&](TDialog& d) {
            d.CheckDlgButton(radios.front(), 1);
            for (int id : radios) {
                QAccessibleInterface* r = accessible(d, id);
                ASSERT_NE(r, nullptr) << t->name << " " << id;
                EXPECT_EQ(r->role(), QAccessible::RadioButton) << t->name << " " << id;
                EXPECT_EQ(r->state().checkable, 1u) << t->name << " " << id;
                EXPECT_EQ(r->state().checked, id == radios.front() ? 1u : 0u)
                    << t->name << " " << id;
            }
        });
    }
}

}  // namespace
}  // namespace platform

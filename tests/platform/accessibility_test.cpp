// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader hears of the dialogs: every field by the name of its label, the
// label just before its field, and radio buttons as radio buttons in a group that has
// a name.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QFontMetrics>
#include <QLabel>
#include <QWidget>
#include <algorithm>
#include <cmath>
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

struct GroupCase {
    const char* what;
    const char* dialog;
    std::vector<int> buttons;  // in template order
    const char* name;          // what a reader says as the focus enters the group
    bool labelled = false;     // a static text of the dialog is its label
};

class RadioGroups : public ::testing::TestWithParam<GroupCase> {};

// The group holds its buttons, and nothing else; they stand where the template puts
// them and take the clicks there, the group around them none beside them.
TEST_P(RadioGroups, AreHeardByTheirNameAroundTheirButtons) {
    const GroupCase& k = GetParam();
    const resources::DialogTemplate* t = resources::findDialog(k.dialog);
    ASSERT_NE(t, nullptr);
    withDialog(k.dialog, [&](TDialog& d) {
        QAccessibleInterface* group = accessible(d, k.buttons.front())->parent();
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->role(), QAccessible::Grouping);
        EXPECT_EQ(group->text(QAccessible::Name).toStdString(), k.name);
        EXPECT_EQ(group->parent()->object(), d.widget());
        const auto labels = group->relations(QAccessible::Label);
        ASSERT_EQ(labels.size(), k.labelled ? 1 : 0);
        if (k.labelled) {
            EXPECT_EQ(labels.front().first->text(QAccessible::Name).toStdString(), k.name);
        }
        ASSERT_EQ(group->childCount(), static_cast<int>(k.buttons.size()));

        const QFont font = d.widget()->font();
        const double cw = (QFontMetrics(font).horizontalAdvance(QStringLiteral(
                               "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) +
                           26) /
                          52 / 4.0;
        const double ch = QFontMetrics(font).height() / 8.0;
        for (size_t i = 0; i < k.buttons.size(); ++i) {
            const int id = k.buttons[i];
            SCOPED_TRACE(id);
            EXPECT_EQ(group->child(static_cast<int>(i))->object(), d.control(id));
            const auto c = std::find_if(t->controls.begin(), t->controls.end(),
                                        [id](const auto& c) { return c.id == id; });
            ASSERT_NE(c, t->controls.end());
            const QPoint at(static_cast<int>(std::lround(c->rect.x * cw)),
                            static_cast<int>(std::lround(c->rect.y * ch)));
            QWidget* button = d.control(id);
            EXPECT_EQ(button->mapTo(d.widget(), QPoint(0, 0)), at);
            EXPECT_EQ(d.widget()->childAt(at + QPoint(2, 2)), button);
        }
        // Beside the buttons, within the group's bounds, a click reaches the dialog.
        const QRect bounds = static_cast<QWidget*>(group->object())->geometry();
        auto onAButton = [&](QPoint p) {
            return std::any_of(k.buttons.begin(), k.buttons.end(), [&](int id) {
                QWidget* b = d.control(id);
                return QRect(b->mapTo(d.widget(), QPoint(0, 0)), b->size()).contains(p);
            });
        };
        QPoint beside(-1, -1);
        for (int y = bounds.top(); y <= bounds.bottom() && beside.x() < 0; ++y)
            for (int x = bounds.left(); x <= bounds.right() && beside.x() < 0; ++x)
                if (!onAButton({x, y})) beside = {x, y};
        ASSERT_GE(beside.x(), 0);
        EXPECT_EQ(d.widget()->childAt(beside), nullptr);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RadioGroups,
    ::testing::Values(
        GroupCase{"SortKey", "SORTIERUNG", {id_sortTitel, id_sortautor}, "Sortieren nach"},
        GroupCase{
            "SortDirection", "SORTIERUNG", {id_sortaufwaerts, id_sortabwaerts}, "Reihenfolge"},
        GroupCase{"Search", "SUCHEN", {id_und, id_oder}, "Verknüpfung der Kriterien"},
        GroupCase{"Print",
                  "DRUCKEN",
                  {id_aktiverDs, id_SucheDrucken, id_allesDrucken, id_aktiverDsMemo},
                  "Datensätze"},
        GroupCase{"Export",
                  "EXPORT",
                  {id_exportcsv, id_exportods, id_exportxlsx},
                  "Den Katalog speichern als:",
                  true}),
    testnames::by(&GroupCase::what));

}  // namespace
}  // namespace platform

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/litdlg.h"

#include <tuple>

#include "resources/ids.h"
#include "search/date_form.h"
#include "search/sortieren.h"
#include "ui/text.h"

namespace ui {

using model::plitrec;
using namespace ids;
using platform::EM_LIMITTEXT;

namespace {

// The most characters each edit takes, and reads back.
constexpr int titleWidth = 50;
constexpr int nameWidth = 50;
constexpr int firstNameWidth = 30;
constexpr int publisherWidth = 50;
constexpr int isbnWidth = 13;
constexpr int returnDateWidth = 8;
constexpr int shelfMarkWidth = 17;
constexpr int descriptorWidth = 30;

}  // namespace

tlitdlg::tlitdlg(platform::TWindow* eltern, model::Catalogue& catalogue, memo::MemoFiles& memos,
                 plitrec alitrec)
    : TDialog(eltern, "RecEingabe"), catalogue(catalogue), memos(memos), litrec(alitrec) {
    onCommand(id_memo, [this] { memo(); });
}

void tlitdlg::SetupWindow() {
    TDialog::SetupWindow();
    SendDlgItemMessage(id_Titel, EM_LIMITTEXT, titleWidth, 0);
    SendDlgItemMessage(id_Name, EM_LIMITTEXT, nameWidth, 0);
    SendDlgItemMessage(id_Vorname, EM_LIMITTEXT, firstNameWidth, 0);
    SendDlgItemMessage(id_Verlag, EM_LIMITTEXT, publisherWidth, 0);
    SendDlgItemMessage(id_isbn, EM_LIMITTEXT, isbnWidth, 0);
    SendDlgItemMessage(id_Abgdatum, EM_LIMITTEXT, returnDateWidth, 0);
    SendDlgItemMessage(id_signatur, EM_LIMITTEXT, shelfMarkWidth, 0);
    for (int i = 0; i < 5; ++i)
        SendDlgItemMessage(id_diskriptor1 + i, EM_LIMITTEXT, descriptorWidth, 0);

    SetDlgItemText(id_Titel, model::text(litrec->Titel));
    SetDlgItemText(id_Name, model::text(litrec->Name));
    SetDlgItemText(id_Vorname, model::text(litrec->Vorname));
    SetDlgItemText(id_Verlag, model::text(litrec->Verlag));
    SetDlgItemText(id_signatur, model::text(litrec->signatur));
    SetDlgItemText(id_Abgdatum, model::text(litrec->Abgdatum));
    for (int i = 1; i <= 5; ++i)
        SetDlgItemText(id_diskriptor1 + i - 1, model::text(litrec->diskriptor[i]));
    SetDlgItemText(id_isbn, model::text(litrec->ISBN));
}

bool tlitdlg::check_datum(model::Abgdatumarray datum) {
    if (datum[0] == '\0') return true;
    // Positions 8 and 9 are not looked at: the edit takes 8 characters.
    const bool wellFormed = search::hasDateForm(model::text(datum));
    if (!wellFormed)
        platform::MessageBox(this, "Das Datum vom Format : 00.00.00 sein", "Fehler",
                             platform::MB_OK);
    return wellFormed;
}

void tlitdlg::Ok() {
    model::Titelarray titel{};
    model::Namearray name{};
    model::Abgdatumarray datum{};
    GetDlgItemText(id_Titel, titel.data(), titleWidth + 1);
    GetDlgItemText(id_Name, name.data(), nameWidth + 1);
    GetDlgItemText(id_Abgdatum, datum.data(), returnDateWidth + 1);
    // Title and surname are needed: the user is told which one is missing and taken there.
    for (const auto& [field, id, missing] :
         {std::tuple{titel.data(), id_Titel, "Bitte geben Sie den Titel des Buches ein."},
          std::tuple{name.data(), id_Name, "Bitte geben Sie den Namen des Autors ein."}}) {
        if (field[0] != '\0') continue;
        platform::MessageBox(this, missing, "Fehler", platform::MB_OK);
        FocusDlgItem(id);
        return;
    }
    if (!check_datum(datum)) return;

    // Decided by looking, not by its title: a record of a file may be linked although
    // its title is empty.
    if (catalogue.contains(litrec)) catalogue.removeelement(litrec, false);

    // Each field is read back with its whole capacity. Typing stops at the limits
    // above, but a text that came from the file may fill the field completely; reading
    // it with the typing limit would cut its last character whenever the record is
    // changed, even in another field.
    auto readField = [this](int id, auto& field) {
        GetDlgItemText(id, field.data(), static_cast<int>(field.size()));
    };
    readField(id_Titel, litrec->Titel);
    readField(id_Name, litrec->Name);
    readField(id_Vorname, litrec->Vorname);
    readField(id_Verlag, litrec->Verlag);
    readField(id_signatur, litrec->signatur);
    readField(id_Abgdatum, litrec->Abgdatum);
    for (int i = 1; i <= 5; ++i) readField(id_diskriptor1 + i - 1, litrec->diskriptor[i]);
    readField(id_isbn, litrec->ISBN);

    catalogue.markChanged();
    EndDlg(id_Ok);
    search::elementeinsortieren(catalogue, litrec);
}

}  // namespace ui

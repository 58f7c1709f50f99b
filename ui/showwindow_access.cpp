// What the catalogue window tells a screen reader: one row per shown record with its
// title, surname and publisher, and which row is the current record.

#include "ui/showwindow.h"

namespace ui {

using model::flag;
using model::plitrec;
using model::psuchrec;

namespace {

// Calls f with each record of the shown list, in the order the rows show them, until
// f says stop.
template <typename F>
void jederZeile(F f) {
    if (flag->suche_ein) {
        for (psuchrec h = model::sanfang; h != nullptr; h = h->next)
            if (!f(h->pElement)) return;
    } else {
        for (plitrec p = flag->sortabwaerts ? model::anfang : model::ende; p != nullptr;
             p = flag->sortabwaerts ? p->next : p->prev)
            if (!f(p)) return;
    }
}

}  // namespace

long tShowWindow::accessibleRowCount() const {
    if (flag == nullptr || !flag->Fileopen) return 0;
    long n = 0;
    jederZeile([&n](plitrec) { return ++n, true; });
    return n;
}

std::vector<platform::Text> tShowWindow::accessibleRow(long k) const {
    if (flag == nullptr || !flag->Fileopen) return {};
    plitrec satz = zeile(k);
    if (satz == nullptr) return {};
    return {std::string(model::text(satz->Titel)), std::string(model::text(satz->Name)),
            std::string(model::text(satz->Verlag))};
}

long tShowWindow::accessibleCurrentRow() const {
    if (flag == nullptr || !flag->Fileopen || flag->pAktiver_Datensatz == nullptr) return -1;
    long k = 0, gefunden = -1;
    jederZeile([&](plitrec p) {
        if (p == flag->pAktiver_Datensatz) gefunden = k;
        ++k;
        return gefunden < 0;
    });
    return gefunden;
}

}  // namespace ui

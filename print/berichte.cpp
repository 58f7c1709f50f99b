#include "print/berichte.h"

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "memo/memofile.h"
#include "platform/textprinter.h"

namespace print {

using model::plitrec;
using model::text;

namespace {

constexpr std::string_view kopfzeile = "Titel, Autor & Verlag";

// One print job on the default printer: bound, titled and opened when made; nothing
// is written to a job that did not start.
class Auftrag {
  public:
    explicit Auftrag(std::string_view titel) : p_(platform::defaultPrinter()) {
        if (!p_.assign()) {
            stand_ = Ergebnis::keinDrucker;
            return;
        }
        p_.title(titel);
        if (!p_.open()) stand_ = Ergebnis::nichtGestartet;
    }
    bool laeuft() const { return stand_ == Ergebnis::gedruckt; }

    // Writes the parts one after the other and ends the line.
    void zeile(std::initializer_list<std::string_view> teile) {
        for (std::string_view t : teile) p_.write(t);
        p_.lineEnd();
    }
    void schreiben(std::string_view s) { p_.write(s); }

    Ergebnis beenden() {
        if (laeuft() && !p_.close()) stand_ = Ergebnis::nichtBeendet;
        return stand_;
    }

  private:
    platform::TextPrinter& p_;
    Ergebnis stand_ = Ergebnis::gedruckt;
};

// A line of the lists: title, surname and publisher, two blanks apart.
void listenzeile(Auftrag& job, const model::tlitrec& r) {
    job.zeile({text(r.Titel), "  ", text(r.Name), "  ", text(r.Verlag)});
}

}  // namespace

Ergebnis Gesamtliste_drucken() {
    Auftrag job("Gesamt");
    if (!job.laeuft()) return job.beenden();
    job.zeile({kopfzeile});
    for (plitrec p = model::anfang; p != nullptr; p = p->next) listenzeile(job, *p);
    return job.beenden();
}

Ergebnis Suchliste_drucken() {
    Auftrag job("Suchlis");
    if (!job.laeuft()) return job.beenden();
    job.zeile({kopfzeile});
    for (model::psuchrec h = model::sanfang; h != nullptr; h = h->next)
        listenzeile(job, *h->pElement);
    return job.beenden();
}

Ergebnis Datensatz_drucken(plitrec Element, bool mitMemo) {
    // The memo file is opened before the printer; memo numbers start at 1, so an
    // entry with 0 has none.
    const std::uint16_t nummer = Element->nummer;
    const bool memoOffen = mitMemo && nummer != 0 && memo::Memo_oeffnen(nummer) == 0;
    Auftrag job("Derizir");
    if (!job.laeuft()) {
        if (memoOffen) memo::Memo_schliessen(nummer);
        return job.beenden();
    }
    const model::tlitrec& r = *Element;
    job.zeile({"Titel         : ", text(r.Titel)});
    job.zeile({"Name          : ", text(r.Name), "  ", text(r.Vorname)});
    job.zeile({"Verlag        : ", text(r.Verlag)});
    job.zeile({"Diskriptoren  : ", text(r.diskriptor[1])});
    for (int i = 2; i <= 5; ++i) job.zeile({"                ", text(r.diskriptor[i])});
    job.zeile({"ISBN - Nummer : ", text(r.ISBN)});
    job.zeile({"Abgabedatum   : ", text(r.Abgdatum)});
    job.zeile({"Signatur      : ", text(r.signatur)});
    if (memoOffen) {
        job.zeile({"Memo :        :"});
        // Each record as stored, up to its NUL (and never past the record): its own
        // CR LF ends the printed line.
        memo::MemoZeile zeile;
        memo::Code code;
        do {
            code = memo::lesen(zeile);
            if (code == 0 || code == memo::ende) job.schreiben(memo::text(zeile));
        } while (code == 0);
        memo::Memo_schliessen(nummer);
    }
    return job.beenden();
}

}  // namespace print

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The catalogue window: the open catalogue as a three-column list (title, surname,
// publisher), selection by keys and mouse, and the commands on the open catalogue.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "memo/memofile.h"
#include "model/catalogue.h"
#include "platform/platform.h"
#include "platform/undo.h"
#include "search/filter.h"
#include "storage/sharing.h"
#include "ui/tabledlg.h"
#include "ui/zugang.h"

namespace ui {

// What the frame hands to a new catalogue window.
struct tDateiUebergaberec {
    PasswordBuffer Passwortzgr;  // scrambled; the window takes it
    std::string Datei;           // file name, also the caption
    platform::HMENU MenueHandle = nullptr;
};

class tShowWindow : public platform::TWindow {
  public:
    // Shows catalogue, whose memo files are memos; both stay the caller's.
    tShowWindow(platform::TWindow* parent, model::Catalogue& catalogue, memo::MemoFiles& memos,
                tDateiUebergaberec Dateirec);
    ~tShowWindow() override;

    void Paint(platform::DC& dc, platform::PaintInfo& ps) override;
    bool CanClose() override;
    void error();

    void speichern();
    void speichern_unter();
    // The catalogue as a table (CSV, .ods, .xlsx) in a file the person chooses.
    void exportieren();
    void suchen();
    void alle_anzeigen();
    // The text in the filter field has changed: the books that contain it are shown as
    // hits; an empty field shows all again.
    void filtern(const platform::Text& text);
    // The filter field takes input while there are books to filter.
    void IdleAction() override;
    // How many rows the window shows: the hits while they are shown.
    std::size_t rowCount() { return rows().size(); }
    void options();
    void datensatz_drucken();
    void seitenansicht();
    void WMkeydown(const platform::Message& msg);
    // A typed character: moves to the next book whose sort key begins with the letters
    // typed so far (type-ahead); a pause of a second starts anew.
    void wmchar(const platform::Message& msg);
    // Scrolls only as far as needed to show the record's row, if it is shown at all.
    void scrollIntoView(model::plitrec record);
    void wmlbuttondown(const platform::Message& msg);
    // The pointer over the window: shows where a column rule can be dragged, and drags it.
    void wmmousemove(const platform::Message& msg);
    // A dragged column rule stays where it was let go, also for the next start.
    void wmlbuttonup(const platform::Message& msg);

    // The heights of the header band and of a row, in pixels: at least the old 20 each,
    // more where the desktop's font needs it.
    int headerHeight() const { return geometry_.header; }
    int rowHeight() const { return geometry_.row; }

    // The record commands (create, change, delete) and the new blank record they use.
    std::unique_ptr<model::tlitrec> initlitrec();
    void datensatz_anlegen();
    void datensatz_aendern();
    void datensatz_loeschen();

    // The sort command and the re-sort of the whole list by the current key.
    void sortieren();
    void lstsortieren();
    // Sorts by the key (title or surname) in the direction (true: smallest key at the
    // top) and shows the new order: what OK in the sort dialog does. A list of
    // sortInBackgroundFrom records or more is sorted on a thread of its own (a million
    // take longer than a moment on a small machine), while the window goes on showing
    // the list as it was and refuses every change until the sorted list is in.
    void sortBy(model::Sortkriterium kriterium, bool abwaerts);
    std::size_t sortInBackgroundFrom = 100000;
    // Whether work for this window runs off the event loop now.
    bool busy() const;
    // A click on the header of the title or surname column: sorts by it, and turns the
    // direction when the list is sorted by it already.
    void sortByColumn(model::Sortkriterium kriterium);
    // Marks the header of the column the list is sorted by with the direction.
    void showSortMarks();
    // The header labels "  Titel", "  Name", "  Verlag".
    const std::array<platform::TStatic*, 3>& headers() const { return headers_; }

    // Undo and redo of the record commands and the sort, newest first; the menu names
    // the step each one would take.
    void rueckgaengig();
    void wiederholen();

    // The rows as a screen reader reads them.
    long accessibleRowCount() override;
    std::vector<platform::Text> accessibleRow(long k) override;
    long accessibleCurrentRow() override;

    model::Catalogue& catalogue;
    memo::MemoFiles& memos;
    PasswordBuffer pPasswort;  // scrambled
    platform::HMENU menuh = nullptr;
    // The column rules: the left edges of the surname and the publisher column and the
    // right edge of the list. They follow the window's width, in the proportions the
    // user gave the columns by dragging a rule.
    int Bildschirmdrittel_1 = 0;
    int Bildschirmdrittel_2 = 0;
    int Bildschirmdrittel_3 = 0;

    // The lock beside the catalogue's file while this window has it open; nil for a
    // catalogue without a file, or one opened although another held it.
    std::unique_ptr<storage::CatalogueLock> catalogueLock;
    // The catalogue's file as it was when loaded or last saved here.
    storage::FileStamp fileStamp;
    // The user has been told that a save could not make the backup; once is enough.
    bool toldBackupMissed = false;

  private:
    // Where the parts of the list stand, in list coordinates: the header band at the
    // top, the rows below it. Everything that paints, scrolls or hits a row or a header
    // asks here.
    struct Geometry {
        int label = 16;                  // a header label's height, from y = 1
        int header = 20;                 // the header band; its rules at header - 2 and header
        int row = model::zeilengroesse;  // one row
        int rowTop(long k) const { return header + static_cast<int>(k * row); }
        // The row at y, counted from the top of the list (y below the header band).
        long rowAt(int y) const { return (y - header) / row; }
    } geometry_;
    // Heights from the window's font: rows, header band and labels, and the scroller.
    void layOut();
    // The column rules and the labels over a list of the width.
    void layOutColumns(int width);
    // The column rule near x in the header band (0: after the title, 1: after the
    // surname), or -1.
    int ruleAt(int x) const;
    // x of a message in list coordinates.
    int listX(int x) const;
    // The least width of a column in a list of the width.
    int leastColumn(int total) const;
    // The column widths the user left the last time, or three equal ones.
    static std::array<int, 3> storedColumnWidths();

    std::array<platform::TStatic*, 3> headers_{};  // "  Titel", "  Name", "  Verlag"
    std::array<int, 3> columnWidths_{1, 1, 1};     // in proportion to each other
    int listWidth_ = 0;
    int draggedRule_ = -1;

    // What the last export asked for; the next one starts from it.
    ExportChoice exportChoice_;

    // Starts the sort of a big list on its own thread; false when it could not start.
    bool sortInBackground(model::Sortkriterium kriterium, bool abwaerts,
                          std::function<void()> sorted);
    // After a sort: keeps it as a step to undo, with the order and settings before it
    // (step); without them nothing before it can be undone either.
    struct Reorder;
    void keepSort(const std::shared_ptr<Reorder>& step, model::Sortkriterium kriterium);
    // Greys the commands that change the catalogue, or gives them back the state they
    // had before.
    void refuseChanges(bool refuse);
    std::vector<std::pair<int, bool>> refused_;  // each command and whether it was enabled

    // The steps of the open catalogue, as undo and redo offer them. A step keeps
    // pointers to records of the list; they hold because the steps are undone in the
    // reverse order of their making, so each one finds the list as it left it. Anything
    // else that relinks the list (seen by its version) makes them void.
    // A sort step holds the whole order before it (8 MB at a million books): beside the
    // newest step, the steps kept hold at most stepsBytes between them.
    static constexpr int stepsKept = 100;
    static constexpr std::size_t stepsBytes = std::size_t{16} << 20;
    platform::UndoStack steps_{stepsKept, stepsBytes};
    std::uint64_t stepsSawRecords_ = 0;  // the record list's version after the last step
    std::uint64_t stepsSawChanges_ = 0;  // the catalogue's change count after it
    // Before a step is made: what changed the catalogue since the last one (a save, the
    // options, a memo) decides which state of the steps is the saved one, and a record
    // list relinked behind the steps' back drops them. True when the steps still hold.
    bool beginStep();
    // Records a step that has just been done and shows it in the menu.
    // bytes: what undo and redo hold, beyond a record or two.
    void endStep(platform::Text name, std::function<void()> undo, std::function<void()> redo,
                 bool marksChanged, std::size_t bytes = 0);
    // After a step was made, undone or redone: the changed mark from the steps, and the
    // menu.
    void stepDone();
    // The menu's undo and redo items as the steps have them.
    void showSteps();
    // Undoes (back) or redoes the next step.
    void takeStep(bool back);
    // Drops every step (the catalogue closes).
    void forgetSteps();
    // After a step was undone or redone: the current book, the menu's situation when
    // the catalogue became empty or has books again, the scroll range and the picture.
    void afterStep(model::plitrec current, std::uint32_t countBefore);

    // Before Save writes over the catalogue's file: true when the file is as it was
    // when loaded or last saved, or when the user agrees to overwrite what is there.
    bool mayOverwrite();
    // The shown list (hit list, or the record list in the shown direction) as an index
    // by row, built anew whenever the lists or the display mode have changed since, so
    // that painting, clicks and keys cost what the screen shows, not the position.
    const std::vector<model::plitrec>& rows();
    // The row of the record in the shown list, or -1.
    long rowOf(model::plitrec record);
    // Notes which list the rows now show.
    void remember(std::uint64_t version, bool hits, bool forward);
    // Makes the record of row k (kept within the rows) the current one.
    void makeCurrent(long k);
    // Up or Down: the next row shown, or the neighbour in the list.
    void moveByOne(bool down);
    // Home, End, Page Up, Page Down: to the ends or by a screenful.
    void moveFar(unsigned key);
    // How many rows the window shows below its header band, at least one.
    long visibleRows() const;

    search::Filter filter_;  // what the filter field shows, kept from keystroke to keystroke

    static constexpr unsigned long typeAheadPause = 1000;  // milliseconds
    std::string typed_;                                    // the letters typed so far
    unsigned long typedAt_ = 0;                            // when the last one was typed

    struct RowIndex {
        std::vector<model::plitrec> records;
        std::uint64_t version = 0;
        bool built = false, hits = false, forward = false;
        const void* anfang = nullptr;
        const void* ende = nullptr;
        const void* sanfang = nullptr;
        std::size_t current = 0;           // where the current record was last found
        model::plitrec missing = nullptr;  // a record last looked for in vain
    } index_;

    // Last, so that work still running ends before anything it uses goes.
    std::unique_ptr<platform::Background> background_;
};

}  // namespace ui

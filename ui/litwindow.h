// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The MDI frame and the information dialog.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "memo/memo_folder.h"
#include "memo/memofile.h"
#include "model/catalogue.h"
#include "platform/platform.h"
#include "tool/import.h"
#include "ui/showwindow.h"
#include "ui/status.h"

namespace ui {

// No submenu lists the child windows.

class tInfoDlg : public platform::TDialog {
  public:
    explicit tInfoDlg(platform::TWindow* eltern) : TDialog(eltern, "info") {}
};

class tlitwindow : public platform::TMDIWindow {
  public:
    tlitwindow(std::string_view Titel, std::unique_ptr<platform::Menu> menu);

    void mdifilenew();
    void mdifileopen();
    // A new catalogue from a table of books (CSV, TSV, .ods, .xlsx), shown first as it
    // would be stored, then named, given a password and saved as Save As saves.
    void importieren();
    // Open after the file has been chosen (in the file dialog or on the command line):
    // lock, password, loading, the overdue question and the window.
    void openFile(const std::string& Datei);
    // A catalogue of the list of those opened last (command cm_zuletzt_1 to _4): opened
    // as Open does once the file is chosen; one that is gone leaves the list.
    void zuletzt(int command);
    void info();
    // A catalogue file dragged onto the frame opens as Open does once the file is
    // chosen (lock, password, overdue question), while no catalogue is open; of several
    // files the first catalogue is taken.
    bool acceptsFiles(const std::vector<std::string>& paths) override;
    void DropFiles(const std::vector<std::string>& paths) override;
    void beenden();
    // The status bar follows the open catalogue.
    void IdleAction() override;

    // The one catalogue of the run and its memo files: filled by New and Open, shown
    // by the catalogue window, emptied when that closes.
    model::Catalogue catalogue;
    memo::MemoFiles memos{catalogue};

    // The catalogue window made by the last New or Open; nil when making it failed.
    tShowWindow* ShowWindow = nullptr;

  private:
    CatalogueStatus status_;

    // Makes the catalogue window; when it cannot be made, nothing of the catalogue is
    // kept and New and Open are offered again.
    void showCatalogue(tDateiUebergaberec rec);

    // The steps of openFile. The lock beside the file, taken before anything is read:
    // false when another holds it, or it cannot be used, and the user does not open
    // the file all the same (lock is then nil, as it is when the file is opened
    // without it).
    bool lockCatalogue(const std::string& Datei, std::unique_ptr<storage::CatalogueLock>& lock);
    // The password record and the password dialog: the buffer with the stored
    // password once the user has typed it, and the catalogue takes the record's
    // settings; nil (after a message, if any) otherwise.
    PasswordBuffer checkPassword(const std::string& Datei);
    // The records into the catalogue; false after a message when they cannot be read.
    bool loadCatalogue(const std::string& Datei);
    // The memo texts of an import into a folder the person names (one without memo
    // files), as memo files of the new catalogue (its file is set); what is made is noted in made.
    // false after a message, or when the person stops.
    bool importMemos(const tool::ImportPlan& plan, std::optional<memo::MadeFiles>& made);
    // The overdue search on today, and the question whether to show its hits.
    void offerOverdue();
};

}  // namespace ui

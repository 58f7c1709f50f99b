// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The memo editor: loads the entry's memo file into one multi-line field, or gives
// an entry without memo its number and an empty file; OK writes the field back,
// one record per display line, and an unchanged memo as the records it was read from.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "memo/memofile.h"
#include "model/litrec.h"
#include "platform/platform.h"

namespace memo {

// The load buffer holds this many characters and a NUL.
constexpr std::size_t maxMemoText = 65534;

class tMemodlg : public platform::TDialog {
  public:
    // The dialog does not own the entry and changes only its nummer; memos are the
    // memo files of the catalogue the entry belongs to.
    tMemodlg(platform::TWindow* eltern, MemoFiles& memos, model::plitrec UebergabeRec);
    void SetupWindow() override;
    void Ok() override;

  private:
    void load();  // the memo file into the field
    // A memo file that is there but could not be read whole, and a file that is no
    // memo, is shown read-only, and OK leaves it as it is.
    void makeReadOnly();
    bool readOnly = false;
    // True when the field holds exactly what it was loaded with.
    bool unchanged() const;
    // Writes the records the memo was loaded from, or one record per display line.
    void storeAsLoaded();
    void storeLines(const std::vector<std::string>& lines);

    // What the field was loaded with, and the length that each record read gave it;
    // an unchanged memo is stored as the records it came from, whatever the field's
    // width makes of its lines. None when nothing was loaded (the file was missing).
    struct Loaded {
        std::string text;
        std::vector<std::uint16_t> lengths;
        bool lastBreakLeftOut = false;  // the last record's CR LF is not in text
    };
    std::optional<Loaded> loaded;

    std::int32_t laenge = 0;     // of the display line being stored
    std::int32_t linecount = 0;  // display lines when storing
    MemoFiles& memos;
    model::plitrec Litrec;
};

}  // namespace memo

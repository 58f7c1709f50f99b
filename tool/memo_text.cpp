// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool/memo_text.h"

namespace tool {

namespace {

// Calls f with every line of a text of lines separated by LF or CR LF. A CR at the
// end of a line belongs to the line break: a memo record ends with CR LF itself, and a
// line that ended in CR would not read back as it was written.
template <typename F>
void forEachLine(std::string_view text, F f) {
    for (;;) {
        const auto lf = text.find('\n');
        std::string_view line = text.substr(0, lf);
        while (line.ends_with('\r')) line.remove_suffix(1);
        f(line);
        if (lf == std::string_view::npos) return;
        text.remove_prefix(lf + 1);
    }
}

}  // namespace

MemoText readMemo(memo::MemoFiles& memos, std::uint16_t nummer) {
    if (nummer == 0) return {};
    const memo::Code opened = memos.Memo_oeffnen(nummer);
    if (opened != storage::ok) return {{}, opened};
    // The records as the editor shows them: each up to its NUL, its CR LF included.
    std::string raw;
    memo::MemoZeile zeile;
    memo::Code code;
    do {
        code = memos.lesen(zeile);
        if (code == storage::ok || code == memo::ende) raw += memo::text(zeile);
    } while (code == storage::ok);
    memos.Memo_schliessen();
    if (code != memo::ende) return {{}, code};

    MemoText m;
    m.text.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
        m.text += raw[i];
    }
    if (m.text.ends_with('\n')) m.text.pop_back();
    return m;
}

memo::Code writeMemo(memo::MemoFiles& memos, std::uint16_t nummer, std::string_view text) {
    memo::Code code = memos.Memo_aendern(nummer);
    if (code != storage::ok) {
        memos.Memo_schliessen();
        return code;
    }
    memo::MemoZeile buffer;
    forEachLine(text, [&](std::string_view line) {
        std::size_t from = 0;
        do {
            memo::setLine(buffer, line.substr(from, memo::maxLineText));
            if (code == storage::ok) code = memos.schreiben(buffer);
            from += memo::maxLineText;
        } while (from < line.size());
    });
    const memo::Code closed = memos.Memo_schliessen();
    return code != storage::ok ? code : closed;
}

std::string storedMemoText(std::string_view text) {
    std::string stored;
    bool first = true;
    forEachLine(text, [&](std::string_view line) {
        if (!first) stored += '\n';
        stored += line;
        first = false;
    });
    return stored;
}

bool hasLongLine(std::string_view text) {
    bool lang = false;
    forEachLine(text, [&](std::string_view line) { lang |= line.size() > memo::maxLineText; });
    return lang;
}

}  // namespace tool

// SPDX-License-Identifier: GPL-3.0-or-later
// quillora-tool-qt: quillora-tool with the spreadsheets, which need Qt and QuaZip.
// quillora-tool runs it with its own arguments for a call that reads or writes one.

#include "tool/cli.h"
#include "tool/sheet_export.h"
#include "tool/table_import.h"

int main(int argc, char** argv) {
    static constexpr cli::Sheets sheets{tool::writeSheet, tool::planTable};
    return cli::toolMain(argc, argv, &sheets);
}

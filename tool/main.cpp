// SPDX-License-Identifier: GPL-3.0-or-later
// quillora-tool as it is started: without Qt. A call with a spreadsheet goes on in
// quillora-tool-qt (companion.h).

#include "tool/cli.h"

int main(int argc, char** argv) {
    return cli::toolMain(argc, argv, nullptr);
}

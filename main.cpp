// SPDX-License-Identifier: GPL-3.0-or-later
// Quillora: a catalogue of books. The command line may name a catalogue to open.

#include <cstdio>

#include "platform/platform.h"
#include "storage/password.h"
#include "ui/commandline.h"
#include "ui/litapp.h"
#include "ui/text.h"

int main(int argc, char** argv) {
    // Help and version answer without a window, so they work without a display.
    const ui::CommandLine commandLine = ui::parseCommandLine(argc, argv);
    switch (commandLine.action) {
        case ui::CommandLine::Help:
            std::fputs(ui::helpText, stdout);
            return 0;
        case ui::CommandLine::Version:
            std::fputs(ui::versionText, stdout);
            return 0;
        case ui::CommandLine::Error:
            std::fprintf(stderr, "quillora: %s\nHilfe: quillora --help\n",
                         commandLine.error.c_str());
            return 1;
        case ui::CommandLine::Run:
            break;
    }

    ui::tlitapp litapp;
    // A password mask that a typed character could have would make some passwords
    // unreadable: refuse to start rather than write such files.
    const storage::MaskSetting maske = storage::maskSetting();
    if (!maske.ok()) {
        platform::MessageBox(nullptr, ui::cp(maske.fehler), "FEHLER", platform::MB_ICONHAND);
        return 1;
    }
    litapp.InitInstance();
    if (!commandLine.file.empty()) litapp.openFile(commandLine.file);
    const int code = litapp.Run();
    litapp.Done();
    return code;
}

// Quillora: a catalogue of books. The command line is not used.

#include "platform/platform.h"
#include "storage/password.h"
#include "ui/litapp.h"
#include "ui/text.h"

int main() {
    ui::tlitapp litapp;
    // A password mask that a typed character could have would make some passwords
    // unreadable: refuse to start rather than write such files.
    const storage::MaskSetting maske = storage::maskSetting();
    if (!maske.ok()) {
        platform::MessageBox(nullptr, ui::cp(maske.fehler), "FEHLER", platform::MB_ICONHAND);
        return 1;
    }
    litapp.InitInstance();
    const int code = litapp.Run();
    litapp.Done();
    return code;
}

// Quillora: a catalogue of books. The command line is not used.

#include "ui/litapp.h"

int main() {
    ui::tlitapp litapp;
    litapp.InitInstance();
    const int code = litapp.Run();
    litapp.Done();
    return code;
}

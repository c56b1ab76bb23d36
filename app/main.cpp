// The process entry: start COM, create the main form from its stored layout, run the loop.
// Every error that escapes is shown in the error box; the exit code is always 0.
#include <windows.h>

#include "Unit1.h"
#include "application.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    try {
        Application->Initialize();
        Application->CreateForm(Form1);
        Application->Run();
    } catch (Exception& exception) {
        Application->ShowException(exception);
    } catch (...) {
        try {
            throw Exception("");
        } catch (Exception& exception) {
            Application->ShowException(exception);
        }
    }
    return 0;
}

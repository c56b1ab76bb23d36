// The application object: start-up hook, the main form, the message loop and the error box
// in which every escaping exception is shown.
#pragma once
#include <windows.h>

#include <functional>

#include "forms.h"

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;  // frees the forms, then releases COM if Initialize took it

    // Runs the start-up hook (COM on this thread as a single-threaded apartment).
    void Initialize();

    // Creates a form owned by the application into ref (empty again if construction
    // fails); the first one becomes the main form and gets its window at once, hidden.
    template <class T>
    void CreateForm(T*& ref) {
        ref = nullptr;
        T* form = new T(this);
        ref = form;
        FormCreated(form);
    }

    // Shows the main form and dispatches messages until Terminate.
    void Run();
    void Terminate();
    bool Terminated() const { return terminated_; }
    // Handles the messages now waiting, then returns.
    void ProcessMessages();

    // Call only inside a catch block: releases a mouse capture (WM_CANCELMODE), ignores
    // EAbort, passes the exception to OnException or else to ShowException.
    void HandleException(TObject* Sender);
    // The error box: the message with "." appended under the rule below, the title as
    // caption, MB_ICONERROR, owned by the hidden application window.
    void ShowException(const Exception& e);

    const AnsiString& Title() const { return title_; }
    HWND Handle() const { return handle_; }
    HICON Icon() const { return icon_; }
    TCustomForm* MainForm() const { return mainForm_; }

    // When set, receives escaping exceptions instead of the error box.
    std::function<void(TObject* Sender, const Exception& e)> OnException;

private:
    void FormCreated(TCustomForm* form);
    bool ProcessMessage(MSG& msg);

    HWND handle_ = nullptr;
    HICON icon_ = nullptr;
    AnsiString title_;
    TCustomForm* mainForm_ = nullptr;
    bool terminated_ = false;
};

extern TApplication* Application;

// The title made from an executable's path: the file name without folder, cut at its first
// ".", every character after the first in lower case.
AnsiString TitleFromExeName(const AnsiString& path);
// The error box text: "." appended when the last character (a whole character of the
// system code page) compares greater than ".".
AnsiString ErrorBoxText(const AnsiString& message);

// The start-up hook Initialize runs; by default COM start-up.
extern void (*InitProc)();

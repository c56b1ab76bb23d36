// The find bar: a strip along the bottom of the view with the text to find, Previous and Next,
// Match case, a status line and Close. It only collects what to find and the keys; the view
// does the finding (view/view_find.cpp).
#pragma once
#include <windows.h>

#include <string>

namespace reader {

class FindBar {
public:
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void findRequested(bool forward) = 0;  // Enter, F3, Next; Shift+Enter, Shift+F3, Previous
        virtual void findChanged() = 0;                // the text or Match case changed
        virtual void findClosed() = 0;                 // Escape or Close; the bar is hidden already
    };

    // Height of the strip in a view this wide, in pixels: one row, or two where one would
    // leave the text too narrow.
    static int heightFor(int width);

    explicit FindBar(Listener& listener) : listener_(listener) {}
    ~FindBar();
    FindBar(const FindBar&) = delete;
    FindBar& operator=(const FindBar&) = delete;

    // Made hidden, as a child of the view.
    bool create(HWND parent);
    bool shown() const { return hwnd_ && IsWindowVisible(hwnd_); }
    // Shows the bar with the keyboard focus in its text, all of it selected for typing over.
    void open();
    void close();
    // Along the bottom of the given client rectangle.
    void placeIn(const RECT& client);

    std::wstring text() const;
    bool matchCase() const;
    void setStatus(const wchar_t* status);

    // The bar's own keys wherever the focus is in it: Enter, F3 (with Shift backwards), Escape,
    // Ctrl+F (selects the text). True if key was one of them.
    bool onKey(WPARAM key);

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    static LRESULT CALLBACK childProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT handle(UINT msg, WPARAM wp, LPARAM lp);
    HWND addChild(const wchar_t* cls, const wchar_t* text, DWORD style, int id);
    void layOutChildren();

    Listener& listener_;
    HWND hwnd_ = nullptr;
    HWND edit_ = nullptr, previous_ = nullptr, next_ = nullptr, matchCase_ = nullptr, status_ = nullptr,
         close_ = nullptr;
};

void unregisterFindBarClass();

}  // namespace reader

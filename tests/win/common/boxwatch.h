// Answers the message boxes this thread shows, in order, and records what each one showed.
// A WH_CALLWNDPROCRET hook sees WM_INITDIALOG after the box has its text, buttons and icon.
#pragma once
#include <windows.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

struct ShownBox {
    std::string caption;
    std::string text;
    std::vector<int> buttons;  // ids of the buttons the box offers
    bool stopIcon = false;
    bool has(int id) const { return std::find(buttons.begin(), buttons.end(), id) != buttons.end(); }
};

class BoxWatch {
public:
    // Answers are button ids (IDYES, IDNO, IDCANCEL, IDOK...); a box beyond them gets IDNO,
    // or IDOK when it has no No.
    explicit BoxWatch(std::deque<int> answers = {});
    ~BoxWatch();
    BoxWatch(const BoxWatch&) = delete;
    BoxWatch& operator=(const BoxWatch&) = delete;
    const std::vector<ShownBox>& boxes() const { return boxes_; }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wp, LPARAM lp);
    static BoxWatch* current_;
    HHOOK hook_ = nullptr;
    std::deque<int> answers_;
    std::vector<ShownBox> boxes_;
};

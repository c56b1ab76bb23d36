// Answers the message boxes this thread shows, in order, and records what each one said.
// A WH_CALLWNDPROCRET hook sees WM_INITDIALOG after the box has its text and its buttons.
#pragma once
#include <windows.h>

#include <deque>
#include <string>
#include <vector>

struct SeenBox {
    std::string caption;
    std::string text;
    bool hasYes = false, hasNo = false, hasCancel = false, hasOk = false;
};

class BoxAnswerer {
public:
    // Answers are button ids (IDYES, IDNO, IDCANCEL, IDOK); a box beyond them gets IDNO,
    // or IDOK when it has no No.
    explicit BoxAnswerer(std::deque<int> answers = {});
    ~BoxAnswerer();
    BoxAnswerer(const BoxAnswerer&) = delete;
    BoxAnswerer& operator=(const BoxAnswerer&) = delete;

    const std::vector<SeenBox>& Seen() const { return seen_; }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wp, LPARAM lp);
    static BoxAnswerer* current_;
    HHOOK hook_ = nullptr;
    std::deque<int> answers_;
    std::vector<SeenBox> seen_;
};

// Answers message boxes of this thread as they open and records what they showed.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

struct ShownBox {
    std::string caption;
    std::string text;
    std::vector<int> buttons;  // ids of the buttons left in the box
    bool stopIcon = false;
};

class BoxWatch {
public:
    explicit BoxWatch(int answer = IDOK);
    ~BoxWatch();
    BoxWatch(const BoxWatch&) = delete;
    BoxWatch& operator=(const BoxWatch&) = delete;
    const std::vector<ShownBox>& boxes() const { return boxes_; }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wp, LPARAM lp);
    HHOOK hook_ = nullptr;
    int answer_;
    std::vector<ShownBox> boxes_;
};

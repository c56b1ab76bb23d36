// One print job on a printer DC: started here, ended with the scope, or aborted if a page
// failed, so that a half-printed document never reaches the spooler as complete.
#pragma once
#include <windows.h>

namespace reader {

class PrintJob {
public:
    PrintJob(HDC dc, const wchar_t* name) : dc_(dc) {
        DOCINFOW di = {sizeof(di)};
        di.lpszDocName = name;
        started_ = StartDocW(dc_, &di) > 0;
    }
    ~PrintJob() {
        if (!started_) return;
        if (ok_) EndDoc(dc_);
        else AbortDoc(dc_);
    }
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;
    bool started() const { return started_; }
    void fail() { ok_ = false; }

private:
    HDC dc_;
    bool started_ = false;
    bool ok_ = true;
};

}  // namespace reader

// One opened file: the engine's document plus what the view and the copy path keep of it
// (page sizes, recently drawn pages, the whole text once it has been made).
#pragma once
#include <windows.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "api/document.h"
#include "document/page_drawing.h"
#include "document/password_prompt.h"

namespace reader {

struct LoadError {
    HRESULT status = S_OK;
    std::wstring message;  // for OnError listeners and diagnostics
};

class LoadedDocument {
public:
    // Resolves a relative name against the current directory, reads the file and opens it.
    // Returns null and fills `error` when the file is missing, unreadable, not a PDF, damaged
    // beyond repair or protected by a password. A file that needs a password asks `prompt` for
    // one up to kPasswordAttempts times; without a prompt, on Cancel and after the last wrong
    // answer the error is the one of a plain open.
    static std::unique_ptr<LoadedDocument> open(const std::wstring& name, LoadError& error,
                                                PasswordPrompt* prompt = nullptr);

    const std::wstring& path() const { return path_; }
    int pageCount() const { return pageCount_; }
    // Display size in points; pages whose size cannot be read get the size of US Letter.
    const pdf::PageInfo& pageInfo(int index);

    // What page `index` draws, interpreted once and kept while it is among the recent pages.
    const PageDrawing& drawing(int index);
    // What page `index` draws for a rendering at `pixelsPerPoint` device pixels per point (a
    // thumbnail): coded images decoded no finer than that needs. Made afresh, not kept.
    std::unique_ptr<PageDrawing> reducedDrawing(int index, float pixelsPerPoint);

    // The whole text with CR LF line ends. progress(done, total) may return false to stop,
    // which leaves the text unmade (empty result) and uncached.
    const std::wstring& text(const std::function<bool(int, int)>& progress, bool* complete);

    pdf::Document& engine() { return *doc_; }

private:
    LoadedDocument() = default;
    std::unique_ptr<PageDrawing> makeDrawing(int index, const pdf::DrawOptions& options);

    std::wstring path_;
    std::unique_ptr<pdf::Document> doc_;
    int pageCount_ = 0;
    std::vector<pdf::PageInfo> infos_;
    std::vector<bool> infoKnown_;
    std::list<std::pair<int, std::unique_ptr<PageDrawing>>> recent_;  // most recent first
    std::wstring text_;
    bool textMade_ = false;
};

// Line ends to CR LF: lone LF and lone CR each become CR LF, CR LF stays.
std::wstring toCrLf(const std::u16string& text);

}  // namespace reader

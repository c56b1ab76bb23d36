#include "document/loaded_document.h"

#include "util/file_handle.h"
#include "util/wide.h"

namespace reader {
namespace {

// Pages kept drawn: enough for what a window shows at small zoom, plus one either side.
constexpr std::size_t kRecentPages = 8;
// ... and no more than this many bytes of them together (the page just drawn always stays):
// pages of large images would otherwise hold hundreds of megabytes.
constexpr std::size_t kRecentBytes = 64u << 20;
// Files larger than this are refused rather than read into memory (the engine works on memory).
constexpr unsigned long long kMaxFileBytes = 1ull << 30;
// Used for a page whose size the engine cannot tell: US Letter in points.
constexpr float kDefaultPageWidth = 612, kDefaultPageHeight = 792;
// Page sides outside this range, in points, are damage (a point is 0.35 mm; the upper bound is
// about 35 m) and get the default size.
constexpr float kMinPageSide = 1, kMaxPageSide = 1e5f;

// The first call returns the size needed with the terminator, the second the length without it,
// hence the final resize. For a result of C:\a.pdf that is 9 and then 8. If the first call fails,
// the name is returned as given and opening it reports the error.
std::wstring fullPath(const std::wstring& name) {
    DWORD n = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    if (n == 0) return name;
    std::wstring out(n, L'\0');
    n = GetFullPathNameW(name.c_str(), n, &out[0], nullptr);
    out.resize(n);
    return out;
}

// Sharing for writing lets a file be read while another program has it open for writing. The size
// is checked before the buffer is allocated; exactly 1 GiB still passes.
HRESULT readAll(const std::wstring& path, std::string& bytes) {
    FileHandle f(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f.valid()) return HRESULT_FROM_WIN32(GetLastError());
    LARGE_INTEGER size;
    if (!GetFileSizeEx(f.get(), &size)) return HRESULT_FROM_WIN32(GetLastError());
    if (static_cast<unsigned long long>(size.QuadPart) > kMaxFileBytes) return E_OUTOFMEMORY;
    bytes.resize(static_cast<std::size_t>(size.QuadPart));
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD got = 0;
        // At most 16 MiB per call, which also keeps the count within a DWORD: a 40 MiB file takes
        // reads of 16, 16 and 8.
        DWORD want = DWORD(std::min<std::size_t>(bytes.size() - done, 1u << 24));
        if (!ReadFile(f.get(), &bytes[done], want, &got, nullptr)) return HRESULT_FROM_WIN32(GetLastError());
        if (got == 0) break;
        done += got;
    }
    // A file that shrank while being read ends the loop early; the unread tail of zeros is cut off
    // here.
    bytes.resize(done);
    return S_OK;
}

// Collects one page's drawing.
class Recorder : public pdf::ContentSink {
public:
    explicit Recorder(PageDrawing& out) : out_(out) {}
    void glyph(const pdf::Glyph& g) override { shapedGlyph(g, pdf::GlyphShape()); }
    void shapedGlyph(const pdf::Glyph& g, const pdf::GlyphShape& shape) override {
        DrawnGlyph d{g, toWide(g.text), {}, shape};
        out_.order.push_back({PageDrawing::Glyph, unsigned(out_.glyphs.size())});
        // The program is shared with the engine's font cache and counted there.
        out_.bytes += sizeof(DrawnGlyph) + d.text.size() * 2;
        out_.glyphs.push_back(std::move(d));
    }
    void path(const pdf::PathPaint& p) override { keepPath(PageDrawing::Path, p); }
    void clip(const pdf::PathPaint& p) override { keepPath(PageDrawing::Clip, p); }
    void save() override { mark(PageDrawing::Save); }
    void restore() override { mark(PageDrawing::Restore); }
    void textClip() override { mark(PageDrawing::TextClip); }
    void beginGroup(const pdf::GroupPaint& g) override {
        out_.order.push_back({PageDrawing::BeginGroup, unsigned(out_.groups.size())});
        out_.bytes += sizeof(PageDrawing::Item) + sizeof(g);
        out_.groups.push_back(g);
    }
    void endGroup() override { mark(PageDrawing::EndGroup); }
    void beginMask(const pdf::MaskPaint& m) override {
        out_.order.push_back({PageDrawing::BeginMask, unsigned(out_.masks.size())});
        out_.bytes += sizeof(PageDrawing::Item) + sizeof(m);
        out_.masks.push_back(m);
    }
    void endMask() override { mark(PageDrawing::EndMask); }
    void image(const pdf::ImagePaint& i) override {
        out_.order.push_back({PageDrawing::Image, unsigned(out_.images.size())});
        out_.bytes += sizeof(i) + i.rgb.size() + i.encoded.size();
        out_.images.push_back(i);
    }
    void shading(const pdf::ShadingPaint& s) override {
        out_.order.push_back({PageDrawing::Shading, unsigned(out_.shadings.size())});
        out_.bytes += sizeof(s);  // the shading itself is counted by no one: meshes are bounded by the engine
        out_.shadings.push_back(s);
    }
private:
    // Painted and clip paths share one numbering: a Path, a Clip and another Path get indexes 0, 1
    // and 2.
    void keepPath(PageDrawing::Kind kind, const pdf::PathPaint& p) {
        out_.order.push_back({kind, unsigned(out_.paths.size())});
        out_.bytes += sizeof(p) + p.points.size() * sizeof(pdf::PathPoint) + p.dash.size() * sizeof(float);
        out_.paths.push_back(p);
    }
    // For events without data; the index 0 refers to nothing.
    void mark(PageDrawing::Kind kind) {
        out_.order.push_back({kind, 0});
        out_.bytes += sizeof(PageDrawing::Item);
    }

    PageDrawing& out_;
};

LoadError describeOpenError(pdf::OpenError e, const std::string& detail) {
    std::string s = pdf::describe(e);
    if (!detail.empty()) s += ": " + detail;
    const HRESULT status = e == pdf::OpenError::NeedsPassword ? HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED)
                                                              : HRESULT_FROM_WIN32(ERROR_FILE_CORRUPT);
    return {status, std::wstring(s.begin(), s.end())};
}

// UTF-16 to the UTF-8 the engine takes, straight into the secret buffer (the engine's own
// converters would leave copies behind); an unpaired surrogate becomes U+FFFD.
void secretToUtf8(const SecretText<wchar_t>& wide, SecretText<char>& utf8) {
    utf8.setLength(0);
    if (wide.size() == 0) return;
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.str().data(), int(wide.size()), utf8.buffer(),
                                      int(utf8.capacity()), nullptr, nullptr);
    utf8.setLength(n > 0 ? std::size_t(n) : 0);
}

// Opens `bytes` (read from `path`), asking `prompt` for a password while the engine says one is
// needed. Each try reads the file again rather than every load keeping its bytes for a retry. A
// load that ends without the right password keeps the first refusal.
pdf::OpenResult<pdf::Document> openAsking(std::string bytes, const std::wstring& path, PasswordPrompt* prompt) {
    auto first = pdf::Document::openMemory(std::move(bytes));
    if (first || first.error != pdf::OpenError::NeedsPassword || !prompt) return first;
    for (int attempt = 1; attempt <= kPasswordAttempts; ++attempt) {
        SecretText<wchar_t> typed(kMaxPasswordChars);
        if (!prompt->ask(path, attempt, typed)) break;
        SecretText<char> utf8(kMaxPasswordUtf8);
        secretToUtf8(typed, utf8);
        typed.wipe();
        std::string again;
        if (FAILED(readAll(path, again))) break;
        auto result = pdf::Document::openMemory(std::move(again), {}, utf8.str());
        if (result || result.error != pdf::OpenError::NeedsPassword) return result;
    }
    return first;
}

}  // namespace

std::unique_ptr<LoadedDocument> LoadedDocument::open(const std::wstring& name, LoadError& error,
                                                     PasswordPrompt* prompt) {
    error = {};
    if (name.empty()) {
        error = {E_INVALIDARG, L"no file name"};
        return nullptr;
    }
    const std::wstring path = fullPath(name);
    std::string bytes;
    HRESULT hr = readAll(path, bytes);
    if (FAILED(hr)) {
        error = {hr, L"cannot read " + path};
        return nullptr;
    }
    auto result = openAsking(std::move(bytes), path, prompt);
    if (!result) {
        error = describeOpenError(result.error, result.detail);
        return nullptr;
    }
    std::unique_ptr<LoadedDocument> doc(new LoadedDocument());
    doc->path_ = path;
    doc->doc_ = std::move(result.value);
    doc->pageCount_ = std::max(0, doc->doc_->pageCount());
    if (doc->pageCount_ == 0) {
        error = {HRESULT_FROM_WIN32(ERROR_FILE_CORRUPT), L"the document has no pages"};
        return nullptr;
    }
    doc->infos_.resize(doc->pageCount_);
    doc->infoKnown_.resize(doc->pageCount_);
    return doc;
}

// index counts from 0 and is not checked, so it must be below pageCount(). infos_ gets its final
// size in open, which keeps the returned reference valid as long as the document lives.
const pdf::PageInfo& LoadedDocument::pageInfo(int index) {
    if (!infoKnown_[index]) {
        pdf::PageInfo info = doc_->pageInfo(index);
        // Written as a negated "all in range" so that a NaN side fails too. One bad side replaces
        // both: 0.5 by 800 becomes 612 by 792.
        if (!(info.width > kMinPageSide && info.height > kMinPageSide && info.width < kMaxPageSide &&
              info.height < kMaxPageSide)) {
            info.width = kDefaultPageWidth;
            info.height = kDefaultPageHeight;
        }
        infos_[index] = info;
        infoKnown_[index] = true;
    }
    return infos_[index];
}

std::unique_ptr<PageDrawing> LoadedDocument::makeDrawing(int index, const pdf::DrawOptions& options) {
    auto d = std::make_unique<PageDrawing>();
    Recorder rec(*d);
    // One interpreter pass: the drawing pass names the fonts itself, so that drawing a page
    // neither runs the text pass nor keeps its glyphs for the rest of the document's life.
    const std::vector<std::string> fonts = doc_->drawPage(index, rec, options);
    for (DrawnGlyph& g : d->glyphs) {
        if (g.glyph.font < fonts.size()) g.font = fonts[g.glyph.font];
        d->bytes += g.font.size();
    }
    return d;
}

std::unique_ptr<PageDrawing> LoadedDocument::reducedDrawing(int index, float pixelsPerPoint) {
    pdf::DrawOptions options;
    options.pixelsPerPoint = pixelsPerPoint;
    return makeDrawing(index, options);
}

const PageDrawing& LoadedDocument::drawing(int index) {
    for (auto it = recent_.begin(); it != recent_.end(); ++it) {
        if (it->first == index) {
            recent_.splice(recent_.begin(), recent_, it);
            return *recent_.front().second;
        }
    }
    recent_.emplace_front(index, makeDrawing(index, {}));
    std::size_t bytes = 0;
    for (const auto& page : recent_) bytes += page.second->bytes;
    while (recent_.size() > 1 && (recent_.size() > kRecentPages || bytes > kRecentBytes)) {
        bytes -= recent_.back().second->bytes;
        recent_.pop_back();
    }
    return *recent_.front().second;
}

// A stopped run caches nothing, so the next call starts again from the beginning. Both progress
// and complete may be empty; once the text is cached, progress is not called.
const std::wstring& LoadedDocument::text(const std::function<bool(int, int)>& progress, bool* complete) {
    if (!textMade_) {
        bool stopped = false;
        std::u16string t = doc_->textUtf16([&](int done, int total) {
            if (progress && !progress(done, total)) { stopped = true; return false; }
            return true;
        });
        if (stopped) {
            if (complete) *complete = false;
            // Static because the function returns a reference, which must outlive the call.
            static const std::wstring empty;
            return empty;
        }
        text_ = toCrLf(t);
        textMade_ = true;
    }
    if (complete) *complete = true;
    return text_;
}

std::wstring toCrLf(const std::u16string& text) {
    std::wstring out;
    // Leaves room for one added character in 16: 1600 units reserve 1700. Text with more line ends
    // just makes the string grow.
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c == u'\r') {
            out += L"\r\n";
            // Skips the LF of a CR LF pair, which would otherwise give a second line end:
            // "a\r\nb\n" gives two line ends, not three.
            if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else if (c == u'\n') {
            out += L"\r\n";
        } else {
            out.push_back(wchar_t(c));
        }
    }
    return out;
}

}  // namespace reader

// PdfFile::openStream: a stream's decoded bytes read as they decode, for content streams.
#include <algorithm>

#include "core/file_impl.h"

namespace pdf {

namespace {

constexpr std::size_t kFirstCopy = 64 * 1024;  // a power of two

// Counts what it hands out in the document's decode budget and stops when that is spent. A
// stream read for the second time is copied while it is small enough for the cache, and kept
// there once read to its end; a longer one is not copied at all.
class FileStreamSource : public ByteSource {
public:
    FileStreamSource(PdfFile::Impl& file, std::unique_ptr<ByteSource> chain, const StreamData& stream, bool keep,
                     bool complete)
        : file_(file), chain_(std::move(chain)), stream_(stream), keep_(keep), complete_(complete) {}

    std::size_t read(char* dst, std::size_t max) override {
        if (ended_) return 0;
        const std::size_t left = file_.decodeBudgetLeft();
        if (left == 0) {
            file_.warn("document decode budget spent; stream truncated");
            return end(false);
        }
        std::size_t n = 0;
        try {
            n = chain_->read(dst, std::min(max, left));
        } catch (const std::exception& e) {
            file_.warn(std::string("error while decoding a stream: ") + e.what());
            return end(false);
        }
        if (n == 0) return end(true);
        file_.totalDecoded += n;
        if (keep_) {
            constexpr std::size_t kMax = PdfFile::Impl::kMaxCachedStream;
            if (copy_.size() + n > kMax) {
                stopKeeping();
            } else {
                // Powers of two from kFirstCopy: the copy never grows past what the cache takes.
                static_assert((kMax & (kMax - 1)) == 0 && kMax >= kFirstCopy, "kMax is a power of two");
                if (copy_.size() + n > copy_.capacity()) {
                    std::size_t cap = std::max(copy_.capacity(), kFirstCopy);
                    while (cap < copy_.size() + n) cap *= 2;
                    copy_.reserve(cap);
                }
                copy_.append(dst, n);
            }
        }
        return n;
    }

private:
    std::size_t end(bool whole) {
        ended_ = true;
        if (keep_ && whole) file_.keepDecoded(stream_, std::move(copy_), complete_);
        stopKeeping();
        chain_.reset();
        return 0;
    }
    void stopKeeping() {
        keep_ = false;
        std::string().swap(copy_);
    }

    PdfFile::Impl& file_;
    std::unique_ptr<ByteSource> chain_;
    StreamData stream_;
    bool keep_;
    const bool complete_;
    bool ended_ = false;
    std::string copy_;
};

}  // namespace

std::unique_ptr<ByteSource> PdfFile::Impl::openStream(const Object& obj) {
    Object s = resolve(obj);
    if (!s.isStream()) return std::make_unique<MemorySource>(std::string_view());
    const StreamData& sd = s.stream();
    if (const DecodedEntry* hit = cachedDecoded(sd)) return std::make_unique<MemorySource>(*hit->data, hit->data);
    const std::vector<FilterStep> steps = filterSteps(sd);
    auto plain = std::make_shared<std::string>();
    const std::string_view raw = plainBytes(sd, steps, *plain);
    // The file's buffer (or the decrypted copy) outlives the chain that reads it.
    std::shared_ptr<const void> owner =
        raw.data() == plain->data() ? std::shared_ptr<const void>(plain) : std::shared_ptr<const void>(sd.raw);
    bool complete = true;
    auto chain = openFilterChain(std::make_unique<MemorySource>(raw, owner), steps, &complete, warnFn());
    return std::make_unique<FileStreamSource>(*this, std::move(chain), sd, secondUse(sd), complete);
}

}  // namespace pdf

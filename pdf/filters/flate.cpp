// FlateDecode over zlib: zlib-wrapped data first, raw deflate when the header is bad.
#include <zlib.h>

#include <algorithm>

#include "filters/filters.h"

namespace pdf {

namespace {
// Input kept while no output has come, so that a bad header can be retried as raw deflate.
// Real headers fail within their first bytes; past this much the data is not retried.
constexpr std::size_t kMaxReplay = 1u << 20;

class FlateDecoder : public Decoder {
public:
    using Decoder::Decoder;
    ~FlateDecoder() override { end(); }

    std::size_t read(char* dst, std::size_t max) override {
        if (finished_ || max == 0) return 0;
        if (!started_ && !start(MAX_WBITS)) return 0;
        std::size_t got = 0;
        while (got < max && !finished_) {
            if (zs_.avail_in == 0 && !feed()) inputEnded_ = true;
            zs_.next_out = reinterpret_cast<Bytef*>(dst + got);
            // zlib counts in uInt: a larger buffer is filled in slices.
            const std::size_t slice = std::min<std::size_t>(max - got, 1u << 30);
            zs_.avail_out = static_cast<uInt>(slice);
            const int rc = inflate(&zs_, Z_NO_FLUSH);
            const std::size_t made = slice - zs_.avail_out;
            got += made;
            produced_ += made;
            if (made > 0 && replaying_ >= 0) stopReplay();
            if (rc == Z_STREAM_END) {
                finished_ = true;
            } else if ((rc == Z_BUF_ERROR && zs_.avail_in == 0 && inputEnded_) ||  // cut short
                       (rc != Z_OK && rc != Z_BUF_ERROR) ||
                       (rc == Z_BUF_ERROR && made == 0 && zs_.avail_in != 0)) {
                if (!retry()) fail();
            }
        }
        return got;
    }

private:
    bool step() override { return false; }  // read() is overridden whole

    bool start(int windowBits) {
        end();
        started_ = true;
        zs_ = z_stream{};
        if (inflateInit2(&zs_, windowBits) != Z_OK) {
            fail();
            return false;
        }
        live_ = true;
        return true;
    }
    void end() {
        if (live_) inflateEnd(&zs_);
        live_ = false;
    }

    // Gives zlib the next input: the kept bytes first while retrying, then the stream's.
    bool feed() {
        if (replaying_ >= 0 && static_cast<std::size_t>(replaying_) < replay_.size()) {
            const std::size_t n = std::min<std::size_t>(replay_.size() - replaying_, 1u << 30);
            zs_.next_in = reinterpret_cast<Bytef*>(&replay_[replaying_]);
            zs_.avail_in = static_cast<uInt>(n);
            replaying_ += static_cast<std::ptrdiff_t>(n);
            return true;
        }
        std::string_view chunk = takeBuffered();
        if (chunk.empty()) return false;
        if (keeping_) {
            if (replay_.size() + chunk.size() <= kMaxReplay) {
                replay_.append(chunk);
                replaying_ = static_cast<std::ptrdiff_t>(replay_.size());  // kept, not to be fed again
            } else {
                keeping_ = false;
                replay_.clear();
            }
        }
        zs_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(chunk.data()));
        zs_.avail_in = static_cast<uInt>(chunk.size());
        return true;
    }

    void stopReplay() {
        keeping_ = false;
        replaying_ = -1;
        std::string().swap(replay_);
    }

    // Some writers emit raw deflate without the zlib header, or a broken header: with nothing
    // decoded yet, the same input is tried as raw deflate from its start, then after two bytes.
    bool retry() {
        if (produced_ > 0 || !keeping_ || attempt_ >= 2) return false;
        ++attempt_;
        const std::size_t skip = attempt_ == 2 && replay_.size() >= 2 ? 2 : 0;
        if (!start(-MAX_WBITS)) return false;
        replaying_ = static_cast<std::ptrdiff_t>(skip);
        inputEnded_ = false;
        return true;
    }

    void fail() {
        finished_ = true;
        damage("FlateDecode: corrupt data, kept " + std::to_string(produced_) + " bytes");
    }

    z_stream zs_{};
    bool live_ = false, started_ = false, finished_ = false, inputEnded_ = false;
    bool keeping_ = true;            // input is being kept for a retry
    std::string replay_;
    std::ptrdiff_t replaying_ = 0;   // next kept byte to feed; -1 once output has come
    int attempt_ = 0;
    std::size_t produced_ = 0;
};
}  // namespace

std::unique_ptr<Decoder> flateDecoder(std::unique_ptr<ByteSource> in, FilterWarnFn warn) {
    return std::make_unique<FlateDecoder>(std::move(in), std::move(warn));
}

FilterStatus flateDecode(std::string_view in, std::size_t limit, std::string& out, std::string& warning) {
    return decodeWhole(*flateDecoder(std::make_unique<MemorySource>(in)), "FlateDecode", limit, out, warning);
}

}  // namespace pdf

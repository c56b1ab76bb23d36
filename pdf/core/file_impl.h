// PdfFile internals shared by the files that build and read the cross-reference data.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/file.h"
#include "core/parser.h"
#include "crypt/security_handler.h"
#include "filters/filters.h"

namespace pdf {

struct XrefEntry {
    enum class Kind : uint8_t { Unset, Free, Offset, Compressed };
    Kind kind = Kind::Unset;
    uint16_t section = 0;  // which cross-reference section set it (hybrid files, see setEntry)
    int gen = 0;
    uint32_t index = 0;   // Compressed: index inside the object stream
    uint64_t offset = 0;  // Offset: byte offset as written; Compressed: object stream number
};

// One object stream, decoded once: its bytes and where each object starts.
struct ObjectStream {
    std::string data;
    std::vector<std::pair<int, std::size_t>> entries;  // object number, offset into data
};

struct PdfFile::Impl {
    std::shared_ptr<const std::string> bytes;
    std::string_view data;
    std::size_t base = 0;  // bytes of junk before "%PDF-": written offsets may be relative to it
    Limits limits;
    Dict trailer;
    std::vector<XrefEntry> xref;
    std::unique_ptr<SecurityHandler> security;
    Ref encryptRef{-1, 0};  // the /Encrypt dictionary itself is never decrypted

    std::unordered_map<int, Object> cache;
    std::unordered_set<int> loading;  // cycle guard while an object is being read
    int loadDepth = 0;                // nested loads (a /Length or object stream inside a load)
    std::unordered_map<int, std::shared_ptr<ObjectStream>> objectStreams;

    bool repaired = false;                       // the table was rebuilt from the scan
    bool scanned = false;                        // the whole-file scan has run
    std::unordered_map<int, std::size_t> found;  // object number -> offset, from the scan
    std::vector<std::size_t> scanTrailers;       // offsets of "trailer" keywords seen by the scan

    // Decoded streams kept for reuse (forms and images drawn on many pages), by object number;
    // the stream's bytes identify it, so a caller-built StreamData never hits by accident.
    struct DecodedEntry {
        StreamData stream;  // its buffer held, so the address cannot be reused
        std::shared_ptr<const std::string> data;  // shared with streamed readers of it
        bool complete = true;
    };
    static constexpr std::size_t kDecodedCacheBudget = 64u << 20;  // the whole cache
    static constexpr std::size_t kMaxCachedStream = 4u << 20;      // the largest stream kept
    std::unordered_map<int, DecodedEntry> decodedCache;
    std::unordered_set<int> decodedOnce;  // streams decoded once so far: cached on the second time
    std::size_t decodedCacheBytes = 0;

    std::vector<std::string> warnings;
    bool warningsCapped = false;
    std::size_t totalDecoded = 0;

    void warn(std::string msg);
    WarnFn warnFn() { return [this](const std::string& m) { warn(m); }; }

    // object_reader.cpp
    Object load(int num);
    bool readObjectAt(std::size_t offset, int expectNum, Object& out, Ref* ref, bool decrypt);
    std::size_t findStreamEnd(std::size_t start, std::size_t* dataEnd) const;

    // object_stream.cpp
    bool loadCompressed(int streamNum, uint32_t index, int num, Object& out);

    // xref_loader.cpp, xref_table.cpp, xref_stream.cpp
    bool loadXrefChain();
    bool parseXrefTable(std::size_t offset, Dict& sectionTrailer);
    bool parseXrefStream(const Object& stream);
    void setEntry(int num, const XrefEntry& e);  // keeps the newer entry
    std::size_t maxObjectNumber() const;
    uint16_t section = 0;                         // section being read
    bool hybridStream = false;                    // reading the XRefStm of section `section`

    // repair.cpp
    void scanObjects();
    bool rebuildFromScan();
    bool findCatalog();
    void indexObjectStreams();
    std::vector<int> newestFirst();
    bool headLooksLike(int num, std::string_view marker);

    // decoding shared by decode() and xref streams
    std::string decodeStream(const Object& stream, bool* complete);
    std::string decodeUncached(const Object& stream, bool* complete);
    // The parts of decoding shared with openStream(): the resolved filter chain, the bytes it
    // reads (decrypted into *plain when the file is encrypted), the cache.
    std::vector<FilterStep> filterSteps(const StreamData& sd);
    std::string_view plainBytes(const StreamData& sd, const std::vector<FilterStep>& steps, std::string& plain);
    std::size_t decodeBudgetLeft() const {
        return limits.maxTotalDecoded > totalDecoded ? limits.maxTotalDecoded - totalDecoded : 0;
    }
    const DecodedEntry* cachedDecoded(const StreamData& sd) const;
    bool secondUse(const StreamData& sd);  // true from the second time a stream is decoded
    bool fitsDecodedCache(std::size_t bytes) const;
    void keepDecoded(const StreamData& sd, std::string data, bool complete);
    // stream_source.cpp
    std::unique_ptr<ByteSource> openStream(const Object& stream);
    Object resolve(const Object& o);
    void decryptStrings(Object& o, Ref ref, int depth);
};

}  // namespace pdf

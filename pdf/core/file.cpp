// PdfFile: opening (header, cross-reference data, repair, security) and the public accessors.
#include "core/file.h"

#include <algorithm>
#include <new>

#include "core/file_impl.h"
#include "filters/filters.h"

namespace pdf {

namespace {
// The header may follow junk (mail headers, a BOM, a print job prefix) up to this far in.
constexpr std::size_t kHeaderWindow = 1024;
}  // namespace

PdfFile::PdfFile(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where file_impl.h has made Impl a complete type, since unique_ptr cannot delete an
// incomplete one.
PdfFile::~PdfFile() = default;

const Dict& PdfFile::trailer() const { return impl_->trailer; }
const Limits& PdfFile::limits() const { return impl_->limits; }
bool PdfFile::encrypted() const { return impl_->security != nullptr; }
std::size_t PdfFile::objectCount() const { return impl_->xref.size(); }
void PdfFile::warn(std::string message) { impl_->warn(std::move(message)); }
const std::vector<std::string>& PdfFile::warnings() const { return impl_->warnings; }

// Follows a chain of references until a direct object turns up. The depth limit also ends chains
// that loop: with maxRefDepth 2, two loads are allowed, and if the result is still a reference the
// answer is a null object. Objects are looked up by number alone; the generation is not used.
Object PdfFile::Impl::resolve(const Object& o) {
    Object cur = o;
    for (int depth = 0; cur.isRef(); ++depth) {
        if (depth >= limits.maxRefDepth) {
            warn("reference chain too long");
            return Object();
        }
        cur = load(cur.ref().num);
    }
    return cur;
}

// The public form turns exceptions into a warning and a null object, so one unreadable object does
// not end the caller's work. Impl::resolve lets them through.
Object PdfFile::resolve(const Object& obj) {
    if (!obj.isRef()) return obj;
    try {
        return impl_->resolve(obj);
    } catch (const std::exception& e) {
        impl_->warn(std::string("error while reading an object: ") + e.what());
        return Object();
    }
}

Object PdfFile::object(Ref ref) { return resolve(Object::ref(ref)); }

Object PdfFile::get(const Dict& dict, const std::string& key) { return resolve(dict.get(key)); }

// A hit needs a positive object number and the same raw bytes, because the number alone could
// stand for another stream. The pointer leads into the cache, so the entry must stay in place
// while it is used.
const PdfFile::Impl::DecodedEntry* PdfFile::Impl::cachedDecoded(const StreamData& sd) const {
    if (sd.ref.num <= 0 || !sd.raw) return nullptr;
    auto hit = decodedCache.find(sd.ref.num);
    return hit != decodedCache.end() && hit->second.stream.sameBytes(sd) ? &hit->second : nullptr;
}

// Only a stream asked for a second time is kept: most are decoded once (a page's own
// content, an object stream that keeps its own copy), and keeping those would grow memory
// with the length of the document. Forms, fonts and images shared by pages come back.
bool PdfFile::Impl::secondUse(const StreamData& sd) {
    // This test also records: insert reports false in second when the number is already there, so
    // the first call for a stream answers false and later ones true. Call it once per decode, or a
    // first use would count as a second.
    return sd.ref.num > 0 && sd.raw && !decodedOnce.insert(sd.ref.num).second;
}

bool PdfFile::Impl::fitsDecodedCache(std::size_t bytes) const {
    // Nothing is evicted to make room: once the budget is used up, further streams are simply
    // decoded again at each request.
    return bytes <= kMaxCachedStream && decodedCacheBytes + bytes <= kDecodedCacheBudget;
}

void PdfFile::Impl::keepDecoded(const StreamData& sd, std::string data, bool complete) {
    if (!fitsDecodedCache(data.size())) return;
    DecodedEntry& slot = decodedCache[sd.ref.num];
    if (slot.data) decodedCacheBytes -= slot.data->size();  // an entry for other bytes under this number is replaced
    // The size must be taken before the next statement moves data away, or the running total would
    // drift from what the cache holds.
    decodedCacheBytes += data.size();
    slot = DecodedEntry{sd, std::make_shared<const std::string>(std::move(data)), complete};
}

// Looks in the cache first and falls back to decodeUncached. Anything that is not a stream gives
// an empty string with complete set to false; complete may be null.
std::string PdfFile::Impl::decodeStream(const Object& obj, bool* complete) {
    Object s = resolve(obj);
    if (!s.isStream()) {
        if (complete) *complete = false;
        return std::string();
    }
    const StreamData& sd = s.stream();
    if (const DecodedEntry* hit = cachedDecoded(sd)) {
        if (complete) *complete = hit->complete;
        return *hit->data;
    }
    // Kept locally even when the caller passes no complete pointer, because the cache entry has to
    // remember whether the decode was whole.
    bool done = true;
    std::string out = decodeUncached(s, &done);
    if (complete) *complete = done;
    // Checked before the copy is made: a stream too large to keep is not copied to be dropped.
    if (secondUse(sd) && fitsDecodedCache(out.size())) keepDecoded(sd, out, done);
    return out;
}

std::vector<FilterStep> PdfFile::Impl::filterSteps(const StreamData& sd) {
    // The filter chain, resolved: a name or an array of names, with parameters alongside.
    std::vector<FilterStep> steps;
    Object filter = resolve(sd.dict.get("Filter"));
    if (filter.isNull()) filter = resolve(sd.dict.get("F"));  // inline-image abbreviation
    Object parms = resolve(sd.dict.get("DecodeParms"));
    if (parms.isNull()) parms = resolve(sd.dict.get("DP"));
    if (filter.isName()) {
        // A single filter name may still come with its parameters in an array; the first element
        // is then used.
        steps.push_back({filter.str(), resolve(parms.isArray() && !parms.array().empty() ? parms.array()[0] : parms).dict()});
    } else if (filter.isArray()) {
        const Array& names = filter.array();
        for (std::size_t i = 0; i < names.size(); ++i) {
            Object n = resolve(names[i]);
            // Parameters pair with names by index: with three names and two parameter entries, the
            // third filter gets a null object. Skipped non-name entries do not shift the pairing.
            Object p = parms.isArray() ? (i < parms.array().size() ? resolve(parms.array()[i]) : Object()) : Object();
            if (n.isName()) steps.push_back({n.str(), p.dict()});
        }
    }
    if (steps.size() > static_cast<std::size_t>(limits.maxFilterChain)) {
        warn("filter chain too long, cut");
        steps.resize(static_cast<std::size_t>(limits.maxFilterChain));
    }
    return steps;
}

// Returns the stream's bytes ready for the filters, decrypted if need be. The view points either
// into sd or into plain, so the caller must keep both alive while using it.
std::string_view PdfFile::Impl::plainBytes(const StreamData& sd, const std::vector<FilterStep>& steps,
                                           std::string& plain) {
    if (!security || sd.decrypted) return sd.bytes();
    std::string cryptName;
    // A Crypt step chooses the crypt filter for the decryption; when it has no Name, Identity is
    // used.
    for (const auto& st : steps)
        if (st.name == "Crypt") cryptName = st.parms.has("Name") ? st.parms.get("Name").str() : "Identity";
    plain = security->decryptStream(sd.ref, sd.bytes(), cryptName);
    return plain;
}

std::string PdfFile::Impl::decodeUncached(const Object& s, bool* complete) {
    const StreamData& sd = s.stream();
    const std::vector<FilterStep> steps = filterSteps(sd);
    // Declared here so that it outlives raw, which may be a view of it.
    std::string plain;
    const std::string_view raw = plainBytes(sd, steps, plain);
    // The tighter of the per-stream limit and the document's remaining budget applies: with 100
    // per stream and 30 left, decoding stops at 30. The warning below is given only when the
    // document budget was the tighter one.
    std::size_t limit = std::min(limits.maxDecodedStream, decodeBudgetLeft());
    std::string out = decodeFilterChain(raw, steps, limit, complete, warnFn());
    if (out.size() >= limit && limit < limits.maxDecodedStream) warn("document decode budget spent; stream truncated");
    // Only real decodes are charged; a cache hit in decodeStream returns before reaching this.
    totalDecoded += out.size();
    return out;
}

std::unique_ptr<ByteSource> PdfFile::openStream(const Object& stream) {
    try {
        return impl_->openStream(stream);
    } catch (const std::exception& e) {
        impl_->warn(std::string("error while decoding a stream: ") + e.what());
        // An error yields an empty source instead of a null pointer, since callers such as
        // runType3Glyph dereference the result without a check.
        return std::make_unique<MemorySource>(std::string_view());
    }
}

std::string PdfFile::decode(const Object& stream, bool* complete) {
    try {
        return impl_->decodeStream(stream, complete);
    } catch (const std::exception& e) {
        impl_->warn(std::string("error while decoding a stream: ") + e.what());
        // Lets the caller tell a failed decode from a stream that is really empty.
        if (complete) *complete = false;
        return std::string();
    }
}

namespace {

OpenResult<PdfFile> fail(OpenError e, std::string detail) {
    OpenResult<PdfFile> r;
    r.error = e;
    r.detail = std::move(detail);
    return r;
}

}  // namespace

// Opens in a fixed order: header, cross-reference data or a scan that replaces it, security, then
// the catalog. Each later step resolves objects through what the earlier ones set up. Failures
// come back as an error with a detail text, including exceptions thrown on the way.
OpenResult<PdfFile> PdfFile::open(std::shared_ptr<const std::string> bytes, const Limits& limits,
                                  const std::string& password) {
    if (!bytes) return fail(OpenError::Io, "no data");
    if (bytes->empty()) return fail(OpenError::NotPdf, "empty file");
    try {
        auto im = std::make_unique<Impl>();
        im->bytes = std::move(bytes);
        // Read through im->bytes, as the parameter has just been moved from.
        im->data = *im->bytes;
        im->limits = limits;
        Impl& f = *im;

        // The five extra bytes are the length of the mark, so one that starts exactly at offset
        // 1024 is still found whole.
        std::size_t header = f.data.substr(0, kHeaderWindow + 5).find("%PDF-");
        bool hasHeader = header != std::string_view::npos;
        if (hasHeader) {
            f.base = header;
            if (header > 0) f.warn("junk before the PDF header");
        } else {
            f.warn("no PDF header");
        }

        bool repaired = false;
        // A chain that loads but leaves no Root in the trailer is as useless as none, so both
        // cases go to the scan.
        if (!f.loadXrefChain() || !f.trailer.has("Root")) {
            if (!f.rebuildFromScan()) {
                return fail(hasHeader ? OpenError::Damaged : OpenError::NotPdf,
                            hasHeader ? "no objects found" : "no PDF header and no objects");
            }
            repaired = true;
        }

        // Security comes before any object other than /Encrypt is interpreted.
        auto setupSecurity = [&]() -> OpenError {
            // This can run a second time after a rebuild. Dropping the old handler first means the
            // new trailer's Encrypt entry is not read through it.
            f.security.reset();
            const Object& enc = f.trailer.get("Encrypt");
            if (enc.isNull()) return OpenError::None;
            if (enc.isRef()) f.encryptRef = enc.ref();
            Object encDict = f.resolve(enc);
            if (!encDict.isDict()) {
                f.warn("unreadable /Encrypt dictionary, reading as unencrypted");
                return OpenError::None;
            }
            std::string id0;
            Object id = f.resolve(f.trailer.get("ID"));
            if (id.isArray() && !id.array().empty()) id0 = f.resolve(id.array()[0]).str();
            // Crypt filter dictionaries may be indirect: hand the handler a resolved copy.
            Dict encCopy = encDict.dict();
            Object cf = f.resolve(encCopy.get("CF"));
            if (cf.isDict()) {
                Dict filters;
                for (const auto& kv : cf.dict().entries()) filters.set(kv.first, f.resolve(kv.second));
                encCopy.set("CF", Object::dict(std::move(filters)));
            }
            // The handler gets no means of resolving references, so these entries are made direct
            // too. Missing keys are not references and stay missing.
            for (const char* key : {"O", "U", "OE", "UE", "P", "R", "V", "Length", "StmF", "StrF", "Filter"})
                if (encCopy.get(key).isRef()) encCopy.set(key, f.resolve(encCopy.get(key)));
            std::string detail;
            OpenError e = SecurityHandler::create(encCopy, id0, password, f.security, detail);
            if (!detail.empty()) f.warn(detail);
            f.cache.clear();  // anything read so far was read without decryption
            f.objectStreams.clear();
            f.decodedCache.clear();  // the same bytes decode differently once decryption is on
            // Goes to zero together with the entries, otherwise the budget would stay charged for
            // data that is gone.
            f.decodedCacheBytes = 0;
            f.decodedOnce.clear();
            if (f.repaired && f.security) {
                // The first indexing read the object streams still encrypted: redo it.
                for (XrefEntry& x : f.xref)
                    if (x.kind == XrefEntry::Kind::Compressed) x = XrefEntry();
                // The compressed entries were reset first, so none taken from undecrypted data
                // remains if this pass does not find it again.
                f.indexObjectStreams();
            }
            return e;
        };
        OpenError se = setupSecurity();
        // setupSecurity passes the handler's detail on as a warning, so the latest warning serves
        // as the explanation.
        if (se != OpenError::None) return fail(se, f.warnings.empty() ? std::string() : f.warnings.back());

        // A lambda because the answer can change: a rebuild may replace both the trailer and the
        // table it resolves through.
        auto rootOk = [&]() { return f.resolve(f.trailer.get("Root")).isDict(); };
        // The table loaded, but Root does not lead to a dictionary, so its entries cannot be
        // relied on. The scan is tried once at most; its result is not tested here because the
        // check below catches a failure.
        if (!rootOk() && !repaired) {
            f.rebuildFromScan();
            repaired = true;
            // The scan may have brought a different trailer, and objects cached under the earlier
            // table must be dropped.
            se = setupSecurity();
            if (se != OpenError::None) return fail(se, f.warnings.empty() ? std::string() : f.warnings.back());
        }
        // Last resort: findCatalog is tried when the catalog or its Pages dictionary still cannot
        // be reached.
        if (!rootOk() || !f.resolve(f.resolve(f.trailer.get("Root"))["Pages"]).isDict()) {
            if (!f.findCatalog()) {
                // Without a header, any trace of objects makes the file Damaged; with neither it
                // is NotPdf.
                bool any = !f.found.empty() || !f.xref.empty();
                if (!hasHeader && !any) return fail(OpenError::NotPdf, "no PDF header and no objects");
                return fail(OpenError::Damaged, "no catalog and no page tree");
            }
        }
        OpenResult<PdfFile> r;
        r.value.reset(new PdfFile(std::move(im)));
        return r;
    } catch (const std::bad_alloc&) {
        // This handler must stand before the one for std::exception, which is the base of
        // bad_alloc and would otherwise take it.
        return fail(OpenError::Damaged, "out of memory while reading the file");
    } catch (const std::exception& e) {
        return fail(OpenError::Damaged, e.what());
    }
}

}  // namespace pdf

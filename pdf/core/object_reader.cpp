// Reading one indirect object ("n g obj ... endobj") at a byte offset, its stream data included,
// and the lazy, cycle-guarded load of an object by number.
#include <cstring>

#include "core/file_impl.h"

namespace pdf {

namespace {
bool startsWith(std::string_view d, std::size_t at, const char* word) {
    std::size_t n = std::strlen(word);
    // The bounds test comes first: with at past the end the subtraction would wrap and compare()
    // would throw.
    return at <= d.size() && d.size() - at >= n && d.compare(at, n, word) == 0;
}

std::size_t find(std::string_view d, std::size_t from, std::string_view what) {
    return from >= d.size() ? std::string_view::npos : d.find(what, from);
}
}  // namespace

void PdfFile::Impl::warn(std::string msg) {
    if (warnings.size() < limits.maxWarnings) {
        warnings.push_back(std::move(msg));
    } else if (!warningsCapped) {
        // The flag lets this notice in once, so the list holds at most maxWarnings + 1 messages.
        warningsCapped = true;
        warnings.push_back("too many warnings; the rest are dropped");
    }
}

// Finds "endstream" from start; *dataEnd is where the data ends (the EOL before it excluded).
std::size_t PdfFile::Impl::findStreamEnd(std::size_t start, std::size_t* dataEnd) const {
    std::size_t e = find(data, start, "endstream");
    if (e == std::string_view::npos) {
        // No endstream: the data runs to endobj, or to the end of the file.
        e = find(data, start, "endobj");
        if (e == std::string_view::npos) e = data.size();
    }
    std::size_t end = e;
    // At most one line end is removed, LF before CR: "ab\n\r\nendstream" keeps "ab\n". The start
    // checks let empty data stay empty.
    if (end > start && data[end - 1] == '\n') --end;
    if (end > start && data[end - 1] == '\r') --end;
    *dataEnd = end;
    return e;
}

// Returns false only when no matching "n g obj" header stands at offset; a negative expectNum
// accepts any number. Once the header matches, an absent or broken body still returns true with a
// null object, so load() does not go on to scan for it. The generation is reported through refOut
// but not compared.
bool PdfFile::Impl::readObjectAt(std::size_t offset, int expectNum, Object& out, Ref* refOut, bool decrypt) {
    if (offset >= data.size()) return false;
    Parser p(data, ParseMode::File, limits, warnFn());
    p.seek(offset);
    Item a, b, c;
    if (!p.next(a) || !a.object.isInt() || !p.next(b) || !b.object.isInt() || !p.next(c) || !c.isKeyword("obj"))
        return false;
    const int64_t num = a.object.integer(), gen = b.object.integer();
    // Checked before narrowing to the int fields of Ref.
    if (num < 0 || num > INT32_MAX || gen < 0 || gen > INT32_MAX) return false;
    if (expectNum >= 0 && num != expectNum) return false;
    const Ref ref{static_cast<int>(num), static_cast<int>(gen)};
    if (refOut) *refOut = ref;

    Item it;
    if (!p.next(it)) {
        out = Object();
        return true;
    }
    if (it.kind == Item::Kind::Keyword) {
        if (it.keyword != "endobj") warn("object " + std::to_string(num) + ": unexpected '" + it.keyword + "'");
        out = Object();
        return true;
    }
    Object obj = std::move(it.object);
    if (obj.isDict()) {
        Item kw;
        if (p.next(kw) && kw.isKeyword("stream")) {
            // The data starts after the EOL that follows "stream" (a lone CR or stray spaces occur too).
            std::size_t s = p.pos();
            while (s < data.size() && (data[s] == ' ' || data[s] == '\t')) ++s;
            if (s < data.size() && data[s] == '\r') ++s;
            if (s < data.size() && data[s] == '\n') ++s;
            const Dict& dict = obj.dict();
            std::size_t dataEnd = 0;
            bool haveLength = false;
            Object len = dict.get("Length");
            // An indirect /Length starts a nested load. If it points back to an object still being
            // loaded, the loading set makes load() return null and the search for endstream takes
            // over.
            if (len.isRef()) len = load(len.ref().num);
            // Comparing with the bytes left, rather than adding first, keeps s plus the length
            // from overflowing.
            if (len.isInt() && len.integer() >= 0 && static_cast<uint64_t>(len.integer()) <= data.size() - s) {
                std::size_t e = s + static_cast<std::size_t>(len.integer());
                // /Length is believed only if endstream follows, with optional white space
                // between. For "hello\nendstream" and a length of 5, q moves past the newline
                // while the data still ends at e.
                std::size_t q = e;
                while (q < data.size() && Parser::isSpace(static_cast<unsigned char>(data[q]))) ++q;
                if (startsWith(data, q, "endstream")) {
                    dataEnd = e;
                    haveLength = true;
                }
            }
            if (!haveLength) {
                if (!len.isInt()) warn("object " + std::to_string(num) + ": stream without a usable /Length");
                else warn("object " + std::to_string(num) + ": wrong stream /Length, searched for endstream");
                findStreamEnd(s, &dataEnd);
            }
            StreamData sd;
            sd.dict = dict;
            sd.raw = bytes;
            sd.offset = s;
            sd.length = dataEnd - s;
            sd.ref = ref;
            // Marks bytes to be used as they stand. Cross-reference streams are not encrypted in
            // PDF, since they must be readable before decryption is set up.
            sd.decrypted = !security || !decrypt || dict.get("Type").isName("XRef");
            if (security && decrypt && !security->encryptMetadata() && dict.get("Type").isName("Metadata"))
                sd.decrypted = true;
            if (security && decrypt) {
                // Only the strings in the dictionary are decrypted here; the stream data stays
                // encoded in the file buffer until it is decoded.
                Object d = Object::dict(sd.dict);
                decryptStrings(d, ref, 0);
                sd.dict = d.dict();
            }
            out = Object::stream(std::move(sd));
            return true;
        }
    }
    if (security && decrypt) decryptStrings(obj, ref, 0);
    out = std::move(obj);
    return true;
}

// Nested strings all use the ref of the enclosing indirect object. Payloads are shared and
// immutable, so containers are copied, changed and wrapped again. Requires security to be set.
void PdfFile::Impl::decryptStrings(Object& o, Ref ref, int depth) {
    if (depth > limits.maxNesting) return;
    switch (o.type()) {
        case Type::String: o = Object::string(security->decryptString(ref, o.str())); break;
        case Type::Array: {
            Array a = o.array();
            for (Object& e : a) decryptStrings(e, ref, depth + 1);
            o = Object::array(std::move(a));
            break;
        }
        case Type::Dict: {
            Dict d;
            for (const auto& kv : o.dict().entries()) {
                Object v = kv.second;
                decryptStrings(v, ref, depth + 1);
                d.set(kv.first, std::move(v));
            }
            o = Object::dict(std::move(d));
            break;
        }
        default: break;
    }
}

Object PdfFile::Impl::load(int num) {
    if (num < 0) return Object();
    auto hit = cache.find(num);
    if (hit != cache.end()) return hit->second;
    if (loading.count(num)) {
        warn("object " + std::to_string(num) + " refers to itself while being read");
        // Not cached, because the outer load of this number is still running and will store the
        // real result.
        return Object();
    }
    if (loadDepth >= limits.maxRefDepth) {
        warn("objects nested too deeply while reading object " + std::to_string(num));
        return Object();
    }
    // Undoes the bookkeeping on each way out, early returns included; a number left in loading
    // would read as a cycle on the next attempt.
    struct Guard {
        Impl& im;
        int num;
        Guard(Impl& i, int n) : im(i), num(n) {
            im.loading.insert(n);
            ++im.loadDepth;
        }
        ~Guard() {
            im.loading.erase(num);
            --im.loadDepth;
        }
    } guard(*this, num);

    Object out;
    bool ok = false;
    const bool decrypt = security && num != encryptRef.num;
    XrefEntry e;
    // A number beyond the table leaves e Unset, which leads to the scan below.
    if (static_cast<std::size_t>(num) < xref.size()) e = xref[static_cast<std::size_t>(num)];
    if (e.kind == XrefEntry::Kind::Offset) {
        if (e.offset <= data.size()) {
            // The offset is first taken as relative to the header, then as absolute: with base 10
            // and offset 100, byte 110 is tried before byte 100. Checking the object number
            // rejects the wrong guess.
            ok = readObjectAt(static_cast<std::size_t>(e.offset) + base, num, out, nullptr, decrypt);
            if (!ok && base) ok = readObjectAt(static_cast<std::size_t>(e.offset), num, out, nullptr, decrypt);
        }
    } else if (e.kind == XrefEntry::Kind::Compressed) {
        // Here offset holds the object stream's number. No string decryption follows, since the
        // containing stream is decrypted as a whole.
        ok = e.offset <= INT32_MAX && loadCompressed(static_cast<int>(e.offset), e.index, num, out);
    } else if (e.kind == XrefEntry::Kind::Free) {
        // Returning before the fallback keeps the scan from bringing back an object the table
        // marks as free.
        return Object();
    }
    if (!ok) {
        // Wrong offset or an object missing from the table: fall back on the whole-file scan.
        if (!scanned) scanObjects();
        auto f = found.find(num);
        // Scan offsets are absolute, so base is not added.
        if (f != found.end()) ok = readObjectAt(f->second, num, out, nullptr, decrypt);
        if (ok) warn("object " + std::to_string(num) + " found by scanning the file");
        else if (e.kind != XrefEntry::Kind::Unset) warn("object " + std::to_string(num) + " is missing");
    }
    if (!ok) out = Object();
    // Failures are cached as null too, so a lost object is searched for and warned about once.
    cache[num] = out;
    return out;
}

}  // namespace pdf

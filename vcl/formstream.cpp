/*
 * Turns a binary form stream into a tree of object records and converts single values for the
 * components that read them. ParseFormStream checks the signature and reads the root's names, then
 * ReadBody collects properties through ReadValue and calls itself for each child. All reading goes
 * through one StreamCursor, whose position is the only parsing state, so the calls must follow the
 * stream's byte order. Truncated data and unsupported tags end in EReadError.
 */
#include "formstream.h"

#include <windows.h>

#include "forms.h"

namespace {

// Nesting of object records: the stream is outside input, its depth must not grow the stack
// without bound.
constexpr int kMaxObjectDepth = 64;

// Reads forward through bytes it does not own, so the buffer must outlive the cursor. Each read
// checks the remaining length before it moves.
class StreamCursor {
public:
    StreamCursor(const std::uint8_t* data, std::size_t size) : p_(data), end_(data + size) {}

    std::uint8_t Byte() {
        Need(1);
        return *p_++;
    }
    std::int32_t Int32() {
        Need(4);
        // Bytes are widened to unsigned first, since shifting a large top byte by 24 in a signed
        // int would overflow.
        std::uint32_t v = static_cast<std::uint32_t>(p_[0]) | (static_cast<std::uint32_t>(p_[1]) << 8) |
                          (static_cast<std::uint32_t>(p_[2]) << 16) | (static_cast<std::uint32_t>(p_[3]) << 24);
        p_ += 4;
        return static_cast<std::int32_t>(v);
    }
    std::string Bytes(std::size_t n) {
        Need(n);
        std::string s(reinterpret_cast<const char*>(p_), n);
        p_ += n;
        return s;
    }
    std::string ShortString() { return Bytes(Byte()); }
    std::size_t Left() const { return static_cast<std::size_t>(end_ - p_); }

private:
    void Need(std::size_t n) const {
        // Compares with the bytes left instead of computing p_ + n, which could point far beyond
        // the buffer for a large n.
        if (static_cast<std::size_t>(end_ - p_) < n) throw EReadError("Stream read error");
    }
    const std::uint8_t* p_;
    const std::uint8_t* end_;
};

TStreamValue ReadValue(StreamCursor& in) {
    TStreamValue v;
    v.type = static_cast<TValueType>(in.Byte());
    switch (v.type) {
    case TValueType::vaInt8:
        // The signed cast restores negative numbers: byte 0xF5 (245) becomes -11.
        v.integer = static_cast<std::int8_t>(in.Byte());
        break;
    case TValueType::vaInt16: {
        std::uint16_t lo = in.Byte();
        std::uint16_t hi = in.Byte();
        v.integer = static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
        break;
    }
    case TValueType::vaInt32:
        v.integer = in.Int32();
        break;
    case TValueType::vaString:
    case TValueType::vaIdent:
        v.bytes = in.ShortString();
        break;
    case TValueType::vaFalse:
    case TValueType::vaTrue:
    case TValueType::vaNil:
    case TValueType::vaNull:
        break;
    case TValueType::vaBinary:
    case TValueType::vaLString:
    case TValueType::vaUTF8String: {
        std::int32_t n = in.Int32();
        if (n < 0 || static_cast<std::size_t>(n) > in.Left()) throw EReadError("Stream read error");
        v.bytes = in.Bytes(static_cast<std::size_t>(n));
        // Long and short 8-bit strings share one tag from here on, so IsText and AsAnsiText need
        // to know only vaString.
        if (v.type == TValueType::vaLString) v.type = TValueType::vaString;
        break;
    }
    case TValueType::vaSet:
        for (;;) {
            std::string m = in.ShortString();
            if (m.empty()) break;
            v.members.push_back(m);
        }
        break;
    case TValueType::vaWString: {
        std::int32_t n = in.Int32();
        // The count is in 16-bit units, so 5 characters need 10 bytes. Checking before the resize
        // keeps a false count from causing a huge allocation.
        if (n < 0 || static_cast<std::size_t>(n) > in.Left() / 2) throw EReadError("Stream read error");
        v.wide.resize(static_cast<std::size_t>(n));
        for (auto& ch : v.wide) {
            std::uint16_t lo = in.Byte();
            std::uint16_t hi = in.Byte();
            ch = static_cast<wchar_t>(lo | (hi << 8));
        }
        break;
    }
    default:
        // An unsupported value cannot be skipped, because without its length the start of the next
        // property is unknown.
        throw EReadError("Invalid property value");
    }
    return v;
}

// Properties and children of a record whose two names have been read.
void ReadBody(StreamCursor& in, TObjectRecord& rec, int depth) {
    // The root has depth 0, so 64 levels of children are accepted and the next one throws.
    if (depth > kMaxObjectDepth) throw EReadError("Invalid stream format");
    if (rec.className.empty()) throw EReadError("Invalid stream format");
    for (;;) {
        std::string name = in.ShortString();
        if (name.empty()) break;
        TStreamValue value = ReadValue(in);
        rec.properties.push_back(TStreamProperty{std::move(name), std::move(value)});
    }
    for (;;) {
        // A zero length ends the children; any other starts a child's class name.
        std::string className = in.ShortString();
        if (className.empty()) break;
        TObjectRecord child;
        child.className = std::move(className);
        child.objectName = in.ShortString();
        ReadBody(in, child, depth + 1);
        rec.children.push_back(std::move(child));
    }
}

}  // namespace

TObjectRecord ParseFormStream(const std::uint8_t* data, std::size_t size) {
    StreamCursor in(data, size);
    if (in.Bytes(4) != "TPF0") throw EReadError("Invalid stream format");
    TObjectRecord rec;
    rec.className = in.ShortString();
    rec.objectName = in.ShortString();
    ReadBody(in, rec, 0);
    return rec;
}

bool TStreamValue::IsInteger() const {
    return type == TValueType::vaInt8 || type == TValueType::vaInt16 || type == TValueType::vaInt32;
}

int TStreamValue::AsInteger() const {
    if (!IsInteger()) throw EReadError("Invalid property value");
    return integer;
}

bool TStreamValue::AsBoolean() const {
    if (!IsBoolean()) throw EReadError("Invalid property value");
    return type == TValueType::vaTrue;
}

AnsiString TStreamValue::AsAnsiText() const {
    if (type == TValueType::vaString) return AnsiString(bytes);
    if (type != TValueType::vaWString) throw EReadError("Invalid property value");
    // WideCharToMultiByte fails for a length of 0, so empty text returns early. Otherwise the
    // first call measures and the second fills; with an explicit length, no terminator is counted.
    if (wide.empty()) return AnsiString();
    int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), &out[0], n, nullptr,
                            nullptr);
    return AnsiString(out);
}

AnsiString TStreamValue::AsIdent() const {
    if (type == TValueType::vaIdent || type == TValueType::vaString) return AnsiString(bytes);
    throw EReadError("Invalid property value");
}

TNotifyEvent TReader::FindMethod(const AnsiString& name) const {
    for (const TPublishedMethod& m : root_->PublishedMethods()) {
        if (name == m.name) {
            TCustomForm* form = root_;
            // The handler keeps its own copy of the call but only a plain pointer to the form, so
            // it must not be invoked after the form is gone.
            auto call = m.call;
            return [form, call](TObject* s) { call(form, s); };
        }
    }
    throw EReadError("Invalid property value: method " + name + " not found");
}

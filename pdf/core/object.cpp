// Object and Dict: a tagged value whose compound payloads are shared and immutable.
#include "core/object.h"

namespace pdf {

namespace {
// Neutral values handed out when an accessor does not match the object's type.
const std::string kEmptyString;
const Array kEmptyArray;
const Dict kEmptyDict;
// Its raw pointer is null, so bytes() on it yields an empty view.
const StreamData kEmptyStream;
const Object kNullObject{};
}  // namespace

// Linear search in entry order. A stored null and an absent key give the same result; has() tells
// them apart. The reference points into entries_ or at the shared null object.
const Object& Dict::get(const std::string& key) const {
    for (const auto& e : entries_)
        if (e.first == key) return e.second;
    return kNullObject;
}

bool Dict::has(const std::string& key) const {
    for (const auto& e : entries_)
        if (e.first == key) return true;
    return false;
}

void Dict::set(std::string key, Object value) {
    for (auto& e : entries_) {
        if (e.first == key) {
            e.second = std::move(value);
            return;
        }
    }
    // Appending may reallocate entries_, so references obtained earlier from get() on this Dict
    // must not be used afterwards.
    entries_.emplace_back(std::move(key), std::move(value));
}

Object Object::string(std::string bytes) {
    Object o;
    o.type_ = Type::String;
    // p_ is a void pointer, so type_ alone tells the accessors which cast is valid; each maker
    // must set the two together.
    o.p_ = std::make_shared<const std::string>(std::move(bytes));
    return o;
}

Object Object::name(std::string n) {
    Object o;
    o.type_ = Type::Name;
    o.p_ = std::make_shared<const std::string>(std::move(n));
    return o;
}

Object Object::array(Array a) {
    Object o;
    o.type_ = Type::Array;
    o.p_ = std::make_shared<const Array>(std::move(a));
    return o;
}

Object Object::dict(Dict d) {
    Object o;
    o.type_ = Type::Dict;
    o.p_ = std::make_shared<const Dict>(std::move(d));
    return o;
}

Object Object::stream(StreamData s) {
    Object o;
    o.type_ = Type::Stream;
    o.p_ = std::make_shared<const StreamData>(std::move(s));
    return o;
}

Object Object::ref(Ref r) {
    Object o;
    o.type_ = Type::Ref;
    // The number shares i_ with integers, but integer() checks type_ and returns 0 for a Ref.
    o.i_ = r.num;
    o.gen_ = r.gen;
    return o;
}

int64_t Object::integer() const {
    if (type_ == Type::Int) return i_;
    if (type_ == Type::Real) {
        // Out-of-range reals saturate instead of invoking undefined conversion.
        if (!(r_ == r_)) return 0;
        // The bound lies just below 2^63 (about 9.223e18), so 9.21e18 already becomes INT64_MAX.
        if (r_ >= 9.2e18) return INT64_MAX;
        if (r_ <= -9.2e18) return INT64_MIN;
        // The cast drops the fraction toward zero: 2.7 gives 2 and -2.7 gives -2.
        return static_cast<int64_t>(r_);
    }
    return 0;
}

const std::string& Object::str() const {
    if ((type_ == Type::String || type_ == Type::Name) && p_) return *static_cast<const std::string*>(p_.get());
    return kEmptyString;
}

const Array& Object::array() const {
    if (type_ == Type::Array && p_) return *static_cast<const Array*>(p_.get());
    return kEmptyArray;
}

const Dict& Object::dict() const {
    if (type_ == Type::Dict && p_) return *static_cast<const Dict*>(p_.get());
    // A stream answers with its own dictionary, so key look-ups work on it although isDict() is
    // false.
    if (type_ == Type::Stream && p_) return static_cast<const StreamData*>(p_.get())->dict;
    return kEmptyDict;
}

const StreamData& Object::stream() const {
    // The reference lasts only while some Object still shares this payload.
    if (type_ == Type::Stream && p_) return *static_cast<const StreamData*>(p_.get());
    return kEmptyStream;
}

}  // namespace pdf

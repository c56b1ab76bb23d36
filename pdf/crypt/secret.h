// Buffers for a password and for what is derived from it (padded forms, intermediate hashes,
// keys): their memory is zeroed before it goes back to the heap, whether on destruction or when
// growing moves the bytes to a larger block, so that no copy lingers in freed memory.
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pdf {

// Zeroes n bytes at p with writes the compiler may not drop, even though the memory is about to
// be freed (a dead store to it could otherwise be optimised away).
void wipeBytes(void* p, std::size_t n) noexcept;

// Hands out memory as Base does and zeroes each block before giving it back.
template <class T, class Base = std::allocator<T>>
class WipingAllocator : public Base {
    using BaseTraits = std::allocator_traits<Base>;

public:
    using value_type = T;
    template <class U>
    struct rebind {
        using other = WipingAllocator<U, typename BaseTraits::template rebind_alloc<U>>;
    };

    WipingAllocator() = default;
    explicit WipingAllocator(const Base& base) : Base(base) {}
    template <class U, class B>
    WipingAllocator(const WipingAllocator<U, B>& other) : Base(static_cast<const B&>(other)) {}

    T* allocate(std::size_t n) { return BaseTraits::allocate(static_cast<Base&>(*this), n); }
    void deallocate(T* p, std::size_t n) noexcept {
        wipeBytes(p, n * sizeof(T));
        BaseTraits::deallocate(static_cast<Base&>(*this), p, n);
    }
    template <class U, class B>
    bool operator==(const WipingAllocator<U, B>& o) const {
        return static_cast<const Base&>(*this) == static_cast<const B&>(o);
    }
    template <class U, class B>
    bool operator!=(const WipingAllocator<U, B>& o) const {
        return !(*this == o);
    }
};

// Bytes that must not outlive their use. A vector rather than a string: a string keeps short
// contents inside the object itself, where no allocator sees them.
template <class Base = std::allocator<char>>
class BasicSecret {
public:
    BasicSecret() = default;
    explicit BasicSecret(std::string_view bytes, const Base& base = Base()) : v_(WipingAllocator<char, Base>(base)) {
        append(bytes);
    }
    BasicSecret(std::size_t n, char c) : v_(n, c) {}

    const char* data() const { return v_.data(); }
    char* data() { return v_.data(); }
    std::size_t size() const { return v_.size(); }
    bool empty() const { return v_.empty(); }
    char& operator[](std::size_t i) { return v_[i]; }
    char operator[](std::size_t i) const { return v_[i]; }
    char back() const { return v_.back(); }
    std::string_view view() const { return std::string_view(v_.data(), v_.size()); }
    operator std::string_view() const { return view(); }

    void reserve(std::size_t n) { v_.reserve(n); }
    // Cuts the contents to n bytes (no-op when shorter); the block is kept, zeroed when freed.
    void truncate(std::size_t n) {
        if (n < v_.size()) v_.erase(v_.begin() + static_cast<std::ptrdiff_t>(n), v_.end());
    }
    void push_back(char c) { v_.push_back(c); }
    BasicSecret& append(std::string_view bytes) {
        v_.insert(v_.end(), bytes.begin(), bytes.end());
        return *this;
    }
    BasicSecret& operator+=(std::string_view bytes) { return append(bytes); }
    // The bytes [pos, pos + n), cut to what there is, in a buffer of their own.
    BasicSecret substr(std::size_t pos, std::size_t n = std::string_view::npos) const {
        return BasicSecret(view().substr(std::min(pos, size()), n), v_.get_allocator());
    }
    // Zeroes the contents now and empties the buffer (its storage is zeroed again when freed).
    void wipe() {
        wipeBytes(v_.data(), v_.size());
        v_.clear();
    }

    friend bool operator==(const BasicSecret& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const BasicSecret& a, const BasicSecret& b) { return a.view() == b.view(); }

private:
    std::vector<char, WipingAllocator<char, Base>> v_;
};

using Secret = BasicSecret<>;

// A password's Unicode characters, while it is being prepared.
using SecretText32 = std::vector<char32_t, WipingAllocator<char32_t>>;

}  // namespace pdf

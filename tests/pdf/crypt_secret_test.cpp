// The wiping buffers that hold passwords and keys: every block they give back to the heap is
// zero by then, whether freed on destruction, on growing, or after a move; observed through an
// allocator underneath that records each block's bytes as it is freed.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "crypt/secret.h"

namespace pdf {
namespace {

// The bytes of every block given back, as they were at that moment.
struct Ledger {
    int allocations = 0;
    std::vector<std::string> freed;
    bool allFreedZero() const {
        return std::all_of(freed.begin(), freed.end(),
                           [](const std::string& b) { return std::all_of(b.begin(), b.end(), [](char c) { return c == 0; }); });
    }
};

template <class T>
struct Recording {
    using value_type = T;
    explicit Recording(Ledger* l) : ledger(l) {}
    template <class U>
    Recording(const Recording<U>& o) : ledger(o.ledger) {}
    T* allocate(std::size_t n) {
        ++ledger->allocations;
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, std::size_t n) {
        ledger->freed.emplace_back(reinterpret_cast<const char*>(p), n * sizeof(T));
        std::allocator<T>().deallocate(p, n);
    }
    template <class U>
    bool operator==(const Recording<U>& o) const { return ledger == o.ledger; }
    template <class U>
    bool operator!=(const Recording<U>& o) const { return ledger != o.ledger; }
    Ledger* ledger;
};

using TestSecret = BasicSecret<Recording<char>>;

TEST(CryptSecret, TheLedgerSeesWhatAnOrdinaryBufferLeavesBehind) {
    // Without wiping, the freed block still holds the password: the observation can fail.
    Ledger ledger;
    {
        std::vector<char, Recording<char>> plain{Recording<char>(&ledger)};
        const std::string pw = "hunter2";
        plain.assign(pw.begin(), pw.end());
    }
    ASSERT_EQ(ledger.freed.size(), 1u);
    EXPECT_EQ(ledger.freed[0].substr(0, 7), "hunter2");
    EXPECT_FALSE(ledger.allFreedZero());
}

TEST(CryptSecret, StorageIsZeroWhenFreed) {
    const struct {
        const char* what;
        void (*use)(Recording<char>);
    } cases[] = {
        {"destroyed", [](Recording<char> a) { TestSecret s("correct horse", a); }},
        // One byte too: no short contents kept inside the object, out of the allocator's sight.
        {"one byte", [](Recording<char> a) { TestSecret s("x", a); }},
        {"grown many times", [](Recording<char> a) {
             TestSecret s("seed", a);
             for (int i = 0; i < 50; ++i) s.append("more key bytes");
             s.push_back('!');
         }},
        {"shrunk, then destroyed", [](Recording<char> a) {
             TestSecret s(std::string(64, 'p'), a);
             s.truncate(5);
         }},
        {"assigned over", [](Recording<char> a) {
             TestSecret s("first key", a);
             s = TestSecret("second, longer key material", a);
         }},
        {"moved from and to", [](Recording<char> a) {
             TestSecret s("moving key", a);
             TestSecret t(std::move(s));
             TestSecret u = t.substr(2, 4);
             t = std::move(u);
         }},
        {"copied", [](Recording<char> a) {
             TestSecret s("copied key", a);
             TestSecret t = s;
             t.append("!");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Ledger ledger;
        c.use(Recording<char>(&ledger));
        EXPECT_GT(ledger.allocations, 0);
        EXPECT_EQ(ledger.freed.size(), std::size_t(ledger.allocations));  // nothing kept, nothing lost
        EXPECT_TRUE(ledger.allFreedZero());
    }
}

TEST(CryptSecret, GrowingKeepsTheBytesAndWipeClearsAtOnce) {
    Ledger ledger;
    {
        TestSecret s("0123456789", Recording<char>(&ledger));
        const std::string tail(300, 'z');
        s.append(tail);
        EXPECT_EQ(s.view(), "0123456789" + tail);
        EXPECT_GE(ledger.freed.size(), 1u);  // the first block went when it grew
        EXPECT_TRUE(ledger.allFreedZero());
        EXPECT_EQ(s.substr(8, 4).view(), "89zz");
        EXPECT_EQ(s.substr(400).view(), "");
        // wipe() zeroes the bytes while the block is still held, then empties the buffer.
        const char* storage = s.data();
        const std::size_t n = s.size();
        s.wipe();
        EXPECT_TRUE(s.empty());
        EXPECT_TRUE(std::all_of(storage, storage + n, [](char c) { return c == 0; }));
    }
    EXPECT_TRUE(ledger.allFreedZero());
}

TEST(CryptSecret, UnicodeTextBuffersWipeToo) {
    Ledger ledger;
    {
        const WipingAllocator<char32_t, Recording<char32_t>> wiping{Recording<char32_t>(&ledger)};
        std::vector<char32_t, WipingAllocator<char32_t, Recording<char32_t>>> text{wiping};
        for (char32_t c : std::u32string(U"Gr\u00fc\u00dfe \u5bc6\u78bc, typed one by one")) text.push_back(c);
    }
    EXPECT_GT(ledger.freed.size(), 1u);
    EXPECT_TRUE(ledger.allFreedZero());
}

TEST(CryptSecret, WipeBytesZeroesExactlyTheRange) {
    char buf[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
    wipeBytes(buf + 2, 4);
    EXPECT_EQ(std::string(buf, 8), std::string("ab\0\0\0\0gh", 8));
    wipeBytes(buf, 0);
    EXPECT_EQ(buf[0], 'a');
}

}  // namespace
}  // namespace pdf

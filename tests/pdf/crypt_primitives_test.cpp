// Cipher and hash primitives against published test vectors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crypt/aes.h"
#include "crypt/md5.h"
#include "crypt/rc4.h"
#include "crypt/sha256.h"
#include "crypt/sha512.h"

using namespace pdf;

namespace {
// Each byte becomes two lower-case digits, high half first, so 0xe4 gives "e4". The loop variable
// is unsigned char on purpose: with a signed char, bytes from 0x80 up would shift to a negative
// value and index before the table.
std::string hex(std::string_view s) {
    static const char* d = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) {
        out += d[c >> 4];
        out += d[c & 15];
    }
    return out;
}
// The inverse of hex(), reading two digits per byte. The bound i + 1 < size keeps the pair inside
// the string, so an empty string gives an empty result and an odd last digit is dropped. std::stoi
// throws if a pair does not start with a hex digit.
std::string unhex(const std::string& h) {
    std::string out;
    for (std::size_t i = 0; i + 1 < h.size(); i += 2) out += static_cast<char>(std::stoi(h.substr(i, 2), nullptr, 16));
    return out;
}
std::string md5hex(const std::string& s) {
    auto d = Md5::digest(s);
    return hex(std::string_view(reinterpret_cast<const char*>(d.data()), d.size()));
}
}  // namespace

TEST(CryptMd5, Rfc1321Suite) {
    struct Case { std::string in, want; };
    const std::vector<Case> cases = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    // The 62 and 80 byte messages need a second 64-byte block: 62 bytes leave no room for the end
    // marker and the 8-byte length, and 80 bytes overflow the block by themselves.
    for (const auto& c : cases) EXPECT_EQ(md5hex(c.in), c.want) << c.in;
    // Fed in pieces across block boundaries: same digest.
    Md5 m;
    std::string s = cases.back().in;
    // The 80 bytes go in as eleven pieces of 7 and a last one of 3, where substr shortens the
    // piece. The piece starting at 63 straddles the block boundary at 64, so the hash has to carry
    // a partly filled block between calls.
    for (std::size_t i = 0; i < s.size(); i += 7) m.update(std::string_view(s).substr(i, 7));
    auto d = m.finish();
    EXPECT_EQ(hex(std::string_view(reinterpret_cast<const char*>(d.data()), 16)), cases.back().want);
}

TEST(CryptRc4, KnownKeystreams) {
    // Widely published vectors ("Key"/"Plaintext", "Wiki"/"pedia", "Secret"/"Attack at dawn").
    EXPECT_EQ(hex(rc4("Key", "Plaintext")), "bbf316e8d940af0ad3");
    EXPECT_EQ(hex(rc4("Wiki", "pedia")), "1021bf0420");
    EXPECT_EQ(hex(rc4("Secret", "Attack at dawn")), "4543cb48deea40ac797757fb1333");
    // The cipher combines the data with a keystream that depends on the key alone, so a second
    // pass with the same key restores the text.
    EXPECT_EQ(rc4("Secret", rc4("Secret", "round trip")), "round trip");
}

TEST(CryptAes, Fips197AppendixC) {
    const std::string plain = unhex("00112233445566778899aabbccddeeff");
    struct Case { std::string key, cipher; };
    const std::vector<Case> cases = {
        {"000102030405060708090a0b0c0d0e0f", "69c4e0d86a7b0430d8cdb78070b4c55a"},
        {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "8ea2b7ca516745bfeafc49904b496089"},
    };
    for (const auto& c : cases) {
        Aes aes(unhex(c.key));
        // An ASSERT, so that the block calls below are not reached with a key the class refused.
        ASSERT_TRUE(aes.ok());
        uint8_t out[16], back[16];
        aes.encryptBlock(reinterpret_cast<const uint8_t*>(plain.data()), out);
        EXPECT_EQ(hex(std::string(reinterpret_cast<char*>(out), 16)), c.cipher);
        aes.decryptBlock(out, back);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(back), 16), plain);
    }
    // 16 and 32 byte keys are accepted above; a 24-byte key must report not ok.
    EXPECT_FALSE(Aes(std::string(24, 'k')).ok());
}

TEST(CryptAes, CbcRoundTripAndPadding) {
    const std::string key(16, '\x2a'), iv = unhex("000102030405060708090a0b0c0d0e0f");
    std::string msg = "thirteen byte";
    // 13 bytes of text and 3 of padding fill one 16-byte block; each padding byte holds the
    // padding length, here 3.
    std::string padded = msg + std::string(3, '\x03');
    // The caller pads: 16 bytes in give 16 out. The view is copied into a string at once, because
    // the returned temporary ends with this statement.
    const std::string enc(aesCbcEncrypt(key, iv, padded).view());
    ASSERT_EQ(enc.size(), 16u);
    // The decryptor takes the IV as the first 16 bytes of its data, hence iv + enc, and strips the
    // padding.
    EXPECT_EQ(aesDecryptWithIv(key, iv + enc), msg);
    // Invalid padding is left in place rather than guessed at.
    const std::string raw(aesCbcEncrypt(key, iv, std::string(16, 'x')).view());
    // The last byte, 'x', is 120, which cannot be a padding length for a 16-byte block, so all 16
    // bytes come back.
    EXPECT_EQ(aesDecryptWithIv(key, iv + raw), std::string(16, 'x'));
    // Five bytes cannot hold even the IV; the result is empty.
    EXPECT_EQ(aesDecryptWithIv(key, "short"), "");
}

TEST(CryptSha2, Fips180Examples) {
    // 56 bytes: with the marker byte and the 8-byte length that makes 65, one more than a block,
    // so the padding spills into a second block. The 112-byte message below does the same for the
    // 128-byte blocks of SHA-384 and SHA-512.
    const std::string two = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
    const std::string two512 =
        "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu";
    EXPECT_EQ(hex(sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(hex(sha256(two)), "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(hex(sha256("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(hex(sha384("abc")),
              "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7");
    EXPECT_EQ(hex(sha384(two512)),
              "09330c33f71147e83d192fc782cd1b4753111b173b3b05d22fa08086e3b0f712fcc7c71a557e2db966c3e9fa91746039");
    EXPECT_EQ(hex(sha512("abc")),
              "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd"
              "454d4423643ce80e2a9ac94fa54ca49f");
    EXPECT_EQ(hex(sha512(two512)),
              "8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018501d289e4900f7e4331b99dec4b5433a"
              "c7d329eeb6dd26545e96e55b874be909");
    // One million 'a': exercises many blocks.
    EXPECT_EQ(hex(sha256(std::string(1000000, 'a'))), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

#include "crypt/aes.h"

#include <cstring>

namespace pdf {

namespace {
constexpr std::size_t kBlock = 16;

struct Tables {
    uint8_t sbox[256], inv[256];
    Tables() {
        // S-box from the multiplicative inverse in GF(2^8) and the affine map.
        uint8_t p = 1, q = 1;
        do {
            p = static_cast<uint8_t>(p ^ (p << 1) ^ (p & 0x80 ? 0x1b : 0));
            q ^= static_cast<uint8_t>(q << 1);
            q ^= static_cast<uint8_t>(q << 2);
            q ^= static_cast<uint8_t>(q << 4);
            if (q & 0x80) q ^= 0x09;
            uint8_t x = static_cast<uint8_t>(q ^ (q << 1 | q >> 7) ^ (q << 2 | q >> 6) ^ (q << 3 | q >> 5) ^
                                             (q << 4 | q >> 4) ^ 0x63);
            sbox[p] = x;
        } while (p != 1);
        sbox[0] = 0x63;
        for (int i = 0; i < 256; ++i) inv[sbox[i]] = static_cast<uint8_t>(i);
    }
};
const Tables& tables() {
    static const Tables t;
    return t;
}

uint8_t xt(uint8_t a) { return static_cast<uint8_t>((a << 1) ^ (a & 0x80 ? 0x1b : 0)); }
uint8_t mul(uint8_t a, uint8_t b) {
    uint8_t r = 0;
    while (b) {
        if (b & 1) r ^= a;
        a = xt(a);
        b >>= 1;
    }
    return r;
}
}  // namespace

Aes::Aes(std::string_view key) {
    const Tables& t = tables();
    int nk = static_cast<int>(key.size() / 4);
    if (key.size() != 16 && key.size() != 32) return;
    rounds_ = nk + 6;
    for (int i = 0; i < nk; ++i)
        rk_[i] = uint32_t(uint8_t(key[4 * i])) << 24 | uint32_t(uint8_t(key[4 * i + 1])) << 16 |
                 uint32_t(uint8_t(key[4 * i + 2])) << 8 | uint8_t(key[4 * i + 3]);
    uint8_t rcon = 1;
    auto sub = [&](uint32_t w) {
        return uint32_t(t.sbox[w >> 24]) << 24 | uint32_t(t.sbox[(w >> 16) & 0xff]) << 16 |
               uint32_t(t.sbox[(w >> 8) & 0xff]) << 8 | t.sbox[w & 0xff];
    };
    for (int i = nk; i < 4 * (rounds_ + 1); ++i) {
        uint32_t w = rk_[i - 1];
        if (i % nk == 0) {
            w = sub(w << 8 | w >> 24) ^ (uint32_t(rcon) << 24);
            rcon = xt(rcon);
        } else if (nk > 6 && i % nk == 4) {
            w = sub(w);
        }
        rk_[i] = rk_[i - nk] ^ w;
    }
}

void Aes::encryptBlock(const uint8_t in[16], uint8_t out[16]) const {
    const Tables& t = tables();
    uint8_t s[16];
    auto addKey = [&](int r) {
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < 4; ++k) s[4 * c + k] ^= static_cast<uint8_t>(rk_[4 * r + c] >> (24 - 8 * k));
    };
    std::memcpy(s, in, 16);
    addKey(0);
    for (int r = 1; r <= rounds_; ++r) {
        for (uint8_t& b : s) b = t.sbox[b];
        uint8_t u[16];
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < 4; ++k) u[4 * c + k] = s[4 * ((c + k) % 4) + k];  // shift rows
        if (r != rounds_) {
            for (int c = 0; c < 4; ++c) {
                uint8_t* a = u + 4 * c;
                uint8_t a0 = a[0], a1 = a[1], a2 = a[2], a3 = a[3];
                a[0] = static_cast<uint8_t>(xt(a0) ^ xt(a1) ^ a1 ^ a2 ^ a3);
                a[1] = static_cast<uint8_t>(a0 ^ xt(a1) ^ xt(a2) ^ a2 ^ a3);
                a[2] = static_cast<uint8_t>(a0 ^ a1 ^ xt(a2) ^ xt(a3) ^ a3);
                a[3] = static_cast<uint8_t>(xt(a0) ^ a0 ^ a1 ^ a2 ^ xt(a3));
            }
        }
        std::memcpy(s, u, 16);
        addKey(r);
    }
    std::memcpy(out, s, 16);
}

void Aes::decryptBlock(const uint8_t in[16], uint8_t out[16]) const {
    const Tables& t = tables();
    uint8_t s[16];
    auto addKey = [&](int r) {
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < 4; ++k) s[4 * c + k] ^= static_cast<uint8_t>(rk_[4 * r + c] >> (24 - 8 * k));
    };
    std::memcpy(s, in, 16);
    addKey(rounds_);
    for (int r = rounds_ - 1; r >= 0; --r) {
        uint8_t u[16];
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < 4; ++k) u[4 * ((c + k) % 4) + k] = s[4 * c + k];  // inverse shift rows
        for (int i = 0; i < 16; ++i) s[i] = t.inv[u[i]];
        addKey(r);
        if (r != 0) {
            for (int c = 0; c < 4; ++c) {
                uint8_t* a = s + 4 * c;
                uint8_t a0 = a[0], a1 = a[1], a2 = a[2], a3 = a[3];
                a[0] = static_cast<uint8_t>(mul(a0, 14) ^ mul(a1, 11) ^ mul(a2, 13) ^ mul(a3, 9));
                a[1] = static_cast<uint8_t>(mul(a0, 9) ^ mul(a1, 14) ^ mul(a2, 11) ^ mul(a3, 13));
                a[2] = static_cast<uint8_t>(mul(a0, 13) ^ mul(a1, 9) ^ mul(a2, 14) ^ mul(a3, 11));
                a[3] = static_cast<uint8_t>(mul(a0, 11) ^ mul(a1, 13) ^ mul(a2, 9) ^ mul(a3, 14));
            }
        }
    }
    std::memcpy(out, s, 16);
}

std::string aesCbcEncrypt(std::string_view key, std::string_view iv, std::string_view data) {
    Aes aes(key);
    std::string out;
    if (!aes.ok() || iv.size() < kBlock) return out;
    uint8_t chain[kBlock];
    std::memcpy(chain, iv.data(), kBlock);
    out.resize(data.size() / kBlock * kBlock);
    for (std::size_t off = 0; off + kBlock <= data.size(); off += kBlock) {
        uint8_t blk[kBlock];
        for (std::size_t i = 0; i < kBlock; ++i) blk[i] = static_cast<uint8_t>(data[off + i] ^ chain[i]);
        aes.encryptBlock(blk, chain);
        std::memcpy(&out[off], chain, kBlock);
    }
    return out;
}

std::string aesCbcDecrypt(std::string_view key, std::string_view iv, std::string_view data) {
    Aes aes(key);
    std::string out;
    if (!aes.ok() || iv.size() < kBlock) return out;
    uint8_t chain[kBlock];
    std::memcpy(chain, iv.data(), kBlock);
    out.resize(data.size() / kBlock * kBlock);
    for (std::size_t off = 0; off + kBlock <= data.size(); off += kBlock) {
        uint8_t blk[kBlock];
        aes.decryptBlock(reinterpret_cast<const uint8_t*>(data.data() + off), blk);
        for (std::size_t i = 0; i < kBlock; ++i) {
            out[off + i] = static_cast<char>(blk[i] ^ chain[i]);
            chain[i] = static_cast<uint8_t>(data[off + i]);
        }
    }
    return out;
}

std::string aesDecryptWithIv(std::string_view key, std::string_view data) {
    if (data.size() < kBlock) return std::string();
    std::string out = aesCbcDecrypt(key, data.substr(0, kBlock), data.substr(kBlock));
    if (!out.empty()) {
        unsigned pad = static_cast<uint8_t>(out.back());
        bool valid = pad >= 1 && pad <= kBlock && pad <= out.size();
        for (unsigned i = 1; valid && i <= pad; ++i) valid = static_cast<uint8_t>(out[out.size() - i]) == pad;
        if (valid) out.resize(out.size() - pad);
    }
    return out;
}

}  // namespace pdf

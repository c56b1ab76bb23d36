/*
 * Encrypts and decrypts AES in CBC mode with 16- or 32-byte keys. Constructing an Aes expands the
 * key into two schedules, one for each direction, and the block functions then run table-driven
 * rounds over four big-endian column words. The CBC functions build an Aes for each call, check
 * ok() before touching a block, and process whole blocks only. The look-up tables are computed
 * once and shared by every instance, while key schedules belong to their instance and are wiped
 * with it.
 */
#include "crypt/aes.h"

#include <cstring>

namespace pdf {

namespace {
constexpr std::size_t kBlock = 16;

// Doubles a in GF(2^8): when the top bit is shifted out, 0x1b folds it back in, so 0x80 becomes
// 0x1b.
uint8_t xt(uint8_t a) { return static_cast<uint8_t>((a << 1) ^ (a & 0x80 ? 0x1b : 0)); }
// Shift-and-add multiplication with XOR as the addition; mul(s, 3) is s ^ xt(s).
uint8_t mul(uint8_t a, uint8_t b) {
    uint8_t r = 0;
    while (b) {
        if (b & 1) r ^= a;
        a = xt(a);
        b >>= 1;
    }
    return r;
}
uint32_t ror8(uint32_t w) { return w >> 8 | w << 24; }

// The S-boxes, and the round tables that fold SubBytes, ShiftRows' byte pick and MixColumns
// into one look-up per byte (the revision-6 password hash runs tens of thousands of blocks,
// which a byte-at-a-time round makes the slowest step of opening such a file).
struct Tables {
    uint8_t sbox[256], inv[256];
    uint32_t te[4][256], td[4][256];
    Tables() {
        // S-box from the multiplicative inverse in GF(2^8) and the affine map.
        uint8_t p = 1, q = 1;
        // Each turn multiplies p by 3 and divides q by 3, so q stays the inverse of p. Since 3
        // generates the field, p passes through all 255 nonzero values before it returns to 1. The
        // first turn gives p = 3 and q = 0xf6, hence sbox[3] = 0x7b.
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
        // Zero has no inverse and the loop never reaches it, so its entry is the affine constant
        // alone.
        sbox[0] = 0x63;
        for (int i = 0; i < 256; ++i) inv[sbox[i]] = static_cast<uint8_t>(i);
        for (int i = 0; i < 256; ++i) {
            const uint8_t s = sbox[i], v = inv[i];
            // Each entry is one byte's share of a mixed column, with factors 2, 1, 1, 3 from the
            // top byte down: for i = 0, s is 0x63 and the entry is 0xc66363a5. td does the same
            // with the inverse S-box and factors 14, 9, 13, 11.
            te[0][i] = uint32_t(mul(s, 2)) << 24 | uint32_t(s) << 16 | uint32_t(s) << 8 | mul(s, 3);
            td[0][i] = uint32_t(mul(v, 14)) << 24 | uint32_t(mul(v, 9)) << 16 | uint32_t(mul(v, 13)) << 8 | mul(v, 11);
            for (int k = 1; k < 4; ++k) {
                // A byte from the next row contributes the same factors moved down one place, so
                // each further table is the previous one rotated by a byte.
                te[k][i] = ror8(te[k - 1][i]);
                td[k][i] = ror8(td[k - 1][i]);
            }
        }
    }
};
const Tables& tables() {
    // Built on first use; C++ makes this initialization happen once even with several threads, and
    // the tables are constant afterwards.
    static const Tables t;
    return t;
}

uint32_t load(const uint8_t* b) { return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3]; }
void store(uint32_t w, uint8_t* b) {
    b[0] = static_cast<uint8_t>(w >> 24);
    b[1] = static_cast<uint8_t>(w >> 16);
    b[2] = static_cast<uint8_t>(w >> 8);
    b[3] = static_cast<uint8_t>(w);
}
}  // namespace

Aes::Aes(std::string_view key) {
    const Tables& t = tables();
    int nk = static_cast<int>(key.size() / 4);
    // Any other length, 24 bytes included, leaves before a key schedule exists, so callers must
    // test ok() before using a block function. 16 bytes give 10 rounds and 44 words, 32 bytes give
    // 14 rounds and 60 words.
    if (key.size() != 16 && key.size() != 32) return;
    rounds_ = nk + 6;
    for (int i = 0; i < nk; ++i) rk_[i] = load(reinterpret_cast<const uint8_t*>(key.data()) + 4 * i);
    uint8_t rcon = 1;
    auto sub = [&](uint32_t w) {
        return uint32_t(t.sbox[w >> 24]) << 24 | uint32_t(t.sbox[(w >> 16) & 0xff]) << 16 |
               uint32_t(t.sbox[(w >> 8) & 0xff]) << 8 | t.sbox[w & 0xff];
    };
    const int words = 4 * (rounds_ + 1);
    for (int i = nk; i < words; ++i) {
        uint32_t w = rk_[i - 1];
        if (i % nk == 0) {
            // The first word of each group of nk is rotated by one byte, substituted and mixed
            // with the round constant, which doubles every time.
            w = sub(w << 8 | w >> 24) ^ (uint32_t(rcon) << 24);
            rcon = xt(rcon);
        } else if (nk > 6 && i % nk == 4) {
            // Only 32-byte keys get here: the middle word of each group of eight (i = 12, 20 and
            // so on) is substituted without rotation or constant.
            w = sub(w);
        }
        rk_[i] = rk_[i - nk] ^ w;
    }
    // Decryption runs the rounds backwards with InvMixColumns moved before AddRoundKey, so its
    // inner round keys carry InvMixColumns too (the table of S-box outputs undoes the S-box).
    for (int r = 0; r <= rounds_; ++r) {
        for (int c = 0; c < 4; ++c) {
            // The schedule is stored in reverse round order, so decryptBlock walks forward through
            // dk_ just as encryptBlock does through rk_. With 10 rounds, dk_[0] is rk_[40].
            const uint32_t w = rk_[4 * (rounds_ - r) + c];
            dk_[4 * r + c] = (r == 0 || r == rounds_)
                                 ? w
                                 : t.td[0][t.sbox[w >> 24]] ^ t.td[1][t.sbox[(w >> 16) & 0xff]] ^
                                       t.td[2][t.sbox[(w >> 8) & 0xff]] ^ t.td[3][t.sbox[w & 0xff]];
        }
    }
}

void Aes::encryptBlock(const uint8_t in[16], uint8_t out[16]) const {
    const Tables& t = tables();
    const uint32_t* k = rk_;
    uint32_t s0 = load(in) ^ k[0], s1 = load(in + 4) ^ k[1], s2 = load(in + 8) ^ k[2], s3 = load(in + 12) ^ k[3];
    for (int r = 1; r < rounds_; ++r) {
        k += 4;
        // ShiftRows is done by the choice of words: row n of a column comes from the column n
        // places to the right. All four results go into temporaries because each one needs the old
        // state.
        const uint32_t t0 = t.te[0][s0 >> 24] ^ t.te[1][(s1 >> 16) & 0xff] ^ t.te[2][(s2 >> 8) & 0xff] ^ t.te[3][s3 & 0xff] ^ k[0];
        const uint32_t t1 = t.te[0][s1 >> 24] ^ t.te[1][(s2 >> 16) & 0xff] ^ t.te[2][(s3 >> 8) & 0xff] ^ t.te[3][s0 & 0xff] ^ k[1];
        const uint32_t t2 = t.te[0][s2 >> 24] ^ t.te[1][(s3 >> 16) & 0xff] ^ t.te[2][(s0 >> 8) & 0xff] ^ t.te[3][s1 & 0xff] ^ k[2];
        const uint32_t t3 = t.te[0][s3 >> 24] ^ t.te[1][(s0 >> 16) & 0xff] ^ t.te[2][(s1 >> 8) & 0xff] ^ t.te[3][s2 & 0xff] ^ k[3];
        s0 = t0, s1 = t1, s2 = t2, s3 = t3;
    }
    k += 4;
    // The last round has no MixColumns: S-box and ShiftRows only.
    auto last = [&t](uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        return uint32_t(t.sbox[a >> 24]) << 24 | uint32_t(t.sbox[(b >> 16) & 0xff]) << 16 |
               uint32_t(t.sbox[(c >> 8) & 0xff]) << 8 | t.sbox[d & 0xff];
    };
    // Output is written only after the whole input has been loaded, so in and out may be the same
    // buffer.
    store(last(s0, s1, s2, s3) ^ k[0], out);
    store(last(s1, s2, s3, s0) ^ k[1], out + 4);
    store(last(s2, s3, s0, s1) ^ k[2], out + 8);
    store(last(s3, s0, s1, s2) ^ k[3], out + 12);
}

void Aes::decryptBlock(const uint8_t in[16], uint8_t out[16]) const {
    const Tables& t = tables();
    const uint32_t* k = dk_;
    uint32_t s0 = load(in) ^ k[0], s1 = load(in + 4) ^ k[1], s2 = load(in + 8) ^ k[2], s3 = load(in + 12) ^ k[3];
    for (int r = 1; r < rounds_; ++r) {
        k += 4;
        // The inverse row shift picks from columns to the left, hence s0, s3, s2, s1 where
        // encryption takes s0, s1, s2, s3.
        const uint32_t t0 = t.td[0][s0 >> 24] ^ t.td[1][(s3 >> 16) & 0xff] ^ t.td[2][(s2 >> 8) & 0xff] ^ t.td[3][s1 & 0xff] ^ k[0];
        const uint32_t t1 = t.td[0][s1 >> 24] ^ t.td[1][(s0 >> 16) & 0xff] ^ t.td[2][(s3 >> 8) & 0xff] ^ t.td[3][s2 & 0xff] ^ k[1];
        const uint32_t t2 = t.td[0][s2 >> 24] ^ t.td[1][(s1 >> 16) & 0xff] ^ t.td[2][(s0 >> 8) & 0xff] ^ t.td[3][s3 & 0xff] ^ k[2];
        const uint32_t t3 = t.td[0][s3 >> 24] ^ t.td[1][(s2 >> 16) & 0xff] ^ t.td[2][(s1 >> 8) & 0xff] ^ t.td[3][s0 & 0xff] ^ k[3];
        s0 = t0, s1 = t1, s2 = t2, s3 = t3;
    }
    k += 4;
    auto last = [&t](uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        return uint32_t(t.inv[a >> 24]) << 24 | uint32_t(t.inv[(b >> 16) & 0xff]) << 16 |
               uint32_t(t.inv[(c >> 8) & 0xff]) << 8 | t.inv[d & 0xff];
    };
    store(last(s0, s3, s2, s1) ^ k[0], out);
    store(last(s1, s0, s3, s2) ^ k[1], out + 4);
    store(last(s2, s1, s0, s3) ^ k[2], out + 8);
    store(last(s3, s2, s1, s0) ^ k[3], out + 12);
}

Aes::~Aes() {
    wipeBytes(rk_, sizeof rk_);
    wipeBytes(dk_, sizeof dk_);
}

namespace {

// CBC decryption of data's whole blocks into out (room for them); false with a bad key or IV.
bool cbcDecrypt(std::string_view key, std::string_view iv, std::string_view data, char* out) {
    Aes aes(key);
    // Only the first 16 bytes of a longer IV are used.
    if (!aes.ok() || iv.size() < kBlock) return false;
    uint8_t chain[kBlock], blk[kBlock];
    std::memcpy(chain, iv.data(), kBlock);
    // A trailing partial block is skipped, and data shorter than one block still counts as success
    // with nothing written.
    for (std::size_t off = 0; off + kBlock <= data.size(); off += kBlock) {
        aes.decryptBlock(reinterpret_cast<const uint8_t*>(data.data() + off), blk);
        for (std::size_t i = 0; i < kBlock; ++i) {
            out[off + i] = static_cast<char>(blk[i] ^ chain[i]);
            // The ciphertext byte is kept for the next block's XOR. It is read after out is
            // written, so out must not overlap data.
            chain[i] = static_cast<uint8_t>(data[off + i]);
        }
    }
    wipeBytes(blk, sizeof blk);
    return true;
}

}  // namespace

Secret aesCbcEncrypt(std::string_view key, std::string_view iv, std::string_view data) {
    Aes aes(key);
    if (!aes.ok() || iv.size() < kBlock) return Secret();
    // No padding is added: 40 bytes of data give 32 bytes of output, so the caller must pad if the
    // tail matters.
    Secret out(data.size() / kBlock * kBlock, '\0');
    uint8_t chain[kBlock];
    std::memcpy(chain, iv.data(), kBlock);
    for (std::size_t off = 0; off + kBlock <= data.size(); off += kBlock) {
        uint8_t blk[kBlock];
        for (std::size_t i = 0; i < kBlock; ++i) blk[i] = static_cast<uint8_t>(data[off + i] ^ chain[i]);
        // Encrypting straight into chain leaves this ciphertext block ready for the next XOR.
        aes.encryptBlock(blk, chain);
        std::memcpy(&out[off], chain, kBlock);
        wipeBytes(blk, sizeof blk);
    }
    wipeBytes(chain, sizeof chain);
    return out;
}

std::string aesCbcDecrypt(std::string_view key, std::string_view iv, std::string_view data) {
    std::string out(data.size() / kBlock * kBlock, '\0');
    // A bad key or IV gives an empty string, the same result as data shorter than one block.
    if (!cbcDecrypt(key, iv, data, out.data())) out.clear();
    return out;
}

Secret aesCbcDecryptSecret(std::string_view key, std::string_view iv, std::string_view data) {
    Secret out(data.size() / kBlock * kBlock, '\0');
    if (!cbcDecrypt(key, iv, data, out.data())) out.wipe();
    return out;
}

std::string aesDecryptWithIv(std::string_view key, std::string_view data) {
    if (data.size() < kBlock) return std::string();
    // The first block of data is the IV and the ciphertext follows it.
    std::string out = aesCbcDecrypt(key, data.substr(0, kBlock), data.substr(kBlock));
    if (!out.empty()) {
        // The last byte gives the padding length, and that many final bytes must all hold the same
        // value. A 16-byte result ending in 04 04 04 04 shrinks to 12 bytes. If the check fails,
        // the decrypted bytes are returned whole rather than dropped.
        unsigned pad = static_cast<uint8_t>(out.back());
        bool valid = pad >= 1 && pad <= kBlock && pad <= out.size();
        for (unsigned i = 1; valid && i <= pad; ++i) valid = static_cast<uint8_t>(out[out.size() - i]) == pad;
        if (valid) out.resize(out.size() - pad);
    }
    return out;
}

}  // namespace pdf

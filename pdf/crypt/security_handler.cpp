// Standard security handler: key derivation and password checks for revisions 2 to 6, then
// per-object decryption with RC4, AES-128 or AES-256.
#include "crypt/security_handler.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "crypt/aes.h"
#include "crypt/md5.h"
#include "crypt/password.h"
#include "crypt/rc4.h"
#include "crypt/sha256.h"
#include "crypt/sha512.h"

namespace pdf {

namespace {
// The 32-byte string passwords are padded with.
const char kPad[] = "\x28\xBF\x4E\x5E\x4E\x75\x8A\x41\x64\x00\x4E\x56\xFF\xFA\x01\x08"
                    "\x2E\x2E\x00\xB6\xD0\x68\x3E\x80\x2F\x0C\xA9\xFE\x64\x53\x69\x7A";
// Given as a number because the pad contains a zero byte and the array also holds the literal's
// terminator.
constexpr std::size_t kPadLen = 32;
// Times the MD5 of the key is re-hashed (revision 3 and later).
constexpr int kKeyRehash = 50;
// RC4 passes over the user check value with the key XOR-ed by the pass number.
constexpr int kUserPasses = 20;
// Minimum rounds of the revision-6 hash before the last byte may stop it.
constexpr int kHashMinRounds = 64;
// Rounds past which the revision-6 hash stops regardless (it ends by ~100 in practice).
constexpr int kHashMaxRounds = 2048;

// Parts joined in one wiping buffer, sized once.
Secret joined(std::initializer_list<std::string_view> parts) {
    std::size_t n = 0;
    for (std::string_view p : parts) n += p.size();
    Secret s;
    s.reserve(n);
    for (std::string_view p : parts) s.append(p);
    return s;
}

// A 5-byte password is followed by the first 27 pad bytes, an empty one becomes the whole pad, and
// one of 32 bytes or more gets none.
Secret padded(std::string_view pw) {
    Secret p(pw.substr(0, kPadLen));
    p.append(std::string_view(kPad, kPadLen - p.size()));
    return p;
}

Secret xorKey(std::string_view key, int v) {
    Secret k(key);
    for (std::size_t i = 0; i < k.size(); ++i) k[i] = static_cast<char>(k[i] ^ v);
    return k;
}

// Revision 6 password hash: SHA-2 rounds chosen by the previous round's AES output.
Secret hashR6(std::string_view pw, std::string_view salt, std::string_view udata) {
    Secret k = sha256(joined({pw, salt, udata}));
    Secret k1;
    for (int round = 0; round < kHashMaxRounds; ++round) {
        const Secret unit = joined({pw, k, udata});
        k1.truncate(0);
        // k is 32, 48 or 64 bytes long, so the unit can change size between rounds. Sixty-four
        // copies make whole AES blocks whatever its length, so the encryption cuts nothing off.
        k1.reserve(unit.size() * 64);
        for (int i = 0; i < 64; ++i) k1.append(unit);
        const Secret e = aesCbcEncrypt(k.view().substr(0, 16), k.view().substr(16, 16), k1);
        // 256 leaves 1 when divided by 3, so the byte sum has the same remainder as the 16 bytes
        // read as one big-endian number.
        unsigned sum = 0;
        for (std::size_t i = 0; i < 16; ++i) sum += static_cast<uint8_t>(e[i]);
        switch (sum % 3) {
            case 0: k = sha256(e); break;
            case 1: k = sha384(e); break;
            default: k = sha512(e); break;
        }
        // The first possible stop is after 64 rounds, when the last byte of e is at most 32. The
        // limit grows by one per round, so after 287 rounds it is 255 and any byte passes.
        if (round + 1 >= kHashMinRounds && static_cast<uint8_t>(e.back()) <= static_cast<unsigned>(round + 1 - 32)) break;
    }
    return k.substr(0, 32);
}

// Tries the forms of the password given, then the empty password (a document with only an owner
// password opens without one, whatever was typed).
template <class Opens>
bool opensWithAny(int revision, std::string_view password, Opens opens) {
    // opens stores the key it finds as a side effect, so the search ends at the first success; a
    // further try could overwrite that key.
    if (!password.empty())
        for (const Secret& pw : passwordCandidates(password, revision))
            if (opens(pw.view())) return true;
    return opens(std::string_view());
}

std::string refusal(const std::string& password) {
    return password.empty() ? "no password given" : "the password given is neither its user nor its owner password";
}

// Revision 5 uses just the single SHA-256 that hashR6 starts from.
Secret hashRev(int revision, std::string_view pw, std::string_view salt, std::string_view udata) {
    if (revision >= 6) return hashR6(pw, salt, udata);
    return sha256(joined({pw, salt, udata}));
}
}  // namespace

// Reads cryptFilters_, so create has to fill that before calling it. A CFM other than the three
// tested ends as RC4, not as an error.
SecurityHandler::Method SecurityHandler::methodFor(const std::string& name) const {
    if (name.empty() || name == "Identity") return Method::Identity;
    const Object& cf = cryptFilters_.get(name);
    const Object& cfm = cf["CFM"];
    if (cfm.isName("AESV2")) return Method::Aes128;
    if (cfm.isName("AESV3")) return Method::Aes256;
    if (cfm.isName("None")) return Method::Identity;
    return Method::Rc4;  // V2, or absent
}

// Sets out only when it returns None; a refusal leaves it alone and explains itself in detail. V
// decides whether crypt filters choose the cipher methods, R how the key is derived and checked.
// None can also come with detail filled: when strings and streams are both Identity, a password
// that does not fit is no obstacle to opening.
OpenError SecurityHandler::create(const Dict& enc, const std::string& fileId, const std::string& password,
                                  std::unique_ptr<SecurityHandler>& out, std::string& detail) {
    if (!enc.get("Filter").isName("Standard")) {
        detail = "encryption handler /" + enc.get("Filter").str() + " is not supported";
        return OpenError::Unsupported;
    }
    auto h = std::make_unique<SecurityHandler>();
    const int64_t v = enc.get("V").integer();
    const int64_t r = enc.get("R").integer();
    if (r < 2 || r > 6 || !(v == 1 || v == 2 || v == 4 || v == 5)) {
        detail = "standard security handler V" + std::to_string(v) + " R" + std::to_string(r) + " is not supported";
        return OpenError::Unsupported;
    }
    h->revision_ = static_cast<int>(r);
    if (enc.get("EncryptMetadata").isBool()) h->encryptMetadata_ = enc.get("EncryptMetadata").boolean();
    if (v >= 4) {
        h->cryptFilters_ = enc.get("CF").dict();
        h->stmMethod_ = h->methodFor(enc.get("StmF").isName() ? enc.get("StmF").str() : "Identity");
        h->strMethod_ = h->methodFor(enc.get("StrF").isName() ? enc.get("StrF").str() : "Identity");
    }
    const std::string& o = enc.get("O").str();
    const std::string& u = enc.get("U").str();
    // /P is a signed number in many files; the cast keeps its low 32 bits, so -4 becomes
    // 0xFFFFFFFC.
    const uint32_t p = static_cast<uint32_t>(enc.get("P").integer());

    if (r >= 5) {
        // Both strings hold a 32-byte hash, an 8-byte validation salt and an 8-byte key salt. The
        // check keeps the substr offsets below within range.
        if (o.size() < 48 || u.size() < 48) {
            detail = "bad /O or /U for revision " + std::to_string(r);
            return OpenError::Unsupported;
        }
        const std::string& ue = enc.get("UE").str();
        const std::string& oe = enc.get("OE").str();
        const std::string zeroIv(16, '\0');
        std::string_view uv(u), ov(o);
        // Tries pw as the user password, then as the owner password, whose hashes also take in the
        // first 48 bytes of /U. The hash with the validation salt proves the password; the one
        // with the key salt decrypts the file key from /UE or /OE. A match with a /UE or /OE
        // shorter than 32 bytes does not count.
        auto opens = [&](std::string_view pw) {
            if (hashRev(h->revision_, pw, uv.substr(32, 8), "") == uv.substr(0, 32) && ue.size() >= 32) {
                h->key_ = aesCbcDecryptSecret(hashRev(h->revision_, pw, uv.substr(40, 8), ""), zeroIv,
                                              std::string_view(ue).substr(0, 32));
                return true;
            }
            if (hashRev(h->revision_, pw, ov.substr(32, 8), uv.substr(0, 48)) == ov.substr(0, 32) && oe.size() >= 32) {
                h->key_ = aesCbcDecryptSecret(hashRev(h->revision_, pw, ov.substr(40, 8), uv.substr(0, 48)), zeroIv,
                                              std::string_view(oe).substr(0, 32));
                return true;
            }
            return false;
        };
        if (!opensWithAny(h->revision_, password, opens)) {
            if (h->stmMethod_ == Method::Identity && h->strMethod_ == Method::Identity) {
                // Only embedded files are protected (EFF): the document itself is plain.
                detail = "embedded files need a password; the document itself is not encrypted";
            } else {
                detail = refusal(password);
                return OpenError::NeedsPassword;
            }
        }
        if (v < 5) h->stmMethod_ = h->strMethod_ = Method::Aes256;
        out = std::move(h);
        return OpenError::None;
    }

    int64_t lengthBits = enc.get("Length").isNumber() ? enc.get("Length").integer() : (v == 4 ? 128 : 40);
    // A Length of 16 becomes 128 bits and 5 becomes 40, while 40 is above 16 and stays as it is.
    if (lengthBits <= 16 && lengthBits >= 5) lengthBits *= 8;  // some writers give bytes
    // Revision 2 has a fixed 5-byte key. Later ones are clamped to 5 to 16 bytes, the upper end
    // being the size of an MD5 digest.
    std::size_t n = r == 2 ? 5 : static_cast<std::size_t>(std::clamp<int64_t>(lengthBits / 8, 5, 16));
    if (o.size() < 32 || u.size() < 32) {
        detail = "bad /O or /U";
        return OpenError::Unsupported;
    }
    // Derives the file key from a user password. The order of the updates is part of the format,
    // and /P goes in low byte first: -4 is hashed as FC FF FF FF. The rehash from revision 3 on
    // feeds back only the first n bytes of each digest.
    auto fileKey = [&](std::string_view pw) {
        Md5 m;
        m.update(padded(pw));
        m.update(std::string_view(o).substr(0, 32));
        char pb[4] = {static_cast<char>(p), static_cast<char>(p >> 8), static_cast<char>(p >> 16), static_cast<char>(p >> 24)};
        m.update(std::string_view(pb, 4));
        m.update(fileId);
        if (r >= 4 && !h->encryptMetadata_) m.update("\xff\xff\xff\xff");
        Secret k = m.finish();
        if (r >= 3)
            for (int i = 0; i < kKeyRehash; ++i) k = Md5::digest(k.view().substr(0, n));
        return k.substr(0, n);
    };
    // Rebuilds /U from the key and compares. Revision 2 encrypts the pad and checks all 32 bytes;
    // later revisions encrypt an MD5 of pad and file ID, so only the first 16 bytes of /U carry
    // the check value.
    auto userOk = [&](std::string_view key) {
        if (r == 2) {
            Secret x(std::string_view(kPad, kPadLen));
            rc4InPlace(key, x.data(), x.size());
            return x == std::string_view(u).substr(0, 32);
        }
        Md5 m;
        m.update(std::string_view(kPad, kPadLen));
        m.update(fileId);
        Secret x = m.finish();
        for (int i = 0; i < kUserPasses; ++i) rc4InPlace(xorKey(key, i), x.data(), x.size());
        return x.view().substr(0, 16) == std::string_view(u).substr(0, 16);
    };
    Secret key;
    // Each try overwrites key, so after a success it holds the file key that is moved into the
    // handler at the end.
    auto opens = [&](std::string_view pw) {
        // As the user password.
        key = fileKey(pw);
        if (userOk(key)) return true;
        // As the owner password: it encrypts the user password in /O.
        Secret ownerKey = Md5::digest(padded(pw));
        // Unlike in fileKey, the whole 16-byte digest is rehashed here, and the cut to n bytes
        // comes after the loop.
        if (r >= 3)
            for (int i = 0; i < kKeyRehash; ++i) ownerKey = Md5::digest(ownerKey);
        ownerKey.truncate(n);
        Secret userPw(std::string_view(o).substr(0, 32));
        if (r == 2) {
            rc4InPlace(ownerKey, userPw.data(), userPw.size());
        } else {
            // Takes off the twenty RC4 layers, with pass numbers 19 down to 0. Each pass XORs a
            // keystream that depends only on its key, so repeating the same passes restores the
            // password.
            for (int i = kUserPasses - 1; i >= 0; --i) rc4InPlace(xorKey(ownerKey, i), userPw.data(), userPw.size());
        }
        // The recovered password is 32 bytes long, so padded() passes it through unchanged. A
        // wrong owner password yields a wrong one here, which userOk then rejects.
        key = fileKey(userPw);
        return userOk(key);
    };
    if (!opensWithAny(h->revision_, password, opens)) {
        if (h->stmMethod_ == Method::Identity && h->strMethod_ == Method::Identity && v >= 4) {
            detail = "embedded files need a password; the document itself is not encrypted";
        } else {
            detail = refusal(password);
            return OpenError::NeedsPassword;
        }
    }
    h->key_ = std::move(key);
    out = std::move(h);
    return OpenError::None;
}

std::string SecurityHandler::decrypt(Method m, Ref ref, std::string_view data) const {
    switch (m) {
        case Method::Identity: return std::string(data);
        case Method::Aes256: return aesDecryptWithIv(key_, data);
        case Method::Rc4:
        case Method::Aes128: {
            // The object's key: file key, object number and generation (and the AES salt), hashed.
            const auto num = static_cast<uint32_t>(ref.num), gen = static_cast<uint32_t>(ref.gen);
            // Three bytes of the object number and two of the generation, low byte first: object
            // 300, generation 0 gives 2C 01 00 00 00.
            const char refBytes[5] = {static_cast<char>(num), static_cast<char>(num >> 8), static_cast<char>(num >> 16),
                                      static_cast<char>(gen), static_cast<char>(gen >> 8)};
            Secret ok = Md5::digest(joined({key_, std::string_view(refBytes, 5),
                                            m == Method::Aes128 ? std::string_view("sAlT") : std::string_view()}));
            // A 5-byte file key gives a 10-byte object key; a 16-byte one would give 21 and is
            // capped at the 16 bytes MD5 yields.
            ok.truncate(std::min<std::size_t>(key_.size() + 5, 16));
            return m == Method::Rc4 ? rc4(ok, data) : aesDecryptWithIv(ok, data);
        }
    }
    // The cases above all return, so only a value without a case gets here, and its data passes
    // unchanged.
    return std::string(data);
}

std::string SecurityHandler::decryptString(Ref ref, std::string_view data) const {
    return decrypt(strMethod_, ref, data);
}

// A crypt filter named for the stream itself takes precedence over the document's stream method;
// Identity there leaves the stream as stored.
std::string SecurityHandler::decryptStream(Ref ref, std::string_view data, const std::string& cryptFilter) const {
    return decrypt(cryptFilter.empty() ? stmMethod_ : methodFor(cryptFilter), ref, data);
}

}  // namespace pdf

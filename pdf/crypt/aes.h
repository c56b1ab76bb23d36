// AES block cipher (128- and 256-bit keys) with CBC helpers. Decryption serves AESV2/AESV3
// data; encryption is needed only by the revision-6 password hash.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "crypt/secret.h"

namespace pdf {

class Aes {
public:
    // key must be 16 or 32 bytes; anything else leaves the cipher unusable (ok() false).
    explicit Aes(std::string_view key);
    ~Aes();  // the round keys are the key: wiped
    Aes(const Aes&) = delete;
    Aes& operator=(const Aes&) = delete;
    bool ok() const { return rounds_ != 0; }
    void encryptBlock(const uint8_t in[16], uint8_t out[16]) const;
    void decryptBlock(const uint8_t in[16], uint8_t out[16]) const;

private:
    uint32_t rk_[60];  // encryption round keys, one word per column
    uint32_t dk_[60];  // decryption round keys, last round first (equivalent inverse cipher)
    int rounds_ = 0;
};

// CBC without padding handling; data length is cut down to whole blocks. Encryption serves only
// the password hash, so its output is a Secret; decryption gives document data, or with
// aesCbcDecryptSecret a key.
Secret aesCbcEncrypt(std::string_view key, std::string_view iv, std::string_view data);
std::string aesCbcDecrypt(std::string_view key, std::string_view iv, std::string_view data);
Secret aesCbcDecryptSecret(std::string_view key, std::string_view iv, std::string_view data);

// The form stored in files: a 16-byte IV, then CBC data with PKCS#7 padding (removed when valid).
std::string aesDecryptWithIv(std::string_view key, std::string_view data);

}  // namespace pdf

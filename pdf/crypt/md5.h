// MD5 (RFC 1321): key derivation of the RC4 and AES-128 revisions of the security handler.
#pragma once
#include <cstdint>
#include <string_view>

#include "crypt/secret.h"

namespace pdf {

// Its input is a password or a key: the state is wiped when it goes, the digest is a Secret.
class Md5 {
public:
    Md5();
    ~Md5();
    Md5(const Md5&) = delete;
    Md5& operator=(const Md5&) = delete;
    void update(std::string_view data);
    Secret finish();  // 16 bytes
    static Secret digest(std::string_view data);

private:
    void block(const uint8_t* p);
    uint32_t h_[4];
    uint8_t buf_[64];
    std::size_t used_ = 0;
    uint64_t total_ = 0;
};

}  // namespace pdf

// MD5 (RFC 1321): key derivation of the RC4 and AES-128 revisions of the security handler.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace pdf {

class Md5 {
public:
    Md5();
    void update(std::string_view data);
    std::array<uint8_t, 16> finish();
    static std::array<uint8_t, 16> digest(std::string_view data);

private:
    void block(const uint8_t* p);
    uint32_t h_[4];
    uint8_t buf_[64];
    std::size_t used_ = 0;
    uint64_t total_ = 0;
};

}  // namespace pdf

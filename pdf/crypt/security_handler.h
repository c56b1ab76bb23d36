// The standard security handler (revisions 2 to 6), opened with a user or owner password.
// Decrypts strings and streams per object. The password, every form of it and everything derived
// from it (hashes, the file key, each object's key) live only in wiping buffers (crypt/secret.h).
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "core/object.h"
#include "core/status.h"
#include "crypt/secret.h"

namespace pdf {

class SecurityHandler {
public:
    enum class Method { Identity, Rc4, Aes128, Aes256 };

    // Reads the /Encrypt dictionary and opens it with `password` (UTF-8 text, prepared for the
    // revision by password.h) or the empty password. Returns None and sets `out`, or
    // NeedsPassword (neither opens it) or Unsupported (another handler or an unknown revision).
    static OpenError create(const Dict& encrypt, const std::string& fileId, const std::string& password,
                            std::unique_ptr<SecurityHandler>& out, std::string& detail);

    std::string decryptString(Ref ref, std::string_view data) const;
    // cryptFilter: the /Name of a stream's own /Crypt filter, or empty for the default (StmF).
    std::string decryptStream(Ref ref, std::string_view data, const std::string& cryptFilter = {}) const;

    bool encryptMetadata() const { return encryptMetadata_; }
    int revision() const { return revision_; }
    Method streamMethod() const { return stmMethod_; }

private:
    std::string decrypt(Method m, Ref ref, std::string_view data) const;
    Method methodFor(const std::string& filterName) const;

    Secret key_;  // the file key: wiped when the document (which owns the handler) goes
    int revision_ = 0;
    Method stmMethod_ = Method::Rc4, strMethod_ = Method::Rc4;
    bool encryptMetadata_ = true;
    Dict cryptFilters_;
};

}  // namespace pdf

/*
 * Hands each conversion to the core function of the same name; the pdf:: prefix keeps it from
 * calling itself.
 */
#include "api/unicode.h"

#include "core/unicode.h"

namespace pdf::api {

std::string toUtf8(const std::u32string& text) { return pdf::toUtf8(text); }
std::u16string toUtf16(const std::u32string& text) { return pdf::toUtf16(text); }
std::u32string fromUtf8(std::string_view bytes) { return pdf::fromUtf8(bytes); }
std::u32string fromUtf16(std::u16string_view units) { return pdf::fromUtf16(units); }

}  // namespace pdf::api

// Simple fonts that are really double-byte: old Chinese producers wrote a WinAnsi font with no
// program, named by the system font's Big5 or GBK name, and double-byte text in its strings.
// Such a font reads as a Type 0 font with the matching predefined CMap and collection.
#include <algorithm>
#include <cstring>

#include "font/composite_font.h"
#include "font/font_loaders.h"
#include "font/predefined_cmaps.h"

namespace pdf {

namespace {

struct CjkName {
    const char* bytes;     // leading bytes of the BaseFont name
    const char* cmap;
    const char* ordering;
};

const CjkName kNames[] = {
    {"\xB7\x73\xB2\xD3\xA9\xFA\xC5\xE9", "ETen-B5-H", "CNS1"},   // PMingLiU, Big5
    {"\xB2\xD3\xA9\xFA\xC5\xE9", "ETen-B5-H", "CNS1"},           // MingLiU
    {"\xBC\xD0\xB7\xA2\xC5\xE9", "ETen-B5-H", "CNS1"},           // DFKai-SB
    {"\xCB\xCE\xCC\xE5", "GBK-EUC-H", "GB1"},                    // SimSun, GBK
    {"\xBA\xDA\xCC\xE5", "GBK-EUC-H", "GB1"},                    // SimHei
    {"\xBF\xAC\xCC\xE5", "GBK-EUC-H", "GB1"},                    // KaiTi
    {"\xB7\xC2\xCB\xCE", "GBK-EUC-H", "GB1"},                    // FangSong
};

bool embedded(PdfFile& file, const Dict& font) {
    Object fd = file.get(font, "FontDescriptor");
    if (!fd.isDict()) return false;
    return fd.dict().has("FontFile") || fd.dict().has("FontFile2") || fd.dict().has("FontFile3");
}

}  // namespace

const char* mislabelledCjkCMap(PdfFile& file, const Dict& font) {
    std::string name = file.get(font, "BaseFont").str();
    for (const CjkName& n : kNames) {
        std::size_t len = std::strlen(n.bytes);
        if (name.size() >= len && name.compare(0, len, n.bytes) == 0) return embedded(file, font) ? nullptr : n.cmap;
    }
    return nullptr;
}

std::shared_ptr<Font> loadMislabelledCjkFont(PdfFile& file, const Dict& font, const char* cmapName) {
    auto f = std::make_shared<CompositeFont>();
    f->setName(file.get(font, "BaseFont").str());
    f->encoding = predefinedCMap(cmapName);
    if (!f->encoding) return nullptr;
    f->collection = collectionToUnicode(f->encoding->ordering());
    f->toUnicode = loadToUnicode(file, font, f->name());
    // Single-byte codes keep the widths the PDF gives them, through the CIDs they map to.
    Object widths = file.get(font, "Widths");
    if (widths.isArray()) {
        int64_t first = file.get(font, "FirstChar").integer();
        const Array& w = widths.array();
        for (std::size_t i = 0; i < w.size() && first + static_cast<int64_t>(i) < 0x80; ++i) {
            int64_t code = first + static_cast<int64_t>(i);
            uint32_t cid;
            if (code < 0 || !f->encoding->cid(static_cast<uint32_t>(code), 1, cid)) continue;
            f->widths.push_back({cid, cid, static_cast<float>(file.resolve(w[i]).number())});
        }
        std::sort(f->widths.begin(), f->widths.end(), [](const auto& a, const auto& b) { return a.lo < b.lo; });
        std::vector<CompositeFont::WidthRange> unique;
        for (const auto& r : f->widths)
            if (unique.empty() || r.lo > unique.back().hi) unique.push_back(r);
        f->widths.swap(unique);
    }
    file.warn("font " + f->name() + ": simple font named in " + cmapName + " bytes, read as double-byte text");
    return f;
}

}  // namespace pdf

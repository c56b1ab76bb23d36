// Builds small, valid PDF files for tests from object bodies: object numbers, byte offsets,
// the cross-reference table and the trailer are computed, so a test shows only what matters.
//
//   pdftest::PdfBuilder b;
//   int font = b.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
//   int content = b.add(pdftest::stream("", "BT /F1 12 Tf (Hi) Tj ET"));
//   ... b.build(catalog)
#pragma once
#include <string>
#include <vector>

namespace pdftest {

// A stream object body with a correct /Length; `dict` holds any other entries.
inline std::string stream(const std::string& dict, const std::string& data) {
    return "<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

inline std::string ref(int num) { return std::to_string(num) + " 0 R"; }

class PdfBuilder {
public:
    // Adds an object and returns its number (1, 2, ... in order of addition).
    int add(std::string body) {
        bodies_.push_back(std::move(body));
        return static_cast<int>(bodies_.size());
    }
    // Reserves a number for an object whose body refers to objects added later.
    int reserve() { return add(std::string()); }
    void set(int num, std::string body) { bodies_.at(static_cast<std::size_t>(num - 1)) = std::move(body); }

    // The whole file; `trailerExtra` is added to the trailer dictionary (e.g. "/Info 9 0 R").
    std::string build(int root, const std::string& trailerExtra = "") const {
        std::string out = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
        std::vector<std::size_t> offsets;
        for (std::size_t i = 0; i < bodies_.size(); ++i) {
            offsets.push_back(out.size());
            out += std::to_string(i + 1) + " 0 obj\n" + bodies_[i] + "\nendobj\n";
        }
        const std::size_t xref = out.size();
        out += "xref\n0 " + std::to_string(bodies_.size() + 1) + "\n0000000000 65535 f \n";
        for (std::size_t off : offsets) {
            std::string digits = std::to_string(off);
            out += std::string(digits.size() < 10 ? 10 - digits.size() : 0, '0') + digits + " 00000 n \n";
        }
        out += "trailer\n<< /Size " + std::to_string(bodies_.size() + 1) + " /Root " + ref(root) + " " +
               trailerExtra + " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        return out;
    }

private:
    std::vector<std::string> bodies_;
};

// A document of pages that share one resource dictionary: the common case of a test.
// Each page is given by its content stream and extra page entries (e.g. "/Rotate 90").
// `objects` (fonts, forms, images...) come first and are numbered 1, 2, ... so that
// `resources` can refer to them.
struct PageSpec {
    std::string content;
    std::string extra;
};

inline std::string simpleDocument(const std::vector<PageSpec>& pages, const std::string& resources,
                                  const std::string& mediaBox = "[0 0 200 100]",
                                  const std::vector<std::string>& objects = {}) {
    PdfBuilder b;
    for (const std::string& o : objects) b.add(o);
    int catalog = b.reserve();
    int tree = b.reserve();
    std::string kids;
    for (const PageSpec& p : pages) {
        int content = b.add(stream("", p.content));
        int page = b.add("<< /Type /Page /Parent " + ref(tree) + " /Contents " + ref(content) + " " + p.extra +
                         " >>");
        kids += ref(page) + " ";
    }
    b.set(catalog, "<< /Type /Catalog /Pages " + ref(tree) + " >>");
    b.set(tree, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) +
                    " /MediaBox " + mediaBox + " /Resources " + resources + " >>");
    return b.build(catalog);
}

}  // namespace pdftest

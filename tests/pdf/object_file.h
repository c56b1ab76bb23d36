// A file of numbered objects for tests that parse one object directly (functions, shadings):
// objects are numbered from 1 in the order given; an empty page tree and a catalog follow them.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/file.h"
#include "pdf_builder.h"

namespace pdftest {

struct ObjectFile {
    std::unique_ptr<pdf::PdfFile> file;
    std::vector<std::string> warnings;  // collected by warn

    explicit ObjectFile(const std::vector<std::string>& objects, const pdf::Limits& limits = {}) {
        PdfBuilder b;
        for (const std::string& o : objects) b.add(o);
        const int pages = b.add("<< /Type /Pages /Kids [] /Count 0 >>");
        const int catalog = b.add("<< /Type /Catalog /Pages " + ref(pages) + " >>");
        auto r = pdf::PdfFile::open(std::make_shared<const std::string>(b.build(catalog)), limits);
        if (!r) ADD_FAILURE() << "does not open: " << r.detail;
        file = std::move(r.value);
    }
    // Object `num` as a reference (what a dictionary entry holds).
    static pdf::Object at(int num) { return pdf::Object::ref(pdf::Ref{num, 0}); }
    std::function<void(const std::string&)> warn() {
        return [this](const std::string& m) { warnings.push_back(m); };
    }
};

}  // namespace pdftest

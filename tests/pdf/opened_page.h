// A test document opened from its bytes, with its first page read for text.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "api/document.h"

namespace pdftest {

struct OpenedPage {
    std::unique_ptr<pdf::Document> doc;
    const pdf::PageContent* page = nullptr;  // null (with a test failure) when it does not open
};

inline OpenedPage openFirstPage(std::string bytes, const pdf::Limits& limits = {}) {
    OpenedPage o;
    auto opened = pdf::Document::openMemory(std::move(bytes), limits);
    if (!opened) {
        ADD_FAILURE() << "test document does not open: " << opened.detail;
        return o;
    }
    o.doc = std::move(opened.value);
    o.page = &o.doc->pageContent(0);
    return o;
}

}  // namespace pdftest

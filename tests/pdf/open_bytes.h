// A test document opened from its bytes; a failed open is a test failure (with the engine's
// reason) and gives null.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "api/document.h"

namespace pdftest {

inline std::unique_ptr<pdf::Document> openBytes(const std::string& bytes, const pdf::Limits& limits = {}) {
    auto opened = pdf::Document::openMemory(bytes, limits);
    EXPECT_TRUE(opened) << opened.detail;
    return std::move(opened.value);
}

}  // namespace pdftest

// A drawing sink for tests: keeps what arrives and a log of the events in content order
// ("path clip textclip save restore glyph image shading group endgroup mask endmask", space separated).
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "api/document.h"
#include "model/draw.h"
#include "pdf_builder.h"

namespace pdftest {

struct DrawRecorder : pdf::ContentSink {
    std::vector<pdf::Glyph> glyphs;
    std::vector<pdf::PathPaint> paths, clips;
    std::vector<pdf::ImagePaint> images;
    std::vector<pdf::GroupPaint> groups;
    std::vector<pdf::MaskPaint> masks;
    std::vector<pdf::ShadingPaint> shadings;
    std::string events;
    int depth = 0, maxDepth = 0;  // saves in force

    void glyph(const pdf::Glyph& g) override { glyphs.push_back(g); log("glyph"); }
    void path(const pdf::PathPaint& p) override { paths.push_back(p); log("path"); }
    void image(const pdf::ImagePaint& i) override { images.push_back(i); log("image"); }
    void shading(const pdf::ShadingPaint& s) override { shadings.push_back(s); log("shading"); }
    void clip(const pdf::PathPaint& p) override { clips.push_back(p); log("clip"); }
    void textClip() override { log("textclip"); }
    void beginGroup(const pdf::GroupPaint& g) override { groups.push_back(g); log("group"); }
    void endGroup() override { log("endgroup"); }
    void beginMask(const pdf::MaskPaint& m) override { masks.push_back(m); log("mask"); }
    void endMask() override { log("endmask"); }
    void save() override {
        maxDepth = std::max(maxDepth, ++depth);
        log("save");
    }
    void restore() override {
        --depth;
        log("restore");
    }

private:
    void log(const char* what) {
        if (!events.empty()) events += ' ';
        events += what;
    }
};

// Opens `bytes` and draws its first page; null (with a test failure) when it does not open.
struct DrawnPage {
    std::unique_ptr<pdf::Document> doc;
    DrawRecorder rec;
};

inline std::unique_ptr<DrawnPage> drawFirstPage(std::string bytes, const pdf::Limits& limits = {},
                                                const pdf::DrawOptions& options = {}) {
    auto d = std::make_unique<DrawnPage>();
    auto opened = pdf::Document::openMemory(std::move(bytes), limits);
    if (!opened) {
        ADD_FAILURE() << "does not open: " << opened.detail;
        return d;
    }
    d->doc = std::move(opened.value);
    d->doc->drawPage(0, d->rec, options);
    return d;
}

// Draws `content` as the only page (200 x 100) with `resources`; `objects` are numbered from 1.
inline std::unique_ptr<DrawnPage> drawContent(const std::string& content, const std::string& resources = "<< >>",
                                              const std::vector<std::string>& objects = {},
                                              const pdf::Limits& limits = {}, const pdf::DrawOptions& options = {}) {
    return drawFirstPage(simpleDocument({PageSpec{content, ""}}, resources, "[0 0 200 100]", objects), limits,
                         options);
}

}  // namespace pdftest

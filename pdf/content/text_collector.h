// The sink that keeps glyph records for the text stages (paths and images are not wanted).
#pragma once
#include <vector>

#include "model/draw.h"

namespace pdf {
namespace content {

class TextCollector : public ContentSink {
public:
    explicit TextCollector(std::vector<Glyph>& out) : out_(out) {}
    void glyph(const Glyph& g) override { out_.push_back(g); }

private:
    std::vector<Glyph>& out_;
};

}  // namespace content
}  // namespace pdf

// Mesh shadings (ISO 32000-1 8.7.4.5.5-8): free-form and lattice Gouraud triangles, and Coons
// and tensor-product patches cut into such triangles. Colours (or the function's parameter)
// are interpolated across each triangle and converted per pixel.
#include <algorithm>
#include <cmath>

#include "content/bit_reader.h"
#include "content/shading_base.h"

namespace pdf {
namespace content {
namespace {

// Patches are cut into a grid of 2^depth by 2^depth cells (two triangles each): 16 x 16 keeps
// the facets of a strongly curved patch below a few pixels at page size. Fewer when the mesh
// would pass Limits::maxMeshTriangles.
constexpr int kMaxPatchDepth = 4;
// Pixels one rasterisation of a mesh tests against its triangles: a million triangles that
// each cover the whole view would otherwise take minutes. Past it the rest is left out.
constexpr uint64_t kMaxPixelTests = 256u << 20;

class Mesh : public ShadingBase {
public:
    Mesh(ShadingCommon c) : ShadingBase(std::move(c)) {}
    std::vector<float> xy;       // vertex positions, two per vertex
    std::vector<float> values;   // c_.values per vertex
    std::vector<uint32_t> tris;  // three vertex indices per triangle

    uint32_t addVertex(double x, double y, const float* v) {
        xy.push_back(float(x));
        xy.push_back(float(y));
        values.insert(values.end(), v, v + c_.values);
        return uint32_t(xy.size() / 2 - 1);
    }
    int valueCount() const { return c_.values; }

    uint32_t representative() const override {
        if (values.empty()) return c_.hasBackground ? c_.background : kStandInRgb;
        return colour(&values[values.size() / 2 / std::size_t(c_.values) * std::size_t(c_.values)]);
    }
    bool bounds(double box[4]) const override {
        if (xy.empty()) {
            std::fill(box, box + 4, 0.0);
            return true;
        }
        box[0] = box[2] = xy[0];
        box[1] = box[3] = xy[1];
        for (std::size_t i = 0; i < xy.size(); i += 2) {
            box[0] = std::min(box[0], double(xy[i])), box[2] = std::max(box[2], double(xy[i]));
            box[1] = std::min(box[1], double(xy[i + 1])), box[3] = std::max(box[3], double(xy[i + 1]));
        }
        return clipToBBox(box, true);
    }

protected:
    void paint(const Matrix& toPixel, const Matrix&, int x0, int y0, int w, int h, uint8_t* rgba) const override {
        const int n = c_.values;
        float v[kMaxFunctionOutputs];
        uint64_t tests = 0;
        for (std::size_t t = 0; t + 2 < tris.size() && tests < kMaxPixelTests; t += 3) {
            Point p[3];
            for (int k = 0; k < 3; ++k) {
                const uint32_t i = tris[t + std::size_t(k)];
                p[k] = toPixel.apply(xy[2 * i], xy[2 * i + 1]);
            }
            const double area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
            if (!std::isfinite(area) || std::fabs(area) < 1e-9) continue;
            const double left = std::min({p[0].x, p[1].x, p[2].x}), right = std::max({p[0].x, p[1].x, p[2].x});
            const double top = std::min({p[0].y, p[1].y, p[2].y}), bottom = std::max({p[0].y, p[1].y, p[2].y});
            const int xa = std::max(x0, int(std::floor(std::max(left, double(x0)))));
            const int xb = std::min(x0 + w - 1, int(std::ceil(std::min(right, double(x0 + w)))));
            const int ya = std::max(y0, int(std::floor(std::max(top, double(y0)))));
            const int yb = std::min(y0 + h - 1, int(std::ceil(std::min(bottom, double(y0 + h)))));
            const float* c[3] = {&values[tris[t] * std::size_t(n)], &values[tris[t + 1] * std::size_t(n)],
                                 &values[tris[t + 2] * std::size_t(n)]};
            // Pixels whose centre lies inside or on an edge (shared edges are painted twice
            // rather than left as seams).
            constexpr double kEdge = -1e-6;
            if (xb >= xa && yb >= ya) tests += uint64_t(xb - xa + 1) * uint64_t(yb - ya + 1);
            for (int py = ya; py <= yb; ++py) {
                for (int px = xa; px <= xb; ++px) {
                    const double x = px + 0.5, y = py + 0.5;
                    const double l1 = ((x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (y - p[0].y)) / area;
                    const double l2 = ((p[1].x - p[0].x) * (y - p[0].y) - (x - p[0].x) * (p[1].y - p[0].y)) / area;
                    const double l0 = 1 - l1 - l2;
                    if (l0 < kEdge || l1 < kEdge || l2 < kEdge) continue;
                    for (int k = 0; k < n; ++k) v[k] = float(l0 * c[0][k] + l1 * c[1][k] + l2 * c[2][k]);
                    putPixel(rgba + (std::size_t(py - y0) * std::size_t(w) + std::size_t(px - x0)) * 4, colour(v));
                }
            }
        }
    }
};

// Reads the vertices and patches of a mesh stream as /Decode says.
struct MeshReader {
    BitReader bits;
    int bpc = 0, bpcomp = 0, bpf = 0;
    int n = 1;                  // values per vertex
    double decode[4 + 2 * kMaxFunctionOutputs];

    bool flag(uint32_t& f) { return bits.read(bpf, f); }
    bool point(double& x, double& y) {
        uint32_t a, b;
        if (!bits.read(bpc, a) || !bits.read(bpc, b)) return false;
        x = decode[0] + a * (decode[1] - decode[0]) / maxBitValue(bpc);
        y = decode[2] + b * (decode[3] - decode[2]) / maxBitValue(bpc);
        return true;
    }
    bool colour(float* out) {
        for (int i = 0; i < n; ++i) {
            uint32_t v;
            if (!bits.read(bpcomp, v)) return false;
            const double lo = decode[4 + 2 * i], hi = decode[5 + 2 * i];
            out[i] = float(lo + v * (hi - lo) / maxBitValue(bpcomp));
        }
        return true;
    }
};

bool validBits(int64_t b, std::initializer_list<int> allowed) {
    return std::find(allowed.begin(), allowed.end(), int(b)) != allowed.end();
}

// One patch as the 16 control points of a tensor-product patch, p[i][j] at s = i/3, t = j/3,
// and the colours of its corners p00, p03, p33, p30.
struct Patch {
    double x[4][4], y[4][4];
    float c[4][kMaxFunctionOutputs];
};

double bernstein(int i, double t) {
    const double u = 1 - t;
    switch (i) {
    case 0: return u * u * u;
    case 1: return 3 * t * u * u;
    case 2: return 3 * t * t * u;
    default: return t * t * t;
    }
}

// The interior points of a Coons patch from its boundary (ISO 32000-1 8.7.4.5.8).
void coonsInterior(double p[4][4]) {
    p[1][1] = (-4 * p[0][0] + 6 * (p[0][1] + p[1][0]) - 2 * (p[0][3] + p[3][0]) + 3 * (p[3][1] + p[1][3]) - p[3][3]) / 9;
    p[1][2] = (-4 * p[0][3] + 6 * (p[0][2] + p[1][3]) - 2 * (p[0][0] + p[3][3]) + 3 * (p[3][2] + p[1][0]) - p[3][0]) / 9;
    p[2][2] = (-4 * p[3][3] + 6 * (p[3][2] + p[2][3]) - 2 * (p[3][0] + p[0][3]) + 3 * (p[2][0] + p[0][2]) - p[0][0]) / 9;
    p[2][1] = (-4 * p[3][0] + 6 * (p[3][1] + p[2][0]) - 2 * (p[3][3] + p[0][0]) + 3 * (p[0][1] + p[2][3]) - p[0][3]) / 9;
}

// Positions in the stream order of a patch's points after the shared edge: p13 p23 p33 p32
// p31 p30 p20 p10, then (tensor patches) p11 p12 p22 p21. A full patch starts with p00..p03.
constexpr int kEdgeOrder[12][2] = {{1, 3}, {2, 3}, {3, 3}, {3, 2}, {3, 1}, {3, 0},
                                   {2, 0}, {1, 0}, {1, 1}, {1, 2}, {2, 2}, {2, 1}};

void addPatch(Mesh& mesh, const Patch& p, int grid) {
    const int n = mesh.valueCount();
    const uint32_t first = uint32_t(mesh.xy.size() / 2);
    float v[kMaxFunctionOutputs];
    for (int a = 0; a <= grid; ++a) {
        const double s = double(a) / grid;
        for (int b = 0; b <= grid; ++b) {
            const double t = double(b) / grid;
            double x = 0, y = 0;
            for (int i = 0; i < 4; ++i) {
                for (int j = 0; j < 4; ++j) {
                    const double w = bernstein(i, s) * bernstein(j, t);
                    x += w * p.x[i][j];
                    y += w * p.y[i][j];
                }
            }
            // Corners c00 (s0 t0), c03 (s0 t1), c33 (s1 t1), c30 (s1 t0), bilinear between.
            for (int k = 0; k < n; ++k)
                v[k] = float((1 - s) * (1 - t) * p.c[0][k] + (1 - s) * t * p.c[1][k] + s * t * p.c[2][k] +
                             s * (1 - t) * p.c[3][k]);
            mesh.addVertex(x, y, v);
        }
    }
    const uint32_t row = uint32_t(grid + 1);
    for (uint32_t a = 0; a < uint32_t(grid); ++a) {
        for (uint32_t b = 0; b < uint32_t(grid); ++b) {
            const uint32_t q = first + a * row + b;
            mesh.tris.insert(mesh.tris.end(), {q, q + 1, q + row, q + 1, q + row + 1, q + row});
        }
    }
}

}  // namespace

std::shared_ptr<const ParsedShading> parseMesh(PdfFile& file, const Object& stream, int type, ShadingCommon common,
                                               const Warn& warn) {
    auto fail = [&](const std::string& why) {
        warn("shading: " + why);
        return nullptr;
    };
    const Dict& d = stream.dict();
    const std::size_t maxTriangles = file.limits().maxMeshTriangles;
    auto mesh = std::make_shared<Mesh>(std::move(common));
    const std::string data = file.decode(stream);
    MeshReader r{BitReader(data), 0, 0, 0, 1, {}};
    r.n = mesh->valueCount();
    r.bpc = int(file.get(d, "BitsPerCoordinate").integer());
    r.bpcomp = int(file.get(d, "BitsPerComponent").integer());
    r.bpf = type == 5 ? 0 : int(file.get(d, "BitsPerFlag").integer());
    if (!validBits(r.bpc, {1, 2, 4, 8, 12, 16, 24, 32})) return fail("bad /BitsPerCoordinate");
    if (!validBits(r.bpcomp, {1, 2, 4, 8, 12, 16})) return fail("bad /BitsPerComponent");
    if (type != 5 && !validBits(r.bpf, {2, 4, 8})) return fail("bad /BitsPerFlag");
    Object dec = file.get(d, "Decode");
    if (!dec.isArray() || dec.array().size() < std::size_t(4 + 2 * r.n)) return fail("bad /Decode");
    for (int i = 0; i < 4 + 2 * r.n; ++i) {
        Object v = file.resolve(dec.array()[std::size_t(i)]);
        if (!v.isNumber() || !std::isfinite(v.number())) return fail("bad /Decode");
        r.decode[i] = v.number();
    }
    bool over = false;
    float c[kMaxFunctionOutputs];

    if (type == 4 || type == 5) {
        // Vertices first (each starts on a byte boundary), then the triangles between them.
        std::vector<uint32_t> flags;
        const std::size_t maxVertices = maxTriangles + 2;
        for (;;) {
            uint32_t f = 0;
            double x, y;
            if ((type == 4 && !r.flag(f)) || !r.point(x, y) || !r.colour(c)) break;
            r.bits.align();
            if (flags.size() >= maxVertices) {
                over = true;
                break;
            }
            mesh->addVertex(x, y, c);
            flags.push_back(f);
        }
        const uint32_t count = uint32_t(flags.size());
        if (type == 4) {
            uint32_t a = 0, b = 0, cc = 0;
            bool have = false;
            for (uint32_t i = 0; i < count && mesh->tris.size() / 3 < maxTriangles;) {
                if (flags[i] == 0 || !have) {
                    if (i + 2 >= count) break;
                    a = i, b = i + 1, cc = i + 2;
                    i += 3;
                    have = true;
                } else if (flags[i] == 1) {
                    a = b, b = cc, cc = i++;
                } else {
                    b = cc, cc = i++;  // flag 2: shares va and vc
                }
                mesh->tris.insert(mesh->tris.end(), {a, b, cc});
            }
        } else {
            const int64_t perRow = file.get(d, "VerticesPerRow").integer();
            if (perRow < 2) return fail("bad /VerticesPerRow");
            const uint32_t row = uint32_t(std::min<int64_t>(perRow, count));
            for (uint32_t r0 = 0; row >= 2 && r0 + 2 * row <= count; r0 += row) {
                for (uint32_t k = 0; k + 1 < row && mesh->tris.size() / 3 + 2 <= maxTriangles; ++k) {
                    const uint32_t q = r0 + k;
                    mesh->tris.insert(mesh->tris.end(), {q, q + 1, q + row, q + 1, q + row + 1, q + row});
                }
            }
        }
    } else {
        // Patches are cut as they are read, into as fine a grid as the triangle budget allows for
        // the most patches the data can hold (each at least a flag, 8 points and 2 colours).
        const int points = type == 6 ? 12 : 16;
        const uint64_t minPatchBits = uint64_t(r.bpf) + 16u * uint64_t(r.bpc) + 2u * uint64_t(r.n) * uint64_t(r.bpcomp);
        const uint64_t mostPatches = std::max<uint64_t>(1, r.bits.bitsLeft() / minPatchBits);
        int depth = kMaxPatchDepth;
        while (depth > 0 && mostPatches * (uint64_t(2) << (2 * depth)) > maxTriangles) --depth;
        const int grid = 1 << depth;
        Patch p{}, q{};
        bool haveLast = false;
        for (;;) {
            uint32_t f;
            if (!r.flag(f)) break;
            int have = 0;  // points of the stream order already known
            if (f != 0) {
                if (!haveLast || f > 3) break;  // nothing to continue from: damage
                // The shared edge of the previous patch becomes p00..p03, and its two corner colours c00, c03.
                static constexpr int kShared[3][4][2] = {{{0, 3}, {1, 3}, {2, 3}, {3, 3}},
                                                         {{3, 3}, {3, 2}, {3, 1}, {3, 0}},
                                                         {{3, 0}, {2, 0}, {1, 0}, {0, 0}}};
                static constexpr int kSharedColour[3][2] = {{1, 2}, {2, 3}, {3, 0}};
                for (int j = 0; j < 4; ++j) {
                    p.x[0][j] = q.x[kShared[f - 1][j][0]][kShared[f - 1][j][1]];
                    p.y[0][j] = q.y[kShared[f - 1][j][0]][kShared[f - 1][j][1]];
                }
                std::copy(q.c[kSharedColour[f - 1][0]], q.c[kSharedColour[f - 1][0]] + r.n, p.c[0]);
                std::copy(q.c[kSharedColour[f - 1][1]], q.c[kSharedColour[f - 1][1]] + r.n, p.c[1]);
                have = 4;
            }
            bool ok = true;
            for (int k = have; k < points && ok; ++k) {
                int i = 0, j = k;
                if (k >= 4) i = kEdgeOrder[k - 4][0], j = kEdgeOrder[k - 4][1];
                ok = r.point(p.x[i][j], p.y[i][j]);
            }
            for (int k = have / 2; k < 4 && ok; ++k) ok = r.colour(p.c[k]);
            if (!ok) break;
            r.bits.align();
            if (type == 6) {
                coonsInterior(p.x);
                coonsInterior(p.y);
            }
            if (mesh->tris.size() / 3 + std::size_t(2 * grid * grid) > maxTriangles) {
                over = true;
                break;
            }
            addPatch(*mesh, p, grid);
            q = p;
            haveLast = true;
        }
    }
    if (over) warn("shading: mesh over " + std::to_string(maxTriangles) + " triangles: the rest left out");
    if (mesh->tris.empty()) warn("shading: mesh without triangles");
    return mesh;
}

}  // namespace content
}  // namespace pdf

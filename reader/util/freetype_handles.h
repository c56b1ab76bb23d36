// One owner per kind of FreeType object: the library instance and a face.
#pragma once
#include <ft2build.h>
#include FT_FREETYPE_H

namespace reader {

class FtLibrary {
public:
    FtLibrary() { if (FT_Init_FreeType(&lib_) != 0) lib_ = nullptr; }
    ~FtLibrary() { if (lib_) FT_Done_FreeType(lib_); }
    FtLibrary(const FtLibrary&) = delete;
    FtLibrary& operator=(const FtLibrary&) = delete;
    FT_Library get() const { return lib_; }
private:
    FT_Library lib_ = nullptr;
};

// A face over font bytes that its owner keeps alive for the face's life.
class FtFace {
public:
    FtFace() = default;
    explicit FtFace(FT_Face f) : face_(f) {}
    ~FtFace() { reset(); }
    FtFace(const FtFace&) = delete;
    FtFace& operator=(const FtFace&) = delete;
    FtFace(FtFace&& o) noexcept : face_(o.face_) { o.face_ = nullptr; }
    FtFace& operator=(FtFace&& o) noexcept { if (this != &o) { reset(); face_ = o.face_; o.face_ = nullptr; } return *this; }
    void reset() { if (face_) FT_Done_Face(face_); face_ = nullptr; }
    FT_Face get() const { return face_; }
private:
    FT_Face face_ = nullptr;
};

}  // namespace reader

// One owner per kind of FreeType object: the library instance and a face.
#pragma once
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_STROKER_H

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

// A stroker (outlines of stroked paths) made from a library that outlives it.
class FtStroker {
public:
    explicit FtStroker(FT_Library lib) { if (!lib || FT_Stroker_New(lib, &stroker_) != 0) stroker_ = nullptr; }
    ~FtStroker() { if (stroker_) FT_Stroker_Done(stroker_); }
    FtStroker(const FtStroker&) = delete;
    FtStroker& operator=(const FtStroker&) = delete;
    FT_Stroker get() const { return stroker_; }
private:
    FT_Stroker stroker_ = nullptr;
};

}  // namespace reader

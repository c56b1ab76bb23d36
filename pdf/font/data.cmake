# Build-time tables of the font stage: predefined CJK CMaps and glyph-name data, converted from
# Debian packages (poppler-data's cMap/ folder only, aglfn, fonts-urw-base35 metrics) by Python 3.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(PDF_FONT_GEN_DIR ${CMAKE_CURRENT_BINARY_DIR}/font_gen)
set(PDF_CMAP_ROOT /usr/share/poppler/cMap CACHE PATH "poppler-data cMap folder")
set(PDF_AGL_DIR /usr/share/aglfn CACHE PATH "aglfn folder (glyphlist.txt, zapfdingbats.txt)")
set(PDF_AFM_DIR /usr/share/fonts/type1/urw-base35 CACHE PATH "metric files of the standard 14 fonts")
file(MAKE_DIRECTORY ${PDF_FONT_GEN_DIR})

# The folders of the CNS1, GB1, Japan1 and Korea1 character collections, by their ordering suffix.
file(GLOB PDF_CMAP_INPUTS CONFIGURE_DEPENDS
  ${PDF_CMAP_ROOT}/*-CNS1/* ${PDF_CMAP_ROOT}/*-GB1/*
  ${PDF_CMAP_ROOT}/*-Japan1/* ${PDF_CMAP_ROOT}/*-Korea1/*)
add_custom_command(
  OUTPUT ${PDF_FONT_GEN_DIR}/cmap_data.cpp
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/font/gen/gen_cmaps.py
          ${PDF_CMAP_ROOT} ${PDF_FONT_GEN_DIR}/cmap_data.cpp
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/font/gen/gen_cmaps.py ${PDF_CMAP_INPUTS}
  COMMENT "Converting predefined CMaps"
  VERBATIM)

add_custom_command(
  OUTPUT ${PDF_FONT_GEN_DIR}/glyph_data.cpp
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/font/gen/gen_glyphs.py
          ${PDF_AGL_DIR}/glyphlist.txt ${PDF_AGL_DIR}/zapfdingbats.txt ${PDF_AGL_DIR}/aglfn.txt
          ${PDF_AFM_DIR} ${PDF_FONT_GEN_DIR}/glyph_data.cpp
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/font/gen/gen_glyphs.py
          ${PDF_AGL_DIR}/glyphlist.txt ${PDF_AGL_DIR}/zapfdingbats.txt ${PDF_AGL_DIR}/aglfn.txt
  COMMENT "Converting glyph list, base encodings and standard font widths"
  VERBATIM)

target_sources(pdfengine PRIVATE ${PDF_FONT_GEN_DIR}/cmap_data.cpp ${PDF_FONT_GEN_DIR}/glyph_data.cpp)

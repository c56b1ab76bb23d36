# The image codecs the engine decodes JPEG and JPEG 2000 with: OpenJPEG and libjpeg(-turbo),
# as targets codec::openjp2 and codec::jpeg; and FreeType, which the drawing side (the reader
# control and the render tool, Windows only) reads embedded font programs with, as
# codec::freetype. Linked statically everywhere (see the ZLIB note in the top CMakeLists.txt).
# Native trees take Debian's -dev packages; Windows trees build the same versions from Debian's
# sources once per target (scripts/cross-deps.sh) under build/.
if(CMAKE_CROSSCOMPILING AND WIN32)
  get_filename_component(_codec_target ${CMAKE_TOOLCHAIN_FILE} NAME_WE)
  set(CODEC_PREFIX ${PROJECT_SOURCE_DIR}/build/cross-deps/${_codec_target} CACHE PATH
      "Where scripts/cross-deps.sh installs the codecs for this tree's target")
  execute_process(COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/cross-deps.sh ${CMAKE_TOOLCHAIN_FILE} ${CODEC_PREFIX}
                  RESULT_VARIABLE _codec_rc)
  if(NOT _codec_rc EQUAL 0)
    message(FATAL_ERROR "scripts/cross-deps.sh could not build the image codecs for ${_codec_target}")
  endif()
  set(OPENJPEG_INCLUDE_DIR ${CODEC_PREFIX}/include/openjpeg-2.5)
  set(OPENJPEG_LIBRARY ${CODEC_PREFIX}/lib/libopenjp2.a)
  set(JPEG_INCLUDE_DIR ${CODEC_PREFIX}/include)
  set(JPEG_LIBRARY ${CODEC_PREFIX}/lib/libjpeg.a)
  set(FREETYPE_INCLUDE_DIR ${CODEC_PREFIX}/include/freetype2)
  set(FREETYPE_LIBRARY ${CODEC_PREFIX}/lib/libfreetype.a)
else()
  find_path(OPENJPEG_INCLUDE_DIR openjpeg.h PATH_SUFFIXES openjpeg-2.5 REQUIRED)
  find_library(OPENJPEG_LIBRARY NAMES libopenjp2.a openjp2 REQUIRED)
  find_path(JPEG_INCLUDE_DIR jpeglib.h REQUIRED)
  find_library(JPEG_LIBRARY NAMES libjpeg.a jpeg REQUIRED)
endif()

add_library(codec::openjp2 STATIC IMPORTED)
set_target_properties(codec::openjp2 PROPERTIES
  IMPORTED_LOCATION ${OPENJPEG_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${OPENJPEG_INCLUDE_DIR}
  # Without it openjpeg.h declares its functions as imported from a DLL on Windows.
  INTERFACE_COMPILE_DEFINITIONS OPJ_STATIC)
if(UNIX)
  set_property(TARGET codec::openjp2 PROPERTY INTERFACE_LINK_LIBRARIES m)
endif()
add_library(codec::jpeg STATIC IMPORTED)
set_target_properties(codec::jpeg PROPERTIES
  IMPORTED_LOCATION ${JPEG_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${JPEG_INCLUDE_DIR})

# Only trees that draw pages link it; native trees have no drawing side.
if(FREETYPE_LIBRARY)
  add_library(codec::freetype STATIC IMPORTED GLOBAL)  # reader/ and bench/ link it too
  set_target_properties(codec::freetype PROPERTIES
    IMPORTED_LOCATION ${FREETYPE_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${FREETYPE_INCLUDE_DIR})
endif()

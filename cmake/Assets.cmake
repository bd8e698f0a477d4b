# The built-in file set: generated pictures and sounds, the fonts, and data/.
# Generation runs in a cache shared by every preset (keyed by a hash of each
# generator's sources), so debug and asan trees do not paint everything twice.

find_file(VS_TEXT_FONT NotoSerifCJK-SemiBold.ttc
  PATHS /usr/share/fonts/opentype/noto NO_DEFAULT_PATH REQUIRED)
find_file(VS_FIGURE_FONT DotGothic16-Regular.ttf
  PATHS /usr/share/fonts/truetype/dotgothic16 NO_DEFAULT_PATH REQUIRED)
find_file(VS_SOUNDFONT MuseScore_General_Lite.sf3
  PATHS /usr/share/sounds/sf3 NO_DEFAULT_PATH)
if(NOT VS_SOUNDFONT)
  set(VS_SOUNDFONT "")
endif()

set(VS_EMBED_DIR "${CMAKE_BINARY_DIR}/embed")
set(VS_EMBED_ASM "${VS_EMBED_DIR}/embed.S")
set(VS_EMBED_TABLE "${VS_EMBED_DIR}/embed_table.cpp")
set(VS_EMBED_MANIFEST "${VS_EMBED_DIR}/manifest.txt")

file(GLOB_RECURSE VS_DATA_FILES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/data/*")
file(GLOB_RECURSE VS_ASSETGEN_SOURCES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tools/assetgen/*")

add_custom_target(assets ALL
  COMMAND ${CMAKE_COMMAND}
    -DSRC=${CMAKE_SOURCE_DIR}
    -DCACHE=${VS_ASSET_CACHE}
    -DOUT=${VS_EMBED_DIR}
    -DTEXT_FONT=${VS_TEXT_FONT}
    -DFIGURE_FONT=${VS_FIGURE_FONT}
    -DSOUNDFONT=${VS_SOUNDFONT}
    -DCXX=${CMAKE_CXX_COMPILER}
    -DLAUNCHER=${CCACHE_PROGRAM}
    -P ${CMAKE_SOURCE_DIR}/cmake/BuildAssets.cmake
  BYPRODUCTS ${VS_EMBED_ASM} ${VS_EMBED_TABLE} ${VS_EMBED_MANIFEST}
  COMMENT "Generating and collecting the built-in files"
  USES_TERMINAL)

add_library(embedded OBJECT ${VS_EMBED_ASM} ${VS_EMBED_TABLE})
add_dependencies(embedded assets)
# The assembler reports no dependencies of its own: the .S changes whenever a
# generated file does (its path carries the generator's hash); data/ and the
# fonts are listed here.
set_source_files_properties(${VS_EMBED_ASM} PROPERTIES
  OBJECT_DEPENDS "${VS_DATA_FILES};${VS_TEXT_FONT};${VS_FIGURE_FONT}")
target_include_directories(embedded PRIVATE "${CMAKE_SOURCE_DIR}/src")

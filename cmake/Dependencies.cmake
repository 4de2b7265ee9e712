# Finds the libraries the engine and the platform services are built on, as the same targets in every
# build: sdl2::all (SDL2 with its image, font and sound companions), chipmunk::chipmunk, pugixml::pugixml,
# nlohmann_json::nlohmann_json, SQLite::SQLite3 and Threads::Threads; natively also
# PkgConfig::FONTCONFIG and CURL::libcurl.
#
# SDL2_image and SDL2_ttf are built from Debian's sources with one set of options for every build
# (tools/libs/build-libs.sh: PNG and JPEG through stb_image, text without HarfBuzz), so that a picture
# drawn natively is the browser's, byte for byte. The browser build takes every library from that
# script's wasm prefix.
set(PIPPALO_LIBS_ROOT ${CMAKE_SOURCE_DIR}/build-libs CACHE PATH "Where tools/libs/build-libs.sh put its prefixes")

# pippalo_static_libs(TARGET PREFIX LIB...): an imported target of static libraries of one prefix.
function(pippalo_static_libs target prefix)
    add_library(${target} INTERFACE IMPORTED GLOBAL)
    set(files "")
    foreach(lib ${ARGN})
        set(f ${prefix}/lib/lib${lib}.a)
        if(NOT EXISTS ${f})
            message(FATAL_ERROR "${f} is missing: run tools/libs/build-libs.sh (make deps or make web does)")
        endif()
        list(APPEND files ${f})
    endforeach()
    set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${files}"
        INTERFACE_INCLUDE_DIRECTORIES "${prefix}/include;${prefix}/include/SDL2")
endfunction()

if(PIPPALO_WEB)
    set(wasm ${PIPPALO_LIBS_ROOT}/wasm)
    # The companions before SDL2 and FreeType, which they call.
    pippalo_static_libs(sdl2::all ${wasm} SDL2_image SDL2_ttf SDL2_mixer freetype SDL2)
    pippalo_static_libs(chipmunk::chipmunk ${wasm} chipmunk)
    pippalo_static_libs(pugixml::pugixml ${wasm} pugixml)
    pippalo_static_libs(SQLite::SQLite3 ${wasm} sqlite3)
    add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
    set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${wasm}/include)
    # No threads in a page that is not cross-origin isolated: the game runs on the page's one thread.
    add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
    return()
endif()

find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2_BASE REQUIRED IMPORTED_TARGET sdl2 SDL2_mixer freetype2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pippalo_static_libs(sdl2::all ${PIPPALO_LIBS_ROOT}/native SDL2_image SDL2_ttf)
set_property(TARGET sdl2::all APPEND PROPERTY INTERFACE_LINK_LIBRARIES PkgConfig::SDL2_BASE)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(pugixml REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)

# Debian's libchipmunk ships neither a pkg-config nor a CMake file.
find_path(CHIPMUNK_INCLUDE_DIR chipmunk/chipmunk.h REQUIRED)
find_library(CHIPMUNK_LIBRARY NAMES chipmunk REQUIRED)
add_library(chipmunk::chipmunk UNKNOWN IMPORTED)
set_target_properties(chipmunk::chipmunk PROPERTIES
    IMPORTED_LOCATION ${CHIPMUNK_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${CHIPMUNK_INCLUDE_DIR})

# The browser build's two programs from the same shell: the page's game (dist/: pippalo.js, its wasm
# and the packed assets, which index.html starts) and the headless game for node (node/pippalo.js,
# reading and writing real files, with the desktop binary's options).
set(web_common_link
    -sALLOW_MEMORY_GROWTH=1
    -sFETCH=1
    # emscripten 3.1.6 leaves out what its own SDL audio and main loop call.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/shell/web/library-funcs.json
    "-sEXPORTED_RUNTIME_METHODS=['FS','ccall','UTF8ToString','addRunDependency','removeRunDependency']")

set_target_properties(pippalo PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/dist SUFFIX .js)
target_link_options(pippalo PRIVATE ${web_common_link}
    -sENVIRONMENT=web
    -sINITIAL_MEMORY=64MB
    -sFORCE_FILESYSTEM=1
    -lidbfs.js
    "-sEXPORTED_FUNCTIONS=['_main','_pippalo_page_visible','_pippalo_page_paused','_pippalo_share_done']"
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/shell/web/pre.js"
    # The assets (the framework's debug button among them), under the path the game looks them up by.
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/res@/pippalo/res")
set_property(TARGET pippalo APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/shell/web/pre.js)

# The fonts the desktop finds for the game, cut down to the characters the game can show (its texts,
# whole blocks around them, the auto-hinter's reference characters) and preloaded under the paths the
# desktop has them at. The character list follows the sources: a new text is in the next build's fonts.
# tests/fonts checks natively that the cut fonts draw every screen as the full ones do.
file(GLOB_RECURSE web_font_text_files CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h ${CMAKE_SOURCE_DIR}/src/*.inc
    ${CMAKE_SOURCE_DIR}/src/*.c ${CMAKE_SOURCE_DIR}/src/*.hpp
    ${CMAKE_SOURCE_DIR}/shell/*.cpp ${CMAKE_SOURCE_DIR}/shell/*.h ${CMAKE_SOURCE_DIR}/shell/*.inc
    ${CMAKE_SOURCE_DIR}/shell/*.c ${CMAKE_SOURCE_DIR}/shell/*.hpp
    ${CMAKE_SOURCE_DIR}/engine/*.cpp ${CMAKE_SOURCE_DIR}/engine/*.h ${CMAKE_SOURCE_DIR}/engine/*.inc
    ${CMAKE_SOURCE_DIR}/engine/*.c ${CMAKE_SOURCE_DIR}/engine/*.hpp
    ${CMAKE_SOURCE_DIR}/res/*.json ${CMAKE_SOURCE_DIR}/res/*.ExportJson ${CMAKE_SOURCE_DIR}/res/*.plist
    ${CMAKE_SOURCE_DIR}/res/*.xml ${CMAKE_SOURCE_DIR}/res/*.csv ${CMAKE_SOURCE_DIR}/res/*.txt)
set(web_fonts_dir ${CMAKE_BINARY_DIR}/fonts)
set(web_font_chars ${web_fonts_dir}/chars.txt)
add_custom_command(OUTPUT ${web_font_chars}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${web_fonts_dir}
    COMMAND ${PIPPALO_FONT_PYTHON} ${PIPPALO_FONT_SUBSET} chars ${CMAKE_SOURCE_DIR} ${web_font_chars}
    DEPENDS ${PIPPALO_FONT_SUBSET} ${CMAKE_SOURCE_DIR}/tools/web/autohint-chars.txt ${web_font_text_files}
    COMMENT "Listing the characters the game can show")
set(web_fonts "")
foreach(font ${PIPPALO_BUNDLED_FONTS})
    get_filename_component(font_name ${font} NAME)
    list(APPEND web_fonts ${web_fonts_dir}/${font_name})
    target_link_options(pippalo PRIVATE "SHELL:--preload-file ${web_fonts_dir}/${font_name}@${font}")
endforeach()
add_custom_command(OUTPUT ${web_fonts}
    COMMAND ${PIPPALO_FONT_PYTHON} ${PIPPALO_FONT_SUBSET} subset ${web_font_chars} ${web_fonts_dir}
            ${PIPPALO_BUNDLED_FONTS}
    DEPENDS ${PIPPALO_FONT_SUBSET} ${web_font_chars} ${PIPPALO_BUNDLED_FONTS}
    COMMENT "Cutting the bundled fonts down to those characters")
add_custom_target(web_fonts DEPENDS ${web_fonts})
add_dependencies(pippalo web_fonts)
set_property(TARGET pippalo APPEND PROPERTY LINK_DEPENDS ${web_fonts})

add_executable(pippalo_node ${CMAKE_SOURCE_DIR}/shell/pippalo.cpp)
target_link_libraries(pippalo_node PRIVATE shell_lib)
set_target_properties(pippalo_node PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/node OUTPUT_NAME pippalo
    SUFFIX .js)
target_link_options(pippalo_node PRIVATE ${web_common_link}
    -sENVIRONMENT=node
    -sNODERAWFS=1
    -sEXIT_RUNTIME=1
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/shell/web/node-pre.js")
set_property(TARGET pippalo_node APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/shell/web/node-pre.js)
pippalo_warnings(pippalo_node)

# The page, its scripts, the manifest, the icons and the service worker beside the game.
set(web_page_files index.html page.js manifest.webmanifest sw.js finish-dist.sh)
list(TRANSFORM web_page_files PREPEND ${CMAKE_SOURCE_DIR}/shell/web/)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/dist/sw.js
    COMMAND bash ${CMAKE_SOURCE_DIR}/shell/web/finish-dist.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/dist
    DEPENDS pippalo ${web_page_files}
    COMMENT "Completing the page in dist/")
add_custom_target(web_dist ALL DEPENDS ${CMAKE_BINARY_DIR}/dist/sw.js)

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
    # The assets (the framework's debug button among them) and the fonts the desktop finds for the
    # game, under the paths the game looks them up by.
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/res@/pippalo/res"
    "SHELL:--preload-file /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
    "SHELL:--preload-file /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
    "SHELL:--preload-file /usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf@/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf")
set_property(TARGET pippalo APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/shell/web/pre.js)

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

# What `cmake --install` puts under the prefix, as a Linux desktop game is laid out: the executable in
# bin/, its assets in share/pippalo/ (found from the executable's own place, see shell/ResourceRoot.h),
# and the desktop entry, the icons of the hicolor theme and the AppStream metainfo where desktops and
# software centres look for them.
set(PIPPALO_APP_ID org.pippalo.Pippalo)
set(PIPPALO_ICON_SIZES 16 24 32 48 64 128 256 512)

install(TARGETS pippalo RUNTIME DESTINATION bin)
# Every asset, the framework's debug button included (res/src/..., found under the name the framework
# asks for through the "res" search path).
install(DIRECTORY ${CMAKE_SOURCE_DIR}/res DESTINATION share/pippalo)
install(FILES ${CMAKE_SOURCE_DIR}/dist/${PIPPALO_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/dist/${PIPPALO_APP_ID}.metainfo.xml DESTINATION share/metainfo)
foreach(n ${PIPPALO_ICON_SIZES})
    install(FILES ${CMAKE_SOURCE_DIR}/dist/icons/${n}x${n}.png DESTINATION share/icons/hicolor/${n}x${n}/apps
            RENAME ${PIPPALO_APP_ID}.png)
endforeach()

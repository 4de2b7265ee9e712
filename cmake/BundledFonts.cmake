# The fonts the browser build bundles (the files fontconfig finds for the game's families on Debian,
# preloaded under the same paths) and the tool that cuts them down to the characters the game can
# show. Debian's python3 has fontTools (python3-fonttools); another python3 first in PATH may not.
set(PIPPALO_BUNDLED_FONTS
    /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
    /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
    /usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf)
set(PIPPALO_FONT_PYTHON /usr/bin/python3)
set(PIPPALO_FONT_SUBSET ${CMAKE_SOURCE_DIR}/tools/web/font_subset.py)

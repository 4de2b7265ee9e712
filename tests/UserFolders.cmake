# The stand-in for the user's own folders: every test runs with HOME and the XDG folders (data,
# config, cache, state, runtime) pointed at one empty folder. "setup" makes it afresh and empty (0700,
# as a runtime folder must be); "check" fails when anything was written there.
# Run as: cmake -DMODE=setup|check -DDIR=<folder> -P UserFolders.cmake
if(MODE STREQUAL "setup")
    file(REMOVE_RECURSE "${DIR}")
    file(MAKE_DIRECTORY "${DIR}")
    file(CHMOD "${DIR}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
elseif(MODE STREQUAL "check")
    if(NOT IS_DIRECTORY "${DIR}")
        message(FATAL_ERROR "the stand-in user folder ${DIR} is gone: a test removed it")
    endif()
    file(GLOB_RECURSE written LIST_DIRECTORIES true RELATIVE "${DIR}" "${DIR}/*")
    if(written)
        list(JOIN written "\n  " shown)
        message(FATAL_ERROR "tests wrote into the user's folders (HOME, XDG_DATA_HOME, XDG_CONFIG_HOME, XDG_CACHE_HOME, XDG_STATE_HOME, XDG_RUNTIME_DIR):\n  ${shown}")
    endif()
    message(STATUS "the user's folders were left untouched")
else()
    message(FATAL_ERROR "MODE must be setup or check")
endif()

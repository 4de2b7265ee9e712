# The warning flags of the project, one word on each. Applied to every target we build.
set(PIPPALO_WARNINGS
    -Wall                 # the common set
    -Wextra               # and the useful rest
    -Wpedantic            # no compiler extensions by accident
    -Wnon-virtual-dtor    # polymorphic bases need virtual destructors
    -Wmissing-declarations # a function with external linkage is declared in a header, or is internal
    -Wno-unused-parameter # virtual overrides and callbacks often ignore arguments
)
if(EMSCRIPTEN)
    list(APPEND PIPPALO_WARNINGS -Wno-dollar-in-identifier-extension) # EM_ASM's arguments are $0, $1...
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    list(APPEND PIPPALO_WARNINGS -Wshadow=local) # a local hiding another local is almost always a slip
endif()
# CI turns it on (the Makefile does when CI=true), so a warning cannot slip into the tree.
option(PIPPALO_WERROR "Treat the project's own warnings as errors" OFF)
if(PIPPALO_WERROR)
    list(APPEND PIPPALO_WARNINGS -Werror)
endif()
function(pippalo_warnings target)
    target_compile_options(${target} PRIVATE ${PIPPALO_WARNINGS})
    # A batch of a unity build includes each test file, so fixtures in anonymous namespaces would
    # look as if they came from a header.
    if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
endfunction()

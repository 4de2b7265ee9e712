# The same inputs give the same game in every build, to the last bit of every float:
# - no contraction of a multiply and an add into one fused operation, which each compiler places
#   differently (and only some CPUs have);
# - one maths library: the WebAssembly build's C library is musl, so the native build links musl's
#   maths functions too (Debian's musl-dev), in place of glibc's, whose last bits differ in about
#   one call in a hundred (and which picks FMA variants on CPUs that have FMA).
add_compile_options(-ffp-contract=off)

# The maths functions whose last bit a library decides: what the game, the engine and their
# libraries call (Chipmunk calls cos, sincos, exp and pow), and their neighbours, so that new code
# stays on musl; each in float and double. Functions whose result is exact by definition (sqrt,
# floor, round, fabs, ldexp...) give the same bits everywhere and stay with the system's library.
set(PIPPALO_MUSL_MATH sin cos sincos tan asin acos atan atan2 exp exp2 expm1 log log2 log10 log1p pow
    sinh cosh tanh hypot cbrt fmod)
# Their calls stay calls in every build: clang would rewrite some of them (pow(2, x) as exp2(x),
# which differ in the last bit) and work others out at compile time with the host's library.
foreach(f IN LISTS PIPPALO_MUSL_MATH)
    add_compile_options(-fno-builtin-${f} -fno-builtin-${f}f)
endforeach()

if(EMSCRIPTEN)
    return()
endif()

find_file(PIPPALO_MUSL_LIBC libc.a
    PATHS /usr/lib/${CMAKE_SYSTEM_PROCESSOR}-linux-musl /usr/lib/musl/lib NO_DEFAULT_PATH)
if(NOT PIPPALO_MUSL_LIBC)
    message(FATAL_ERROR "musl's libc.a was not found: the native build does its maths with musl's "
        "functions, as the WebAssembly build does. Install musl-dev (tools/install-deps.sh does).")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PIPPALO_MUSL_LIBC})

set(musl_dir ${CMAKE_BINARY_DIR}/musl-math)
set(musl_object ${musl_dir}/musl_math.o)
file(REMOVE_RECURSE ${musl_dir})
file(MAKE_DIRECTORY ${musl_dir})

# The archive's symbol tables: which member defines what, and what it needs.
find_program(PIPPALO_READELF NAMES readelf REQUIRED)
execute_process(COMMAND ${PIPPALO_READELF} -sW ${PIPPALO_MUSL_LIBC}
    OUTPUT_FILE ${musl_dir}/symbols.txt RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "readelf could not read ${PIPPALO_MUSL_LIBC}")
endif()
file(STRINGS ${musl_dir}/symbols.txt lines REGEX "^File: |(GLOBAL|WEAK) ")
set(member "")
set(members "")
foreach(line IN LISTS lines)
    if(line MATCHES "^File: .*\\(([^)]+)\\)$")
        set(member ${CMAKE_MATCH_1})
        list(APPEND members ${member})
    elseif(line MATCHES "(GLOBAL|WEAK) +([A-Z]+) +([A-Z0-9]+) +([^ ]+)$")
        set(vis ${CMAKE_MATCH_2})
        set(ndx ${CMAKE_MATCH_3})
        set(sym ${CMAKE_MATCH_4})
        if(ndx STREQUAL "UND")
            list(APPEND needs_${member} ${sym})
        else()
            set(definer_${sym} ${member})
            if(NOT vis STREQUAL "HIDDEN")
                list(APPEND public_${member} ${sym})
            endif()
        endif()
    endif()
endforeach()

# The members that define the functions, and the musl-internal helpers they need (hidden symbols:
# kernels, tables, error helpers). A member that also defines a public name we did not ask for
# (memcpy, __stack_chk_fail) is left out: the system's library provides that name.
set(wanted "")
foreach(f IN LISTS PIPPALO_MUSL_MATH)
    list(APPEND wanted ${f} ${f}f)
endforeach()
set(todo ${wanted})
set(chosen "")
while(todo)
    list(POP_FRONT todo sym)
    set(m "${definer_${sym}}")
    if(NOT m OR m IN_LIST chosen)
        continue()
    endif()
    set(foreign "${public_${m}}")
    list(REMOVE_ITEM foreign ${wanted})
    if(foreign)
        if(sym IN_LIST wanted)
            message(FATAL_ERROR "musl's ${sym} comes with other public names (${foreign})")
        endif()
        continue()
    endif()
    list(APPEND chosen ${m})
    list(APPEND todo ${needs_${m}})
endwhile()
foreach(f IN LISTS wanted)
    if(NOT definer_${f} OR NOT definer_${f} IN_LIST chosen)
        message(FATAL_ERROR "musl's libc.a has no ${f}")
    endif()
endforeach()

# One relocatable object of them all, linked into every executable: object files always win over
# the shared libm, and a shared library that calls one of them (Chipmunk) binds to it too.
list(REMOVE_DUPLICATES chosen)
execute_process(COMMAND ${CMAKE_AR} x ${PIPPALO_MUSL_LIBC} ${chosen}
    WORKING_DIRECTORY ${musl_dir} RESULT_VARIABLE failed)
if(NOT failed)
    execute_process(COMMAND ${CMAKE_LINKER} -r -o ${musl_object} ${chosen}
        WORKING_DIRECTORY ${musl_dir} RESULT_VARIABLE failed)
endif()
if(failed)
    message(FATAL_ERROR "could not take musl's maths functions out of ${PIPPALO_MUSL_LIBC}")
endif()
list(LENGTH chosen count)
message(STATUS "Maths: musl's ${count} objects from ${PIPPALO_MUSL_LIBC}")
add_link_options(${musl_object})

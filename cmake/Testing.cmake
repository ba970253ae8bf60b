enable_testing()

# GoogleTest from Debian's sources, compiled with this build's compiler and flags, so the
# same framework serves the native and the cross build.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
if(WIN32)
    set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
endif()
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
foreach(t gtest gtest_main gmock gmock_main)
    if(TARGET ${t})
        target_compile_options(${t} PRIVATE -w)
    endif()
endforeach()

if(WIN32)
    set(RZ_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix CACHE PATH "private Wine prefix of the tests")
    # Creates the prefix once (copy of a template); every Wine-run test requires it.
    add_test(NAME wine_prefix
             COMMAND ${CMAKE_SOURCE_DIR}/scripts/wine-prefix ${RZ_WINEPREFIX})
    set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wineprefix)
    set(RZ_WINE_ENV
        "WINEPREFIX=${RZ_WINEPREFIX}"
        "WINEDEBUG=-all"
        "WINEDLLOVERRIDES=dinput8=n\;mscoree,mshtml=")
endif()

# rz_test(<name> SOURCES <files> [LIBS <targets>] [LABELS <labels>])
# One program, one ctest test: every Wine start costs time, so GoogleTest cases are not
# registered one by one. Label threaded tests "threaded" so the ThreadSanitizer build runs them.
function(rz_test name)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}" TIMEOUT 600)
    if(WIN32)
        set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wineprefix
                             ENVIRONMENT "${RZ_WINE_ENV}")
    endif()
endfunction()

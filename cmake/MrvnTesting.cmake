# Test helpers. Every test folder under tests/ calls these.
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
include(GoogleTest)

# Each binary's cases are listed when ctest runs, not after every link.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)

# The test binaries' own code is quick to compile rather than quick to run: the code under test
# is in the libraries, built as the build type says. Debug information only in the sanitizer
# build, whose reports name the lines.
if(MRVN_SANITIZE)
  set(MRVN_TEST_CODE_OPTIONS -Og -gline-tables-only)
  if(MRVN_FUZZ)
    # The fuzzer's coverage is for the code it searches, not the tests'.
    list(APPEND MRVN_TEST_CODE_OPTIONS -fno-sanitize=fuzzer-no-link)
  endif()
else()
  set(MRVN_TEST_CODE_OPTIONS -Og -g0)
endif()

# Precompiled headers: the test framework's headers (and the standard library's most used),
# parsed once for every test binary; and the same with the test kits' headers (the fake device,
# the game harness and the game's most included headers) for the binaries on the test kits.
option(MRVN_TEST_PCH "Precompiled headers for the test binaries" ON)
set(MRVN_TEST_FRAMEWORK_HEADERS
  <gtest/gtest.h> <gmock/gmock.h>
  <algorithm> <array> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem> <fstream>
  <functional> <map> <memory> <set> <sstream> <string> <vector>)
set(MRVN_TEST_KIT_HEADERS
  [["GameHarness.h"]] [["FakeRenderDevice.h"]] [["FakeModel.h"]] [["TempFolder.h"]]
  [["TestReset.h"]] [["ProbeFields.h"]]
  [["world/GameWorld.h"]] [["player/Player.h"]] [["player/GameCamera.h"]] [["floor/Scenario.h"]]
  [["entities/BaseEntity.h"]] [["story/GameStateManager.h"]] [["story/TimeLineManager.h"]]
  [["supply/WeaponDefinition.h"]] [["shared/Timer.h"]] [["shared/maths/Polygon.h"]]
  [["platform/Platform.h"]])

# The two header sets' own programs, whose precompiled headers the test binaries reuse: made with
# the test binaries' flags (tests/CMakeLists.txt calls this before its folders), and programs as
# they are (a header made for a library's position-independent code does not serve them).
function(mrvn_add_test_pch_targets)
  if(NOT MRVN_TEST_PCH)
    return()
  endif()
  set(source ${CMAKE_SOURCE_DIR}/cmake/TestPrecompiledHeaders.cpp)
  add_executable(mrvn_test_pch_framework ${source})
  target_link_libraries(mrvn_test_pch_framework PRIVATE GTest::gtest GTest::gmock)
  target_precompile_headers(mrvn_test_pch_framework PRIVATE ${MRVN_TEST_FRAMEWORK_HEADERS})
  add_executable(mrvn_test_pch_kits ${source})
  target_link_libraries(mrvn_test_pch_kits PRIVATE GTest::gtest GTest::gmock mrvn_test_support)
  target_precompile_headers(mrvn_test_pch_kits PRIVATE
    ${MRVN_TEST_FRAMEWORK_HEADERS} ${MRVN_TEST_KIT_HEADERS})
  foreach(target mrvn_test_pch_framework mrvn_test_pch_kits)
    mrvn_test_code_flags(${target})
  endforeach()
endfunction()

# What every test binary's own code and the header targets share.
function(mrvn_test_code_flags target)
  target_compile_options(${target} PRIVATE ${MRVN_TEST_CODE_OPTIONS})
  target_compile_definitions(${target} PRIVATE
    MRVN_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    MRVN_RUN_DIR="${MRVN_RUN_DIR}")
endfunction()

# mrvn_add_test(<name> SOURCES <files...> LIBS <targets...> [GL] [PROGRAM] [SERIAL]
#               [NO_LEAK_CHECK] [TIMEOUT <seconds>])
# PROGRAM marks the whole-program runs (the real program under an Xvfb of its own; label
# "program"): the sanitizer pass runs only a few of them, chosen by name in build.sh.
# NO_LEAK_CHECK turns the sanitizer build's leak report off for a binary whose fixtures leave
# entities registered on floors of their own (a known gap of those fixtures, not of the game).
# SERIAL cases run with no other test beside them.
# Builds one GoogleTest binary and registers its cases with ctest. GL tests need a display
# (the test command runs everything inside one xvfb-run); Mesa and dbus leak at exit, so leak
# detection is off for them.
function(mrvn_add_test name)
  cmake_parse_arguments(T "GL;PROGRAM;SERIAL;NO_LEAK_CHECK" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  mrvn_test_code_flags(${name})
  if(MRVN_TEST_PCH)
    if("mrvn_test_support" IN_LIST T_LIBS OR "mrvn_play_device" IN_LIST T_LIBS)
      target_precompile_headers(${name} REUSE_FROM mrvn_test_pch_kits)
    else()
      target_precompile_headers(${name} REUSE_FROM mrvn_test_pch_framework)
    endif()
  endif()
  # The game saves checkpoints and options into the documents folder: a test that does not
  # make a save folder of its own writes into one under the build tree, never a real home.
  set(home "${CMAKE_BINARY_DIR}/tests/home")
  set(env "ALSOFT_DRIVERS=null;SDL_AUDIODRIVER=dummy;MRVN_UNATTENDED=1;HOME=${home}")
  list(APPEND env "XDG_DOCUMENTS_DIR=${home}/Documents")
  set(labels logic)
  if(T_GL OR T_NO_LEAK_CHECK)
    list(APPEND env "ASAN_OPTIONS=detect_leaks=0")
  endif()
  if(T_GL)
    set(labels gl)
  endif()
  # Whole-program runs each have an Xvfb and a home of their own and go side by side.
  # One label each: the discovered tests' properties take no list.
  if(T_PROGRAM)
    set(labels program)
  endif()
  # What the sanitizer pass builds: the headless tests and the whole-program runs.
  if(NOT T_GL OR T_PROGRAM)
    set_property(GLOBAL APPEND PROPERTY MRVN_CHECKED_TESTS ${name})
  endif()
  # gtest_discover_tests flattens a list-valued ENVIRONMENT property into separate arguments, so
  # the environment is given through env(1), which runs both the discovery and every case.
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "/usr/bin/env;${env}")
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    PROPERTIES LABELS "${labels}" TIMEOUT ${T_TIMEOUT} RUN_SERIAL ${T_SERIAL}
    DISCOVERY_TIMEOUT 60)
endfunction()

# mrvn_checked_tests: the test binaries of the sanitizer pass (build.sh sanitize), made once
# every folder has added its tests.
function(mrvn_add_checked_tests_target)
  get_property(tests GLOBAL PROPERTY MRVN_CHECKED_TESTS)
  add_custom_target(mrvn_checked_tests)
  if(tests)
    add_dependencies(mrvn_checked_tests ${tests})
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL mrvn_add_checked_tests_target)

# mrvn_add_benchmark(<name> SOURCES <files...> LIBS <targets...>)
# Benchmarks are built with the tests but not run by ctest; build.sh bench runs them.
function(mrvn_add_benchmark name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

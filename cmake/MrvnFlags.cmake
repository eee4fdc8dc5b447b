# Compile flags shared by every target. No -ffast-math and no -march=native: the float
# results of the maths are meant to be exact and the same on every machine.
add_compile_options(
  -Wall -Wextra -Wno-unused-parameter
  $<$<COMPILE_LANGUAGE:CXX>:-Wno-class-memaccess>
  -fno-fast-math -fno-strict-aliasing)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # gcc's warning switches that clang does not know.
  add_compile_options(-Wno-unknown-warning-option)
endif()

# Debug information costs compile and link time; a build that no one debugs (CI's test build)
# goes without it. The sanitizer build keeps the line tables its reports need.
option(MRVN_DEBUG_INFO "Debug information in the objects (the build type's -g)" ON)
if(NOT MRVN_DEBUG_INFO)
  add_compile_options(-g0)
endif()

# The sanitizer build (clang): address and undefined-behaviour sanitizers, and with MRVN_FUZZ
# the fuzz targets beside the tests. -O1 after the debug build's -O0: the reports stay whole,
# and the tests under them run several times faster; line tables are all the reports need of
# the debug information.
if(MRVN_SANITIZE)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "MRVN_SANITIZE needs clang (-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)")
  endif()
  add_compile_options(-O1 -gline-tables-only -fsanitize=address,undefined
    -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  # The runtime as a shared library, which the engine library links too (it is linked with no
  # symbol left undefined), found where clang keeps it.
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libclang_rt.asan-x86_64.so
    OUTPUT_VARIABLE asan_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(asan_runtime_dir "${asan_runtime}" DIRECTORY)
  add_link_options(-fsanitize=address,undefined -shared-libasan
    -Wl,-rpath,${asan_runtime_dir})
endif()

# The fuzz targets: every object carries libFuzzer's coverage (what guides its search through
# the readers); only the fuzz targets link libFuzzer itself and its main. They come with the
# sanitizers.
if(MRVN_FUZZ)
  if(NOT MRVN_SANITIZE)
    message(FATAL_ERROR "MRVN_FUZZ comes with the sanitizer build (-DMRVN_SANITIZE=ON, clang)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Targets that keep the report-and-continue diagnostics of the container headers on.
function(mrvn_enable_diagnostics target)
  target_compile_definitions(${target} PRIVATE MRVN_DIAGNOSTICS=1)
endfunction()

# Collects the .cpp files under the given folders (recursively), so that adding a file to a
# module needs no edit of the build files.
function(mrvn_glob_sources out)
  set(result)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
    list(APPEND result ${found})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

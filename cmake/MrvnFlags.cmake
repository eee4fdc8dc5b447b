# Compile flags shared by every target. No -ffast-math and no -march=native: the float
# results of the maths are meant to be exact and the same on every machine.
add_compile_options(
  -Wall -Wextra -Wno-unused-parameter
  $<$<COMPILE_LANGUAGE:CXX>:-Wno-class-memaccess>
  -fno-fast-math -fno-strict-aliasing)

# gcc leaves the float-to-integer conversion check out of "undefined"; values read from files
# go through such conversions, so it is asked for on its own.
if(MRVN_SANITIZE)
  # -O1 after the debug build's -O0: the sanitizers keep their reports, and the tests under
  # them (whole-program runs above all) run several times faster.
  add_compile_options(-O1 -fsanitize=address,undefined,float-cast-overflow
    -fno-omit-frame-pointer -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

# The fuzz build: every object with libFuzzer's coverage and both sanitizers; the fuzz
# targets add libFuzzer's main when they link.
if(MRVN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "MRVN_FUZZ needs clang (-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer -Wno-unknown-warning-option)
  add_link_options(-fsanitize=address,undefined)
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

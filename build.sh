#!/usr/bin/env bash
# One entry point for players, developers and CI.
#   ./build.sh run    install what is missing, build, build the content, start the game
#   ./build.sh test   install what is missing, build, then run every test headless
#   ./build.sh build  install what is missing and build (program, engine, content, tests)
#   ./build.sh bench  build, then run the benchmarks headless
#   ./build.sh sanitize  build the tests with address/undefined sanitizers (-O1) into build-asan
#                     and run the headless tests and a few whole-program runs there
#   ./build.sh fuzz [seconds|ci] [target...]  build the content and the fuzz targets (clang,
#                     into build-fuzz), then run each target for that long (default 10 s) on its
#                     corpus; "ci" runs a fixed number of inputs from a fixed seed instead
#   ./build.sh stage <install|build|tests|sanitizer-build|sanitizer-tests|fuzz>
#                     one stage of CI (.ci/run times each)
set -euo pipefail
cd "$(dirname "$0")"

PKGS=(cmake g++ ninja-build pkg-config
      libsdl2-dev libglew-dev libglu1-mesa-dev libgl-dev libegl-dev libgl1-mesa-dri
      libopenal-dev libalut-dev libogg-dev libvorbis-dev
      libgtest-dev libgmock-dev libbenchmark-dev libglm-dev
      libfreetype-dev fonts-dejavu-core libpng-dev
      xvfb xauth mesa-utils clang-format ccache)

install_packages() {
  if dpkg -s "${PKGS[@]}" >/dev/null 2>&1; then return; fi
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  echo "build.sh: installing missing Debian packages"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${PKGS[@]}" >/dev/null
}

# The fuzz build's compiler and libFuzzer runtime, and the symbolizer for its reports.
FUZZ_PKGS=(clang libclang-rt-dev llvm)

install_fuzz_packages() {
  if dpkg -s "${FUZZ_PKGS[@]}" >/dev/null 2>&1; then return; fi
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  echo "build.sh: installing the fuzzing tools"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${FUZZ_PKGS[@]}" >/dev/null
}

JOBS=$(nproc 2>/dev/null || echo 2)

configure_and_build() { # <build dir> [cmake args...]
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j"$JOBS"
}

# The tree's own formatting (.clang-format): every tracked C++ file must match it. Names the
# files that do not and fails; outside a git checkout there is nothing to list, so it passes.
check_format() {
  command -v git >/dev/null && git rev-parse --is-inside-work-tree >/dev/null 2>&1 || return 0
  local bad
  bad=$(git ls-files -z '*.cpp' '*.h' | xargs -0 -n 50 -P "$JOBS" sh -c \
    'for f; do [ -f "$f" ] && { clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || echo "$f"; }; done' sh)
  if [ -n "$bad" ]; then
    echo "build.sh: these files differ from .clang-format (run clang-format -i on them):" >&2
    echo "$bad" | sort >&2
    return 1
  fi
}

# Headless runs: no sound card (OpenAL's null driver), one virtual screen for every GL test. The
# screen never resets: an X server resets when its last client leaves and refuses the clients
# that come meanwhile, and a program refused falls back to drawing off screen.
headless_env() {
  export ALSOFT_DRIVERS=null
  export MRVN_UNATTENDED=1         # message boxes answer by default instead of waiting
  export SDL_AUDIODRIVER=dummy
  export LIBGL_ALWAYS_SOFTWARE=1
}

run_tests() { # <build dir> [ctest args...]
  local dir=$1; shift
  headless_env
  xvfb-run -a -s "-screen 0 1600x900x24 -noreset" \
    ctest --test-dir "$dir" --output-on-failure -j"$JOBS" --timeout 600 "$@"
}

# The sanitizer pass: its build holds only the test binaries it runs (no benchmarks, no
# viewer, no content builder: the normal build's builder makes its content), optimised a
# little so that the whole-program runs stay affordable.
sanitizer_build() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j"$JOBS" --target mrvn_content
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMRVN_SANITIZE=ON \
    -DMRVN_CONTENT_BUILDER="$PWD/build/tools/mrvn_content" >/dev/null
  cmake --build build-asan -j"$JOBS" --target mrvn_checked_tests
}

# The whole-program runs the sanitizer pass keeps: the game program's start and end, the whole
# intro into play, and one scripted play; the other runs are in the normal pass only.
SANITIZED_RUNS='^(ProgramSmoke\.|IntroRun\.|PlayRun\.ThePlayRouteChairIsPickedUpThrownAndPickedUpAgainWithThePad$)'

sanitizer_tests() {
  run_tests build-asan -L logic
  run_tests build-asan -L program -R "$SANITIZED_RUNS"
}

fuzz_pass() { # [seconds|ci] [target...]
  install_fuzz_packages
  # The normal build's content seeds the corpora.
  configure_and_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMRVN_FUZZ=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
  cmake --build build-fuzz -j"$JOBS" --target mrvn_fuzzers
  tests/fuzz/run_fuzzers.sh build-fuzz build/bin "${1:-10}" "${@:2}"
}

cmd=${1:-run}
case "$cmd" in
  run)
    install_packages
    configure_and_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cd build/bin && exec ./MRVN "${@:2}"
    ;;
  build)
    install_packages
    configure_and_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
    ;;
  test)
    install_packages
    check_format
    tools/check_vocabulary.sh
    tools/check_layers.sh
    configure_and_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
    run_tests build
    ;;
  sanitize)
    install_packages
    sanitizer_build
    sanitizer_tests
    ;;
  fuzz)
    install_packages
    fuzz_pass "${@:2}"
    ;;
  stage)
    case "${2:-}" in
      install) install_packages; install_fuzz_packages ;;
      build) check_format; tools/check_vocabulary.sh; configure_and_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo ;;
      tests) run_tests build ;;
      sanitizer-build) sanitizer_build ;;
      sanitizer-tests) sanitizer_tests ;;
      fuzz) fuzz_pass ci ;;
      *) echo "usage: $0 stage install|build|tests|sanitizer-build|sanitizer-tests|fuzz" >&2; exit 2 ;;
    esac
    ;;
  bench)
    install_packages
    configure_and_build build -DCMAKE_BUILD_TYPE=Release
    headless_env
    for b in build/bench/*; do
      [ -x "$b" ] || continue
      echo "== $(basename "$b")"
      xvfb-run -a -s "-screen 0 1600x900x24 -noreset" "$b"
    done
    ;;
  *)
    echo "usage: $0 run|test|build|bench|sanitize|fuzz|stage" >&2
    exit 2
    ;;
esac

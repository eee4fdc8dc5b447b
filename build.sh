#!/usr/bin/env bash
# One entry point for players, developers and CI.
#   ./build.sh run    install what is missing, build, build the content, start the game
#   ./build.sh test   install what is missing, build, then run every test headless
#   ./build.sh build  install what is missing and build (program, engine, content, tests)
#   ./build.sh bench  build, then run the benchmarks headless
#   ./build.sh sanitize  build the tests and the fuzz targets with clang and the address and
#                     undefined-behaviour sanitizers into build-asan, and run the headless tests
#                     (the headless play scripts among them) and a few whole-program runs there
#   ./build.sh fuzz [seconds|ci] [target...]  build the content and the sanitizer build's fuzz
#                     targets, then run each target for that long (default 10 s) on its corpus;
#                     "ci" runs a fixed number of inputs from a fixed seed instead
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

# The sanitizer build's compiler, its sanitizer and libFuzzer runtimes, and the symbolizer for
# its reports.
SANITIZER_PKGS=(clang libclang-rt-dev llvm)

install_sanitizer_packages() {
  if dpkg -s "${SANITIZER_PKGS[@]}" >/dev/null 2>&1; then return; fi
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  echo "build.sh: installing the sanitizer build's tools"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${SANITIZER_PKGS[@]}" >/dev/null
}

JOBS=$(nproc 2>/dev/null || echo 2)

configure_and_build() { # <build dir> [cmake args...]
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j"$JOBS"
}

# The normal build: optimised, without debug information (nothing here debugs it; configure
# build/ with -DMRVN_DEBUG_INFO=ON to have it).
NORMAL_BUILD=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DMRVN_DEBUG_INFO=OFF)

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

# The sanitizer build (clang, build-asan): the tests of the sanitizer pass and the fuzz targets,
# with the address and undefined-behaviour sanitizers and the fuzz targets' coverage in every
# object. No benchmarks, no viewer, no content builder: the normal build's builder makes its
# content. Debug build (assertions on), optimised a little so that the runs stay affordable.
sanitizer_build() { # [target...]; default: the sanitizer pass's tests and the fuzz targets
  install_sanitizer_packages
  cmake -S . -B build -G Ninja "${NORMAL_BUILD[@]}" >/dev/null
  cmake --build build -j"$JOBS" --target mrvn_content
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMRVN_SANITIZE=ON -DMRVN_FUZZ=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DMRVN_CONTENT_BUILDER="$PWD/build/tools/mrvn_content" >/dev/null
  local targets=("$@")
  [ ${#targets[@]} -gt 0 ] || targets=(mrvn_checked_tests mrvn_fuzzers)
  cmake --build build-asan -j"$JOBS" --target "${targets[@]}"
}

# The whole-program runs the sanitizer pass keeps: the game program's start and end, and the
# whole intro into play (the real device's paths); the scripted plays run headless there.
SANITIZED_RUNS='^(ProgramSmoke\.|IntroRun\.)'

sanitizer_tests() {
  run_tests build-asan -L logic
  run_tests build-asan -L program -R "$SANITIZED_RUNS"
}

fuzz_pass() { # [seconds|ci] [target...]
  # The normal build's content seeds the corpora.
  configure_and_build build "${NORMAL_BUILD[@]}"
  sanitizer_build mrvn_fuzzers
  tests/fuzz/run_fuzzers.sh build-asan build/bin "${1:-10}" "${@:2}"
}

cmd=${1:-run}
case "$cmd" in
  run)
    install_packages
    configure_and_build build "${NORMAL_BUILD[@]}"
    cd build/bin && exec ./MRVN "${@:2}"
    ;;
  build)
    install_packages
    configure_and_build build "${NORMAL_BUILD[@]}"
    ;;
  test)
    install_packages
    check_format
    tools/check_vocabulary.sh
    tools/check_layers.sh
    configure_and_build build "${NORMAL_BUILD[@]}"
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
      install) install_packages; install_sanitizer_packages ;;
      build) check_format; tools/check_vocabulary.sh; configure_and_build build "${NORMAL_BUILD[@]}" ;;
      tests) run_tests build ;;
      sanitizer-build) sanitizer_build ;;
      sanitizer-tests) sanitizer_tests ;;
      fuzz) tests/fuzz/run_fuzzers.sh build-asan build/bin ci ;;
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

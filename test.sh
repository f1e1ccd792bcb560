#!/usr/bin/env bash
# Builds and runs every test: a Release build, then a Debug build with
# AddressSanitizer and UndefinedBehaviorSanitizer, then (with clang) a short
# run of each fuzz target over its seeds, on inputs of at most 4 KiB so that
# a busy machine does not run out of time on a few huge ones.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh

# The build's output is shown only when it fails.
build_quietly() {
  mkdir -p build
  if ! scripts/build.sh "$1" > "build/$1.log" 2>&1; then
    cat "build/$1.log"
    echo "build of $1 failed"
    exit 1
  fi
}

status=0
scripts/check-includes.sh || status=1
for config in release asan; do
  echo "== $config"
  build_quietly "$config"
  (cd "build/$config" && ctest --output-on-failure -j "$(nproc)") || status=1
done

if command -v clang++ >/dev/null; then
  echo "== fuzz"
  build_quietly fuzz
  for target in build/fuzz/bin/fuzz_*; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    corpus=$(mktemp -d)
    [ -d "fuzz/seeds/${name#fuzz_}" ] && cp -r "fuzz/seeds/${name#fuzz_}/." "$corpus"
    if "$target" -runs=20000 -seed=1 -max_len=4096 "$corpus" >"build/fuzz/$name.log" 2>&1; then
      echo "$name: 20000 runs, no fault"
    else
      echo "$name: FAILED (build/fuzz/$name.log)"; tail -n 30 "build/fuzz/$name.log"; status=1
    fi
    rm -rf "$corpus"
  done
fi
exit $status

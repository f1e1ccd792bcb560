#!/usr/bin/env bash
# scripts/build.sh CONFIG: configures (on first use) and builds one
# configuration under build/CONFIG. CONFIG is release, asan or fuzz.
set -euo pipefail
cd "$(dirname "$0")/.."

config=${1:-release}
werror=${VEK_WERROR:-OFF}
case "$config" in
  release) args=(-DCMAKE_BUILD_TYPE=Release) ;;
  asan)    args=(-DCMAKE_BUILD_TYPE=Debug -DVEK_SANITIZE=ON -DVEK_BENCH=OFF) ;;
  fuzz)    args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang
                 -DVEK_FUZZ=ON -DVEK_BENCH=OFF) ;;
  *) echo "unknown configuration: $config" >&2; exit 2 ;;
esac

dir=build/$config
if [ ! -f "$dir/build.ninja" ] || [ "$(cat "$dir/.werror" 2>/dev/null)" != "$werror" ]; then
  cmake -S . -B "$dir" -G Ninja -DVEK_WERROR="$werror" "${args[@]}" >/dev/null
  echo "$werror" > "$dir/.werror"
fi
cmake --build "$dir" -j "$(nproc)"

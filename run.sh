#!/usr/bin/env bash
# Builds the browser and shows a page: ./run.sh [PATH-OR-URL] [vekhost options]
# Without a page it shows the bundled example.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh release >/dev/null
exec build/release/bin/vekhost "$@"

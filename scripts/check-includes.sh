#!/usr/bin/env bash
# Checks which folders each layer includes from:
#   platform/          only the platform
#   host/              only the platform and the host contract (core/host/)
#   core/              only core/ and the platform, but for the plug-in object
#                      (core/BrowserPlugIn.*), which puts everything together
#   document/ view/ net/ image/   never browser/
# Prints every include that breaks a rule and exits 1 when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
# check FOLDER ALLOWED-PATTERN [FILES-LEFT-OUT-PATTERN]
check() {
  local folder=$1 allowed=$2 skip=${3:-^$}
  [ -d "$folder" ] || return 0
  local hits
  hits=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$folder" --include='*.h' --include='*.cpp' |
         grep -vE "$skip" | grep -vE "#[[:space:]]*include[[:space:]]*\"($allowed)" || true)
  if [ -n "$hits" ]; then
    echo "includes outside what $folder may use:"
    echo "$hits"
    status=1
  fi
}

check platform 'zelcore/|vekstdui/|osimage/'
check host 'zelcore/|vekstdui/|osimage/|core/host/|host/'
check core 'zelcore/|vekstdui/|core/' '^core/BrowserPlugIn\.(h|cpp):'
for folder in document view net image; do
  check "$folder" 'zelcore/|vekstdui/|osimage/|core/|document/|view/|net/|image/'
done
[ $status -eq 0 ] && echo "includes: every layer keeps to its own"
exit $status

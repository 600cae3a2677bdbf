#!/bin/sh
# Installs the Debian packages listed in tools/packages.txt (or in the list
# files named as arguments) that are missing.
# As root it runs apt-get; otherwise it prints the one command to run.
set -e
here=$(cd "$(dirname "$0")" && pwd)
missing=""
lists=${*:-"$here/packages.txt"}
for p in $(cat $lists | grep -v '^#'); do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  echo "Installing:$missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends $missing
else
  echo "These packages are missing:$missing"
  echo "Install them with:"
  echo "  sudo apt-get install -y$missing"
  exit 1
fi

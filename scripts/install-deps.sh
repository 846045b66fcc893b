#!/usr/bin/env bash
# Installs every Debian package the project builds, tests and runs with.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  # the test builds' linker (scripts/test.sh): it links their large sanitized programs several times faster
  lld
  # clang with its sanitizers' run time and the symbolizer of their reports: the ThreadSanitizer build's
  # compiler (scripts/test.sh) and the fuzz targets' (ORVAK_FUZZ)
  clang libclang-rt-dev llvm
  libgtest-dev libgmock-dev libbenchmark-dev
  libxerces-c-dev libtinyxml-dev
  antlr3 libantlr3c-dev openjdk-17-jre-headless
  libpng-dev zlib1g-dev
  libcairo2-dev libpango1.0-dev libfontconfig-dev fonts-dejavu-core
  libgtk-3-dev libepoxy-dev libgl-dev libegl-dev libgl1-mesa-dri libegl-mesa0 libglu1-mesa-dev
  # GTK's dialogs draw their symbolic icons through it (only recommended by GTK, so not pulled in here);
  # without it GTK warns on stderr
  librsvg2-common
  libsndfile1-dev
  # pdftotext: the tests read the text of the user manual
  poppler-utils
  # xdg-open: the editor opens the user manual, the legal notices' folder and the maker's pages with it
  xdg-utils
  xvfb xauth x11-utils
  locales
)

# One query for every package, matched in the shell: a run whose packages are all there starts no
# process per package.
declare -A installed=()
while read -r p; do
  [ -n "$p" ] && installed[$p]=1
done < <(dpkg-query -W -f='${Status} ${Package}\n' "${packages[@]}" 2>/dev/null | awk '/^install ok installed / { print $4 }' || true)
missing=()
for p in "${packages[@]}"; do
  if [ -z "${installed[$p]:-}" ]; then
    missing+=("$p")
  fi
done

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Saved numbers must not follow the user's locale; the tests prove it under a decimal-comma one.
if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf8'; then
  "${sudo_cmd[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi

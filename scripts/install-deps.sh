#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Tarvane need, when missing.
set -euo pipefail
packages=(g++ cmake ninja-build python3 qt6-base-dev qt6-base-dev-tools libgl-dev libgtest-dev libgmock-dev
          libbenchmark-dev fonts-dejavu-core python3-srt
          # hashing what the marker passes read, at every redraw of a long session
          libxxhash-dev
          # GPX recordings, read whole at the speed of the other readers
          libpugixml-dev
          # the face of the windows and of the printed reports: Arial's metrics where Arial is not installed
          fonts-liberation2
          # measuring the printed texts from the face's files (fontconfig finds them, FreeType reads them)
          libfreetype-dev libfontconfig-dev
          # Qt's own dialogs in French (the file dialogs' buttons and columns)
          qt6-translations-l10n
          # reading the text places and pages of written reports back in the tests
          poppler-utils
          # a real print queue for the printing test: a private cupsd with the CUPS-PDF printer
          cups printer-driver-cups-pdf
          # the fuzz targets of the file readers (libFuzzer)
          clang libclang-rt-14-dev
          # the install tree and the Debian package, checked with the desktop's own tools
          dpkg-dev desktop-file-utils shared-mime-info xdg-utils libfile-mimeinfo-perl libglib2.0-bin)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installation de : ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"

#!/usr/bin/env bash
# Installs the Debian 12 packages needed to build, run and test Morvane (run as root).
# Packages already present are left alone; nothing is downloaded outside apt.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libjpeg62-turbo-dev
  # Scanners and cameras (SANE); scanimage and the "test" device check the acquisition.
  libsane-dev sane-utils
  # Worksheet files of the export.
  libxlsxwriter-dev
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-svg-dev
  libgl1-mesa-dri libgl1-mesa-dev libegl1-mesa-dev mesa-utils
  xvfb xauth fonts-liberation fonts-dejavu-core
  # Run by tests: xdotool finds the program's windows on the X display and drives
  # them; xclip and Tk read back the clipboard the program filled; xprop and xwininfo
  # tell the program's menus among its windows.
  xdotool xclip python3-tk x11-utils
  libxml2-utils glslang-tools ghostscript
  # Run by the movement-log and printing tests: pdftotext, pdfinfo and pdftoppm read back
  # printed PDFs; rsvg-convert renders the SVG pictures.
  poppler-utils librsvg2-bin
  # Run by the text analysis tests: reads back the rich-text files the program writes.
  unrtf
  # Run by the update-check tests: a local TLS server with a test authority.
  openssl
  # Run by tests: /usr/bin/python3 with its standard library (xml.etree, configparser); a private
  # message bus and its command-line client for the automation service.
  python3 dbus-daemon dbus-bin libglib2.0-bin
  # Run by the tablet test: a pair of pseudo-terminals plays a serial tablet.
  socat
  # Run by the export tests to read the worksheet files back.
  python3-openpyxl
  # Run by the image file tests to check the files the writers make.
  pngcheck imagemagick netpbm libjpeg-turbo-progs
  # Run by the 3D PDF and movie tests: qpdf checks the PDF, ffprobe and ffmpeg read the AVI.
  qpdf ffmpeg
  # The number-format tests read values in a region that writes a decimal comma.
  locales
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# A region with a decimal comma for those tests, made once.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi

#!/usr/bin/env bash
# Installs the Debian 12 packages the program needs to build, run and test.
# Only missing packages are installed; sudo is used when not root.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config python3
  qt6-base-dev libqt6opengl6-dev qt6-charts-dev qt6-svg-dev
  libsqlcipher-dev sqlcipher
  libzip-dev libpugixml-dev libxlsxwriter-dev libssl-dev
  libgtest-dev libbenchmark-dev
  libfiu-dev  # libfiu and its POSIX preload, with which a test fails each call of the system in turn
  fonts-dejavu-core
  xdg-utils  # xdg-open, with which the program opens the documents it writes
  locales  # the sources of it_IT and de_DE, which the tests generate into the build folder
)
# The document tools, installed without recommended packages: LibreOffice
# headless evaluates the close-control workbooks (through its UNO API) and
# opens the documents and workbooks the program writes in the tests; poppler
# reads the PDFs it converts them to; Liberation gives windows and print
# metric-compatible fonts.
DOCUMENT_PACKAGES=(
  libreoffice-calc-nogui libreoffice-writer-nogui libreoffice-dev
  poppler-utils fonts-liberation
)

missing_of() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}
mapfile -t missing < <(missing_of "${PACKAGES[@]}")
mapfile -t missing_documents < <(missing_of "${DOCUMENT_PACKAGES[@]}")
[ ${#missing[@]} -eq 0 ] && [ ${#missing_documents[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Updating the package lists"
$SUDO apt-get update -qq
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
if [ ${#missing_documents[@]} -gt 0 ]; then
  echo "Installing without recommended packages: ${missing_documents[*]}"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing_documents[@]}"
fi

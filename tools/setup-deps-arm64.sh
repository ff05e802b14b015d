#!/usr/bin/env bash
# Installs what the arm64 cross build and its emulated tests need, on top of the
# host's packages: Debian's aarch64 cross compiler, the arm64 builds of the
# game's libraries through multiarch, and qemu's user-mode emulator. Only
# `make build-arm64` and `make test-arm64` call it, so `make test` stays light.
set -euo pipefail

bash "$(dirname "$0")/setup-deps.sh"

packages=(
  g++-aarch64-linux-gnu qemu-user-static
  libsdl2-dev:arm64 libsdl2-image-dev:arm64 libsdl2-ttf-dev:arm64 libsdl2-mixer-dev:arm64
  libbox2d-dev:arm64 libsqlite3-dev:arm64
  libgtest-dev:arm64 libgmock-dev:arm64
  # SDL_mixer's fluidsynth wants a JACK: name the one the host has (jack1), or
  # apt cannot choose between it and jackd2 for arm64 and gives up.
  libjack-dev:arm64
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  echo "setup-deps-arm64: adding the arm64 architecture to dpkg"
  "${sudo_cmd[@]}" dpkg --add-architecture arm64
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "setup-deps-arm64: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt_opts=(-o DPkg::Lock::Timeout=600)
"${sudo_cmd[@]}" apt-get "${apt_opts[@]}" update -qq
# Multiarch wants the host's copy of a shared package at the arm64 copy's
# version, so this may also bring a few host packages to their latest update.
"${sudo_cmd[@]}" apt-get "${apt_opts[@]}" install -y -qq --no-install-recommends "${missing[@]}"

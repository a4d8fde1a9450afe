# Sourced by the commands under tools/: installs what the build needs on Debian with apt-get
# (through sudo when not root), waiting while another process holds the package manager's lock.
# The caller defines say().

# apt-get as root, waiting while another process holds the package manager's lock.
apt_get() {
  local runner=() output waited=0
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { say "need root or sudo to install packages" >&2; return 1; }
    runner=(sudo)
  fi
  while :; do
    if output=$("${runner[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -q -y \
        -o DPkg::Lock::Timeout=60 "$@" 2>&1 </dev/null); then
      return 0
    fi
    if grep -qE 'Could not get lock|Unable to acquire the dpkg frontend lock|Unable to lock' <<<"$output" \
        && [ "$waited" -lt 3600 ]; then
      [ "$waited" -eq 0 ] && say "waiting for another package manager to release its lock"
      sleep 10
      waited=$((waited + 10))
      continue
    fi
    printf '%s\n' "$output" >&2
    return 1
  done
}

# The compiler, CMake, Ninja and GoogleTest build and run the tests; libpng reads and
# writes the engine stand-in's textures; FreeType, HarfBuzz and the
# four font packages give the engine stand-in its fonts; librsvg, SDL2 and Xvfb are optional for
# the build (vector icons, the runner's window and its test), installed so that both paths run;
# Google Benchmark, Cairo (with pixman), RapidJSON and nlohmann/json only build the benchmarks under
# bench/, which time the code beside them. The plugin's shipped fonts are copies of files of the
# next twelve font packages, which the tests compare them with; Python runs the menu sound script
# and its test; rsvg-convert (librsvg2-bin) renders every shipped glyph and icon and their sheet,
# and gettext's msgfmt and msgmerge check and update the translation catalogs.
install_packages() {
  local packages=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libpng-dev
                  libfreetype-dev libharfbuzz-dev fonts-roboto-unhinted fonts-noto-ui-core fonts-noto-core
                  fonts-droid-fallback librsvg2-dev libsdl2-dev xvfb xauth libbenchmark-dev
                  libcairo2-dev rapidjson-dev nlohmann-json3-dev
                  fonts-3270 fonts-b612 fonts-bebas-neue fonts-sixtyfour fonts-comic-neue fonts-inter
                  fonts-jetbrains-mono fonts-league-spartan fonts-le-murmure fonts-quicksand
                  fonts-roboto-slab fonts-vollkorn python3 librsvg2-bin gettext)
  local missing=() p
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  say "installing ${missing[*]}"
  apt_get update && apt_get install --no-install-recommends "${missing[@]}"
}

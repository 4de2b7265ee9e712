#!/usr/bin/env bash
# Builds the libraries that must be the same code in every build from Debian's source packages, once,
# into a prefix keyed by their versions and this script: `native` (SDL2_image with the stb decoder and
# SDL2_ttf without HarfBuzz, so a native picture is the browser's byte for byte) or `wasm` (everything the
# browser build links: SDL2 and its companions, FreeType, Chipmunk, pugixml, SQLite, nlohmann-json).
# Prints nothing when the prefix is already built; the prefix is always at $LIBS_ROOT/TARGET.
set -euo pipefail

target=${1:?usage: build-libs.sh native|wasm}
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
root=${LIBS_ROOT:-$top/build-libs}
jobs=${JOBS:-$(nproc)}
mkdir -p "$root"
root=$(cd "$root" && pwd)

case "$target" in
  native) sources=(libsdl2-image libsdl2-ttf) ;;
  wasm) sources=(libsdl2 libsdl2-image libsdl2-mixer libsdl2-ttf freetype chipmunk pugixml sqlite3) ;;
  *) echo "build-libs.sh: unknown target '$target' (native or wasm)" >&2; exit 2 ;;
esac

# A private apt configuration with the archive's deb-src entries: the system's sources stay as they are.
apt_dir="$root/apt"
apt_opts=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "APT::Sandbox::User=root")
if [ ! -f "$apt_dir/lists/.complete" ]; then
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  suites=$(. /etc/os-release && echo "$VERSION_CODENAME")
  cat >"$apt_dir/sources.list.d/src.sources" <<SRC
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $suites ${suites}-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: ${suites}-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  echo "build-libs: reading Debian's source package lists (once)"
  apt-get "${apt_opts[@]}" -qq update
  touch "$apt_dir/lists/.complete"
fi

# The newest version of each source package the archive has.
declare -A version
for s in "${sources[@]}"; do
  v=$(apt-cache "${apt_opts[@]}" showsrc "$s" 2>/dev/null | awk '/^Version:/ {print $2}' | sort -V | tail -n 1)
  [ -n "$v" ] || { echo "build-libs: the source package $s is not in Debian's lists" >&2; exit 1; }
  version[$s]=$v
done

compiler=$( [ "$target" = wasm ] && emcc --version | head -n 1 || c++ --version | head -n 1)
key=$( { for s in "${sources[@]}"; do echo "$s ${version[$s]}"; done; echo "$compiler"; cat "$0"; } \
  | sha256sum | cut -c1-16)
prefix="$root/$target-$key"
if [ -f "$prefix/.built" ]; then
  ln -sfn "$(basename "$prefix")" "$root/$target"
  exit 0
fi

# Sources: downloaded once, unpacked with Debian's patches.
src_dir="$root/src"
mkdir -p "$src_dir"
declare -A tree
for s in "${sources[@]}"; do
  v=${version[$s]}
  upstream=${v#*:}
  upstream=${upstream%-*}
  t="$src_dir/$s-$upstream"
  if [ ! -d "$t" ]; then
    echo "build-libs: fetching the source of $s $v"
    (cd "$src_dir" && apt-get "${apt_opts[@]}" -qq source --download-only "$s=$v" >/dev/null)
    dsc=$(ls "$src_dir"/"${s}"_"${v#*:}".dsc)
    rm -rf "$t.tmp"
    dpkg-source --no-check -q -x "$dsc" "$t.tmp" >/dev/null
    mv "$t.tmp" "$t"
  fi
  tree[$s]=$t
done

rm -rf "$prefix" "$prefix.work"
mkdir -p "$prefix/include" "$prefix/lib" "$prefix.work"
work="$prefix.work"
log="$work/build.log"
echo "build-libs: building the $target libraries into $prefix (log: $log)"

# cmake_lib NAME SOURCE-TREE ARGS...: configure, build and install one library into the prefix.
cmake_lib() {
  local name=$1 tree=$2
  shift 2
  echo "build-libs:   $name"
  local b="$work/$name"
  if [ "$target" = wasm ]; then
    emcmake cmake -S "$tree" -B "$b" -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
      -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_C_FLAGS="-O2 -ffp-contract=off" -DCMAKE_CXX_FLAGS="-O2 -ffp-contract=off" "$@" >>"$log" 2>&1
    emmake cmake --build "$b" -j "$jobs" >>"$log" 2>&1
  else
    cmake -S "$tree" -B "$b" -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
      -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=ON -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_C_FLAGS="-O2 -ffp-contract=off" "$@" >>"$log" 2>&1
    cmake --build "$b" -j "$jobs" >>"$log" 2>&1
  fi
  cmake --install "$b" >>"$log" 2>&1
}

fail() { echo "build-libs: building $1 failed; the last lines of $log:" >&2; tail -n 30 "$log" >&2; exit 1; }

# The same decoder and text options in both targets: stb_image for PNG and JPEG, no HarfBuzz.
image_opts=(-DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF)
ttf_opts=(-DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF)

if [ "$target" = wasm ]; then
  export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
  cmake_lib SDL2 "${tree[libsdl2]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF \
    -DSDL_THREADS=OFF || fail SDL2
  cmake_lib freetype "${tree[freetype]}" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON || fail freetype
  cmake_lib SDL2_image "${tree[libsdl2-image]}" "${image_opts[@]}" || fail SDL2_image
  cmake_lib SDL2_ttf "${tree[libsdl2-ttf]}" "${ttf_opts[@]}" || fail SDL2_ttf
  cmake_lib SDL2_mixer "${tree[libsdl2-mixer]}" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_VORBIS=STB \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF || fail SDL2_mixer
  cmake_lib chipmunk "${tree[chipmunk]}" -DBUILD_DEMOS=OFF -DBUILD_SHARED=OFF -DBUILD_STATIC=ON \
    -DINSTALL_STATIC=ON -DCMAKE_BUILD_TYPE=None -DCMAKE_C_FLAGS="-O2 -ffp-contract=off -DNDEBUG" || fail chipmunk
  cmake_lib pugixml "${tree[pugixml]}" -DPUGIXML_BUILD_TESTS=OFF || fail pugixml
  # SQLite: the amalgamation is made on the host from Debian's full tree, then compiled for wasm.
  echo "build-libs:   sqlite3"
  ( mkdir -p "$work/sqlite3" && cd "$work/sqlite3" && "${tree[sqlite3]}/configure" --disable-tcl >>"$log" 2>&1 \
    && make sqlite3.c >>"$log" 2>&1 \
    && emcc -O2 -ffp-contract=off -c sqlite3.c -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 >>"$log" 2>&1 \
    && emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o && cp sqlite3.h sqlite3ext.h "$prefix/include/" ) || fail sqlite3
  # nlohmann-json is headers only: the system's serve as they are.
  cp -r /usr/include/nlohmann "$prefix/include/"
else
  cmake_lib SDL2_image "${tree[libsdl2-image]}" "${image_opts[@]}" || fail SDL2_image
  cmake_lib SDL2_ttf "${tree[libsdl2-ttf]}" "${ttf_opts[@]}" || fail SDL2_ttf
fi

{ for s in "${sources[@]}"; do echo "$s ${version[$s]}"; done; echo "$compiler"; } >"$prefix/VERSIONS"
rm -rf "$work"
touch "$prefix/.built"
ln -sfn "$(basename "$prefix")" "$root/$target"
# Older prefixes of this target are no longer used.
for old in "$root/$target"-*; do
  [ "$old" = "$prefix" ] || rm -rf "$old"
done
echo "build-libs: the $target libraries are in $root/$target"

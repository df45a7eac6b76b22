#!/usr/bin/env bash
# Two builds of one commit give the same Debian package byte for byte: the
# build folder's package against one from a copy of the sources in another
# folder (with fresh file dates, as a new clone has), its build folder where
# the first lies from its sources (moc names headers by that relative path),
# configured with the same compiler and flags and built for the game alone.
# Usage: reproducible-check.sh BUILD-FOLDER SOURCE-FOLDER
set -euo pipefail
build=$(cd "$1" && pwd) source=$2
fail() { echo "reproducible: $*" >&2; exit 1; }
skip() { echo "$*"; echo "[  SKIPPED ] Desktop.Reproducible (0 ms)"; exit 0; }

git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1 || skip "the sources are not a git checkout"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The files git tracks or would, as the work tree has them, deep enough in
# the work folder for the build folder's relative place.
relative=$(realpath --relative-to="$source" "$build")
clone=$work
for part in ${relative//\// }; do [[ $part != .. ]] || clone+=/up; done
clone+=/clone
other_build=$(realpath -m "$clone/$relative")
mkdir -p "$clone"
git -C "$source" ls-files -z --cached --others --exclude-standard |
  tar -C "$source" --null -T - --ignore-failed-read -c 2>/dev/null | tar -C "$clone" -x -m

cached() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
build_type=$(cached CMAKE_BUILD_TYPE)
same_flags=(-DCMAKE_BUILD_TYPE="$build_type" -DCMAKE_CXX_COMPILER="$(cached CMAKE_CXX_COMPILER)"
  -DCMAKE_CXX_FLAGS="$(cached CMAKE_CXX_FLAGS)"
  "-DCMAKE_CXX_FLAGS_${build_type^^}=$(cached "CMAKE_CXX_FLAGS_${build_type^^}")"
  -DCMAKE_EXE_LINKER_FLAGS="$(cached CMAKE_EXE_LINKER_FLAGS)" -DBRAMBOOLY_HARDENING="$(cached BRAMBOOLY_HARDENING)")
cmake -S "$clone" -B "$other_build" -G Ninja -DBUILD_TESTING=OFF -DBRAMBOOLY_BENCH=OFF "${same_flags[@]}" \
  >"$work/configure.log" 2>&1 || { cat "$work/configure.log" >&2; fail "the copy does not configure"; }
cmake --build "$other_build" --target Brambooly desktop_files >"$work/build.log" 2>&1 ||
  { tail -n 40 "$work/build.log" >&2; fail "the copy does not build"; }

package() {  # build folder, output folder: prints the package's path
  cpack -G DEB --config "$1/CPackConfig.cmake" -B "$2" >/dev/null
  compgen -G "$2/brambooly_*.deb"
}
first=$(package "$build" "$work/first") || fail "no package from $build"
# The copy is no checkout: it is given the commit's time, which the first
# package took from git itself.
second=$(SOURCE_DATE_EPOCH=$(git -C "$source" log -1 --format=%ct) package "$other_build" "$work/second") ||
  fail "no package from the copy"
if ! cmp -s "$first" "$second"; then
  # What differs: the listing (names, modes, dates), then each file's bytes.
  diff <(dpkg-deb -c "$first") <(dpkg-deb -c "$second") >&2 || true
  dpkg-deb -R "$first" "$work/first-files"
  dpkg-deb -R "$second" "$work/second-files"
  diff -r "$work/first-files" "$work/second-files" >&2 || true
  fail "two builds of one commit give different packages"
fi
echo "reproducible: $(basename "$first") is the same from $build and from a copy built elsewhere"

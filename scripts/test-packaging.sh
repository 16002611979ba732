#!/usr/bin/env bash
# Checks the install rules and the Debian package: builds a release in build-pkg (or takes the tree
# BUILD_DIR names, as built, so that CI compiles the program once), installs it into a
# staging folder and validates the launcher entry and the metainfo there, builds the .deb, unpacks it
# into an empty folder, checks that everything is where the launcher entry expects it, and runs the
# installed headless tracer once.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

build=${BUILD_DIR:-build-pkg}
if [ -z "${BUILD_DIR:-}" ]; then
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBAHNWENDER_BUILD_WEB=OFF \
        -DBAHNWENDER_BUILD_TESTS=OFF -DBAHNWENDER_BUILD_BENCHMARKS=OFF > /dev/null
fi
cmake --build "$build" -j"$(nproc)" > /dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

passed=0
failed=0
# check DESCRIPTION COMMAND...: runs the command and counts it as passed or failed.
check() {
    local description=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
        echo "ok   $description"
    else
        failed=$((failed + 1))
        echo "FAIL $description"
    fi
}

# --- Install into a staging folder and validate the desktop files ---------------------------------
stage=$work/stage
DESTDIR=$stage cmake --install "$build" --prefix /usr > /dev/null

with_window=true
if ! grep -q '/bin/bahnwender$' "$build/install_manifest.txt"; then
    with_window=false
    echo "NOTE the window program bahnwender is not built in this tree yet: skipping the checks for it"
fi

desktop_files=("$stage"/usr/share/applications/*.desktop)
check "one launcher entry is installed" test ${#desktop_files[@]} -eq 1 -a -f "${desktop_files[0]}"
desktop=${desktop_files[0]}
app_id=$(basename "$desktop" .desktop)
check "desktop-file-validate accepts $app_id.desktop" desktop-file-validate "$desktop"
check "appstreamcli accepts $app_id.metainfo.xml" \
    appstreamcli validate --no-net "$stage/usr/share/metainfo/$app_id.metainfo.xml"
check "appstreamcli accepts the installed tree (metainfo, launcher, icon)" \
    appstreamcli validate-tree --no-net "$stage/usr"

project_version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
newest_release=$(grep -o -m1 '<release version="[^"]*"' "$stage/usr/share/metainfo/$app_id.metainfo.xml" |
    cut -d'"' -f2)
check "the metainfo's newest release is the project version $project_version" \
    test "$newest_release" = "$project_version"

# --- Build the Debian package and unpack it into an empty folder ----------------------------------
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb" > "$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; exit 1; }
debs=("$work"/deb/*.deb)
check "cpack built one .deb" test ${#debs[@]} -eq 1 -a -f "${debs[0]}"
deb=${debs[0]}
echo "     $(basename "$deb")"
root=$work/root
dpkg-deb -x "$deb" "$root"

depends=$(dpkg-deb -f "$deb" Depends)
echo "     Depends: $depends"
check "the package depends on Qt's libraries (dpkg-shlibdeps)" grep -q 'libqt6gui6' <<< "$depends"
check "the package depends on the font the layout needs" grep -q 'fonts-liberation' <<< "$depends"
check "the package depends on Qt's German translations" grep -q 'qt6-translations-l10n' <<< "$depends"

usr=$root/usr
field() { sed -n "s/^$1=//p" "$usr/share/applications/$app_id.desktop" | head -n 1; }
exec_program=$(field Exec | cut -d' ' -f1)
icon=$(field Icon)
check "the package holds the launcher entry $app_id.desktop" test -f "$usr/share/applications/$app_id.desktop"
check "the package holds the metainfo $app_id.metainfo.xml" test -f "$usr/share/metainfo/$app_id.metainfo.xml"
check "the launcher runs bahnwender" test "$exec_program" = bahnwender
check "the launcher's icon is named by the application id" test "$icon" = "$app_id"
for size in 16 32 48 64 128 256; do
    check "icon $size px is a $size x $size PNG" \
        grep -q "PNG image data, $size x $size," <<< "$(file "$usr/share/icons/hicolor/${size}x$size/apps/$icon.png")"
done
check "the scalable icon is installed" test -f "$usr/share/icons/hicolor/scalable/apps/$icon.svg"
check "the copyright file is installed" test -f "$usr/share/doc/bahnwender/copyright"

if $with_window; then
    check "the program of the launcher is installed: bin/$exec_program" test -x "$usr/bin/$exec_program"
    check "the package depends on Qt Widgets" grep -q 'libqt6widgets6' <<< "$depends"
    check "every library of bahnwender is found" \
        test -z "$(ldd "$usr/bin/bahnwender" | grep 'not found')"
fi

# --- Run the installed headless tracer once --------------------------------------------------------
check "bin/bahnwender-trace is installed" test -x "$usr/bin/bahnwender-trace"
trace_status=0
"$usr/bin/bahnwender-trace" 2013 0 100 --format csv > "$work/rays.csv" || trace_status=$?
check "the installed tracer exits with 0" test "$trace_status" -eq 0
check "the installed tracer prints the CSV header and rays" \
    test "$(head -n 1 "$work/rays.csv")" = "ray,step,x,y" -a "$(wc -l < "$work/rays.csv")" -gt 5

echo "packaging: $passed passed, $failed failed"
[ "$failed" -eq 0 ]

#!/bin/sh
# The package command as the README gives it, in a build folder of its own: on a fresh folder
# it builds the programs and their data and packages them; run again after the program was
# removed, it builds the program anew before it packages. The default build makes the program
# alone, not the tests. Last, the copy of the shipped data into the build folder.
#   sh test_package_command.sh <source folder> <scratch folder> <generator> [compiler launcher]
set -u
source=$1
scratch=$2
generator=$3
launcher=${4:-}
failures=0
checks=0

check() { # check <what> <command...>
    what=$1
    shift
    checks=$((checks + 1))
    if ! "$@"; then
        failures=$((failures + 1))
        echo "FAILED: $what" >&2
    fi
}
one() { [ $# -eq 1 ] && [ -f "$1" ]; }

rm -rf "$scratch"
mkdir -p "$scratch"
build=$scratch/build
log=$scratch/build.log

cmake -S "$source" -B "$build" -G "$generator" -DCMAKE_BUILD_TYPE=Release \
    ${launcher:+-DCMAKE_CXX_COMPILER_LAUNCHER="$launcher"} >"$log" 2>&1
check "a fresh build folder configures" [ $? -eq 0 ]
cmake --build "$build" -j 2 --target package >>"$log" 2>&1
check "the package command succeeds on a fresh build folder" [ $? -eq 0 ]
check "it built the program" [ -x "$build/ravolin" ]
check "it made one .deb" one "$build"/ravolin_*.deb
check "it made one .tar.gz" one "$build"/ravolin-*.tar.gz
check "it built no test, tool or benchmark" \
    [ -z "$(find "$build/tests" "$build/tools" "$build/bench" -type f -perm -u+x)" ]

rm -f "$build/ravolin" "$build"/ravolin_*.deb "$build"/ravolin-*.tar.gz
cmake --build "$build" -j 2 --target package >>"$log" 2>&1
check "the package command succeeds when the program is missing" [ $? -eq 0 ]
check "it built the program again" [ -x "$build/ravolin" ]
set -- "$build"/ravolin-*.tar.gz
if one "$@"; then
    top=$(basename "$1" .tar.gz)
    tar -xzf "$1" -C "$scratch"
    check "the .tar.gz has the program" [ -x "$scratch/$top/ravolin" ]
else
    check "it made the .tar.gz again" false
fi

# The data copy in the build folder, which a player may use as the program folder: a later
# copy brings the wheels and languages up to date and keeps the player's games and settings.
set -- "$build"/data/*.def
game=$1
set -- "$build"/wheels/*.txt
wheel=$1
printf 'my settings\r\n' >"$build/ravolin.ini"
printf 'my game\r\n' >"$game"
printf 'damaged\r\n' >"$wheel"
cmake -D FROM="$source/dist" -D TO="$build" -P "$source/cmake/ProgramData.cmake" >>"$log" 2>&1
check "the data copy keeps the player's settings" \
    [ "$(cat "$build/ravolin.ini")" = "$(printf 'my settings\r\n')" ]
check "the data copy keeps the player's game" [ "$(cat "$game")" = "$(printf 'my game\r\n')" ]
check "the data copy restores a shipped wheel" cmp -s "$source/dist/wheels/${wheel##*/}" "$wheel"
rm "$build/ravolin.ini"
cmake -D FROM="$source/dist" -D TO="$build" -P "$source/cmake/ProgramData.cmake" >>"$log" 2>&1
check "the data copy adds a missing settings file" cmp -s "$source/dist/ravolin.ini" \
    "$build/ravolin.ini"

if [ "$failures" -ne 0 ]; then
    echo "--- the build's output (last lines):" >&2
    tail -30 "$log" >&2
fi
rm -rf "$scratch"
echo "package command: $((checks - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]

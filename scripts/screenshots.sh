#!/usr/bin/env bash
# Draws every screen the screenshot tests reach at the window sizes players use (or the sizes
# given, as WIDTHxHEIGHT), into build/asan/screenshots/WIDTHxHEIGHT/, for a person to look at.
# Runs on the build scripts/test.sh makes.
set -euo pipefail
cd "$(dirname "$0")/.."
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1280x720 800x600 1024x768 1280x1024 1600x1200 2560x1080 3840x2160)
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
tests=build/asan/tests
for size in "${sizes[@]}"; do
    echo "== $size"
    for program in tests_kit tests_hub tests_accounts tests_shop tests_online tests_screens \
        leaderboard/tests_leaderboard; do
        BRINDLE_SCREENSHOT_SIZE=$size "$tests/$program" --gtest_brief=1 \
            --gtest_filter='*Screenshot*:-WindowSizes*' >/dev/null ||
            echo "$program failed at $size"
    done
done

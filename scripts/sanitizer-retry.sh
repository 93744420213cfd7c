#!/usr/bin/env bash
# After a failed ctest run of preset $1: prints what each failed test wrote, then runs again only
# the tests whose one fault was the leak checker's own tracer crashing ("LeakSanitizer has encountered a
# fatal error": it could not stop the driver's threads, so it checked nothing). Any other failure, and
# any such test failing again, fails the run. A leak that was found is never retried.
set -euo pipefail
preset="$1"
build="build/$preset"
temp="$build/Testing/Temporary"
[ -s "$temp/LastTestsFailed.log" ] || exit 1
cp "$temp/LastTest.log" "$temp/FirstRun.log"
retry=()
while IFS=: read -r number name; do
  output=$(awk -v head="^$number/[0-9]+ Testing: " '
    $0 ~ head { inside = 1 }
    inside { print }
    inside && /^"[^"]*" time elapsed:/ { exit }' "$temp/FirstRun.log")
  echo "---- failed: $name"
  echo "$output" | tail -n 60
  if grep -q "LeakSanitizer has encountered a fatal error" <<<"$output" &&
     ! grep -qE "ERROR: (AddressSanitizer|LeakSanitizer: detected)|runtime error:|\[  FAILED  \]" <<<"$output"; then
    retry+=("$name")
  else
    echo "---- $name failed on its own account: not retried" >&2
    exit 1
  fi
done <"$temp/LastTestsFailed.log"
echo "---- the leak checker's tracer crashed in ${#retry[@]} test(s); running them once more"
ctest --preset "$preset" --rerun-failed --output-on-failure

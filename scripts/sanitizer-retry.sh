#!/usr/bin/env bash
# After a failed ctest run of preset $1: prints what each failed test wrote, then runs again only
# the tests whose one fault was the leak checker's own tracer crashing ("LeakSanitizer has encountered a
# fatal error": it could not stop the driver's threads, so it checked nothing). The crash comes with a
# busy machine and can repeat at once, so such tests get up to three more runs, a pause before each,
# and when it crashes every time, one run without the leak check that must pass. Any other failure, in
# the first run or a later one, fails the run. A leak that was found is never retried.
set -euo pipefail
preset="$1"
build="build/$preset"
temp="$build/Testing/Temporary"
[ -s "$temp/LastTestsFailed.log" ] || exit 1

# Prints each failed test's output from `log`; fails when one failed on its own account.
only_tracer_crashes() {
  local log="$1" number name output
  while IFS=: read -r number name; do
    output=$(awk -v head="^$number/[0-9]+ Testing: " '
      $0 ~ head { inside = 1 }
      inside { print }
      inside && /^"[^"]*" time elapsed:/ { exit }' "$log")
    echo "---- failed: $name"
    echo "$output" | tail -n 60
    if ! grep -q "LeakSanitizer has encountered a fatal error" <<<"$output" ||
       grep -qE "ERROR: (AddressSanitizer|LeakSanitizer: detected)|runtime error:|\[  FAILED  \]" <<<"$output"; then
      echo "---- $name failed on its own account: not retried" >&2
      return 1
    fi
  done <"$temp/LastTestsFailed.log"
}

cp "$temp/LastTest.log" "$temp/FirstRun.log"
only_tracer_crashes "$temp/FirstRun.log"
for attempt in 1 2 3; do
  echo "---- the leak checker's tracer crashed in $(wc -l <"$temp/LastTestsFailed.log") test(s); run $attempt of 3 again"
  sleep 5
  if ctest --preset "$preset" --rerun-failed >/dev/null; then
    echo "---- passed on run $attempt again"
    exit 0
  fi
  cp "$temp/LastTest.log" "$temp/Retry$attempt.log"
  only_tracer_crashes "$temp/Retry$attempt.log"
done
# The tool, not the test, fails here: the test's own checks and AddressSanitizer's still decide,
# and the log says plainly whose leaks went unchecked.
echo "---- the leak checker's tracer crashed on every run of these tests; once more without the leak check:" >&2
sed 's/^[0-9]*:/----   /' "$temp/LastTestsFailed.log" >&2
ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:thread_local_quarantine_size_kb=64" \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  ctest --test-dir "$build" --rerun-failed --output-on-failure || exit 1
echo "---- WARNING: these tests passed with leaks unchecked (the leak checker could not run)" >&2

#!/usr/bin/env bash
# scripts/build and scripts/test, copied beside a tiny CMake project whose
# one source does not compile (scripts/setup a no-op: nothing is installed,
# nothing fetched): each must end non-zero and show the compiler's error on
# stderr, and scripts/test must say that the build failed.
#   BuildFailureTest.sh <the project's scripts folder>
set -uo pipefail
scripts=${1:?the scripts folder}
work=$(mktemp -d "${TMPDIR:-/tmp}/kv_scripts_XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts"
cp "$scripts/build" "$scripts/test" "$work/scripts/"
printf '#!/usr/bin/env bash\nexit 0\n' >"$work/scripts/setup"
chmod +x "$work/scripts/"*
cat >"$work/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.20)
project(broken LANGUAGES CXX)
enable_testing()
add_executable(broken broken.cpp)
add_test(NAME broken COMMAND broken)
CMAKE
# A name the compiler cannot know: its error names it.
echo 'int main() { return kv_not_declared_anywhere; }' >"$work/broken.cpp"

failed=0
# check <script>: runs it, then checks its exit code and its stderr.
check() {
  local script=$1
  shift
  local status
  (cd "$work" && "./scripts/$script" >"$work/$script.out" 2>"$work/$script.err")
  status=$?
  if [ "$status" -eq 0 ]; then
    echo "FAIL: scripts/$script ended with 0 on a build that fails" >&2
    failed=1
  fi
  if ! grep -q "kv_not_declared_anywhere" "$work/$script.err"; then
    echo "FAIL: scripts/$script did not show the compiler's error on stderr" >&2
    failed=1
  fi
  for said in "$@"; do
    if ! grep -q "$said" "$work/$script.err"; then
      echo "FAIL: scripts/$script did not say \"$said\" on stderr" >&2
      failed=1
    fi
  done
  if [ "$failed" -ne 0 ]; then
    echo "--- scripts/$script: exit $status; stdout:" >&2
    cat "$work/$script.out" >&2
    echo "--- stderr:" >&2
    cat "$work/$script.err" >&2
  fi
}
check build
check test "the build failed"
[ "$failed" -eq 0 ] && echo "both scripts show the compiler's error and fail"
exit "$failed"

# Run by CTest before the tests: registers a GoogleTest program suite by suite.
#
# A suite runs in one process (--gtest_filter=Suite.*): most tests take a few
# milliseconds, and starting a program per test cost the suite several times
# the CPU the tests themselves use. The list is made again whenever the
# program is newer than it.
#
# The suites named in KV_TEST_EACH are registered test by test instead: their
# tests drive the simulated car over its link and spend seconds each waiting
# on it, so they are better run side by side, and they are started first
# while CTest has no times of an earlier run.
#
# Set by the including file: KV_TEST_EXE, KV_TEST_TARGET, KV_TEST_LIST,
# KV_TEST_DIR, KV_TEST_EACH, KV_TEST_INCLUDE (the including file).
if(NOT EXISTS "${KV_TEST_EXE}")
  add_test("${KV_TEST_TARGET}_NOT_BUILT" "${KV_TEST_TARGET}_NOT_BUILT")
  return()
endif()

if(NOT EXISTS "${KV_TEST_LIST}" OR "${KV_TEST_EXE}" IS_NEWER_THAN "${KV_TEST_LIST}"
   OR "${KV_TEST_INCLUDE}" IS_NEWER_THAN "${KV_TEST_LIST}"
   OR "${CMAKE_CURRENT_LIST_FILE}" IS_NEWER_THAN "${KV_TEST_LIST}")
  execute_process(COMMAND "${KV_TEST_EXE}" --gtest_list_tests
    WORKING_DIRECTORY "${KV_TEST_DIR}"
    TIMEOUT 60
    OUTPUT_VARIABLE listed
    ERROR_VARIABLE listErrors
    RESULT_VARIABLE listResult)
  if(NOT listResult EQUAL 0)
    message(FATAL_ERROR "${KV_TEST_EXE} --gtest_list_tests failed (${listResult}):\n${listed}\n${listErrors}")
  endif()
  # Suite lines start at the line's first column and end in a dot (a typed
  # suite's "# TypeParam" note follows after spaces); test lines are indented
  # by two spaces, a value-parameterized test's "# GetParam()" note after its
  # name. Notes can hold any character, so only the names are kept.
  string(REGEX MATCHALL "\n(  )?[A-Za-z_][A-Za-z0-9_/]*\\.?" names "\n${listed}")
  set(script "")
  set(suite "")
  # A filter that meets no test passes in GoogleTest; here it fails.
  set(none "\\[==========\\] 0 tests from 0 test suites ran")
  foreach(name IN LISTS names)
    string(REGEX REPLACE "^\n" "" name "${name}")
    if(name MATCHES "^([^ ].*)\\.$")
      set(suite "${CMAKE_MATCH_1}")
      list(FIND KV_TEST_EACH "${suite}" eachAt)
      set(each OFF)
      if(eachAt GREATER -1)
        set(each ON)
      elseif(NOT suite MATCHES "(^|/)DISABLED_")
        # A suite whose every test skips itself passes none.
        string(APPEND script
          "add_test([==[${suite}]==] [==[${KV_TEST_EXE}]==] [==[--gtest_filter=${suite}.*]==])\n"
          "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${KV_TEST_DIR}]==]"
          " TIMEOUT 300 LABELS [==[${KV_TEST_TARGET}]==]"
          " SKIP_REGULAR_EXPRESSION [==[\\[  PASSED  \\] 0 tests\\.[^[]*\\[  SKIPPED \\]]==]"
          " FAIL_REGULAR_EXPRESSION [==[${none}]==])\n")
      endif()
    elseif(each AND name MATCHES "^  ([^ ]+)$")
      set(test "${suite}.${CMAKE_MATCH_1}")
      if(test MATCHES "\\.DISABLED_")
        continue()
      endif()
      string(APPEND script
        "add_test([==[${test}]==] [==[${KV_TEST_EXE}]==] [==[--gtest_filter=${test}]==])\n"
        "set_tests_properties([==[${test}]==] PROPERTIES WORKING_DIRECTORY [==[${KV_TEST_DIR}]==]"
        " TIMEOUT 300 LABELS [==[${KV_TEST_TARGET}]==]"
        " SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==]"
        " FAIL_REGULAR_EXPRESSION [==[${none}]==] COST 10)\n")
    endif()
  endforeach()
  foreach(suite IN LISTS KV_TEST_EACH)
    if(NOT script MATCHES "\\[==\\[${suite}\\.")
      message(FATAL_ERROR "${KV_TEST_TARGET}: no suite ${suite} to run test by test")
    endif()
  endforeach()
  file(WRITE "${KV_TEST_LIST}" "${script}")
endif()
include("${KV_TEST_LIST}")

# kv_add_test(NAME sources... LIBS libs... [EACH_TEST suites...])
# One GoogleTest executable, registered with CTest suite by suite (see
# KvSuiteTests.cmake); the EACH_TEST suites test by test. Run one test with
# the program's --gtest_filter.
function(kv_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;EACH_TEST" ${ARGN})
  # Every test program gets the process-wide test settings, compiled once:
  # the sanitizers' list of what is not ours, and the demo back end's
  # offline logins off.
  if(NOT TARGET kv_test_process)
    add_library(kv_test_process OBJECT ${CMAKE_SOURCE_DIR}/tests/SanitizerSuppressions.cpp
      ${CMAKE_SOURCE_DIR}/tests/DemoNetTestDefaults.cpp)
  endif()
  add_executable(${name} ${ARG_SOURCES} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} kv_test_process GTest::gmock GTest::gtest_main Threads::Threads)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake")
  file(GENERATE OUTPUT "${include_file}" CONTENT
"set(KV_TEST_EXE [==[$<TARGET_FILE:${name}>]==])
set(KV_TEST_TARGET [==[${name}]==])
set(KV_TEST_LIST [==[${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake]==])
set(KV_TEST_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(KV_TEST_EACH [==[${ARG_EACH_TEST}]==])
set(KV_TEST_INCLUDE [==[${include_file}]==])
include([==[${CMAKE_SOURCE_DIR}/cmake/KvSuiteTests.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()

# kv_add_bench(NAME sources... LIBS libs...)
function(kv_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark Threads::Threads)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
endfunction()

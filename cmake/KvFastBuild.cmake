# Build-time levers for builds made once from scratch (CI). They change how
# the tree is compiled and linked, never what it does; developers' builds keep
# the defaults (all off), where ccache already saves the repeated work.

# KV_LINKER: link with lld (or mold, gold) when the compiler takes it; the
# default linker otherwise.
if(KV_LINKER)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=${KV_LINKER}" KV_LINKER_WORKS)
  if(KV_LINKER_WORKS)
    add_link_options("-fuse-ld=${KV_LINKER}")
  else()
    message(WARNING "KV_LINKER=${KV_LINKER} is not usable here; linking with the default linker")
  endif()
endif()

# Collects the targets of a folder and of every folder below it.
function(kv_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    kv_collect_targets(${sub} sub_targets)
    list(APPEND targets ${sub_targets})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# KV_UNITY: every library and program compiles its units in batches of up
# to KV_UNITY_BATCH, each batch one unit that includes its members. Nearly all
# of a from-scratch build is the compiler's front end reading the same headers
# for each of about a thousand units; a batch reads them once. The batches are
# made at configure time by cmake/kv_unity_groups.py, so new units and folders
# join by themselves: a unit joins a batch only where nothing it names is
# defined with internal linkage (anonymous namespace, static, a macro) by the
# members before it and where they make the same using-directives; units with
# their own compile definitions or options (the fuzz targets) and units that
# several programs of one folder share are compiled on their own.
function(kv_unity_build)
  if(NOT KV_UNITY)
    return()
  endif()
  find_package(Python3 COMPONENTS Interpreter)
  if(NOT Python3_Interpreter_FOUND)
    message(WARNING "KV_UNITY needs python3 to make its batches; units are compiled one by one")
    return()
  endif()
  kv_collect_targets(${CMAKE_SOURCE_DIR} targets)
  set(units "")
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|MODULE_LIBRARY)$")
      continue()
    endif()
    set_target_properties(${t} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
    # Types of an anonymous namespace used by a batch's later members look to
    # GCC like types used in a header. And with a batch's other inlining
    # choices, GCC 12 falsely reports libstdc++'s own string copies (of
    # std::u16string(n, c) in the tests) as out of bounds.
    target_compile_options(${t} PRIVATE
      "$<$<AND:$<COMPILE_LANGUAGE:CXX>,$<CXX_COMPILER_ID:GNU>>:-Wno-subobject-linkage>"
      "$<$<AND:$<COMPILE_LANGUAGE:CXX>,$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-array-bounds;-Wno-stringop-overflow;-Wno-stringop-overread>")
    get_target_property(dir ${t} SOURCE_DIR)
    get_target_property(sources ${t} SOURCES)
    foreach(src IN LISTS sources)
      if(NOT src MATCHES "\\.(cpp|cc|cxx)$")
        continue()
      endif()
      set(own FALSE)
      foreach(prop COMPILE_DEFINITIONS COMPILE_OPTIONS COMPILE_FLAGS INCLUDE_DIRECTORIES)
        get_source_file_property(value ${src} TARGET_DIRECTORY ${t} ${prop})
        if(value)
          set(own TRUE)
        endif()
      endforeach()
      if(own)
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${dir} NORMALIZE OUTPUT_VARIABLE abs)
      string(APPEND units "${t}\t${abs}\t${dir}\n")
    endforeach()
  endforeach()
  set(in ${CMAKE_BINARY_DIR}/kv_unity_units.txt)
  set(out ${CMAKE_BINARY_DIR}/kv_unity_groups.txt)
  file(WRITE ${in} "${units}")
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/kv_unity_groups.py)
  execute_process(
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/cmake/kv_unity_groups.py ${KV_UNITY_BATCH} ${in} ${out}
    RESULT_VARIABLE failed)
  if(failed)
    message(WARNING "cmake/kv_unity_groups.py failed; units are compiled one by one")
    return()
  endif()
  file(STRINGS ${out} rows)
  foreach(row IN LISTS rows)
    string(REPLACE "\t" ";" row "${row}")
    list(GET row 0 t)
    list(GET row 1 src)
    list(GET row 2 group)
    set_source_files_properties(${src} TARGET_DIRECTORY ${t} PROPERTIES UNITY_GROUP ${group})
  endforeach()
endfunction()

# KV_PCH: every test program precompiles GoogleTest and GoogleMock, which
# were a good part of each test unit's compile time (about 1.5 s of a unity
# batch's 10 s). The header is precompiled once, by kv_test_pch, and every
# test program reuses it: loading the large file (about 110 MB with line
# tables) costs a unit about a third of what it saves. The test programs share
# the flags it is built with; GCC checks the rest (-Winvalid-pch, which CMake
# adds, says when a unit cannot use it). nlohmann JSON is not precompiled: its
# units spend their time instantiating, not parsing.
#
# KV_TEST_OPT: the optimisation of the tests' and fuzz replayers' own units
# (e.g. -O0; the libraries they test keep the build's own). Half of a
# from-scratch build is test code, whose speed nothing depends on, and GCC's
# optimiser costs about a quarter of a test batch's time.
function(kv_precompile_heavy_headers)
  kv_collect_targets(${CMAKE_SOURCE_DIR} targets)
  set(test_programs)
  foreach(t IN LISTS targets)
    get_target_property(dir ${t} SOURCE_DIR)
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${dir})
    if(NOT rel MATCHES "^(tests|fuzz)(/|$)")
      continue()
    endif()
    if(KV_TEST_OPT)
      target_compile_options(${t} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${KV_TEST_OPT}>")
    endif()
    get_target_property(libs ${t} LINK_LIBRARIES)
    if(type STREQUAL "EXECUTABLE" AND libs AND "GTest::gtest_main" IN_LIST libs)
      list(APPEND test_programs ${t})
    endif()
  endforeach()
  if(NOT KV_PCH OR NOT test_programs)
    return()
  endif()
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/kv_test_pch.cpp CONTENT "// The shared test header's own unit.\n")
  add_library(kv_test_pch OBJECT ${CMAKE_BINARY_DIR}/kv_test_pch.cpp)
  # Built as the programs' units are: position-independent for an executable.
  if(CMAKE_POSITION_INDEPENDENT_CODE)
    set_target_properties(kv_test_pch PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_compile_options(kv_test_pch PRIVATE ${CMAKE_CXX_COMPILE_OPTIONS_PIE})
  endif()
  target_link_libraries(kv_test_pch PRIVATE GTest::gmock GTest::gtest Threads::Threads)
  # The window and text libraries bring -pthread (_REENTRANT) to the programs
  # that draw; a header precompiled without it would be refused there, so
  # every user of the header and the header itself take it.
  target_compile_options(kv_test_pch PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:-pthread>")
  if(KV_TEST_OPT)
    target_compile_options(kv_test_pch PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${KV_TEST_OPT}>")
  endif()
  target_precompile_headers(kv_test_pch PRIVATE
    "$<$<COMPILE_LANGUAGE:CXX>:<gtest/gtest.h>>" "$<$<COMPILE_LANGUAGE:CXX>:<gmock/gmock.h>>")
  foreach(t IN LISTS test_programs)
    target_precompile_headers(${t} REUSE_FROM kv_test_pch)
    target_compile_options(${t} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:-pthread>")
  endforeach()
endfunction()

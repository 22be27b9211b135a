# Build-time levers for builds made once from scratch (CI). They change how
# the tree is compiled and linked, never what it does; developers' builds keep
# the defaults (both off), where ccache already saves the repeated work.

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

# KV_PCH: every target with a few C++ units precompiles the outside headers
# its units share: GoogleTest and GoogleMock for the test programs, nlohmann
# JSON for the targets of the folders below, where most units reach it (through
# the JSON models of client/cloud/); elsewhere few units do.
set(KV_PCH_JSON_FOLDERS client/cloud tools/cloud_sim tests/client/cloud tests/tools/cloud_sim)
# Parsing these headers was most of such a unit's compile time. A header is
# precompiled per target, with that target's flags, so a target's own
# definitions and options stay as they are.
function(kv_precompile_heavy_headers)
  if(NOT KV_PCH)
    return()
  endif()
  kv_collect_targets(${CMAKE_SOURCE_DIR} targets)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(NOT type STREQUAL "EXECUTABLE" AND NOT type STREQUAL "STATIC_LIBRARY")
      continue()
    endif()
    get_target_property(sources ${t} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.(cpp|cc|cxx)$")
    list(LENGTH sources units)
    if(units LESS 3)
      continue()  # the header's own compile would cost what it saves
    endif()
    get_target_property(libs ${t} LINK_LIBRARIES)
    if(NOT libs)
      set(libs)
    endif()
    set(headers)
    if("GTest::gtest_main" IN_LIST libs OR "GTest::gtest" IN_LIST libs)
      list(APPEND headers <gtest/gtest.h> <gmock/gmock.h>)
    endif()
    get_target_property(dir ${t} SOURCE_DIR)
    file(RELATIVE_PATH dir ${CMAKE_SOURCE_DIR} ${dir})
    if(dir IN_LIST KV_PCH_JSON_FOLDERS)
      list(APPEND headers <nlohmann/json.hpp>)
    endif()
    if(headers)
      list(TRANSFORM headers PREPEND "$<$<COMPILE_LANGUAGE:CXX>:")
      list(TRANSFORM headers APPEND ">")
      target_precompile_headers(${t} PRIVATE ${headers})
    endif()
  endforeach()
endfunction()

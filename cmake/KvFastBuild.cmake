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

# KV_PCH: the test programs of many units precompile GoogleTest and
# GoogleMock, which were a good part of such a unit's compile time. The
# precompiled header is large (about 110 MB with line tables) and loading it
# costs each unit about a third of what it saves, and building it takes ten
# units' worth, so smaller programs parse the headers as before. nlohmann JSON
# is not precompiled: its units spend their time instantiating, not parsing.
# A header is precompiled per target, with that target's flags, so a target's
# own definitions and options stay as they are.
function(kv_precompile_heavy_headers)
  if(NOT KV_PCH)
    return()
  endif()
  kv_collect_targets(${CMAKE_SOURCE_DIR} targets)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(NOT type STREQUAL "EXECUTABLE")
      continue()
    endif()
    get_target_property(libs ${t} LINK_LIBRARIES)
    if(NOT libs OR NOT "GTest::gtest_main" IN_LIST libs)
      continue()
    endif()
    get_target_property(sources ${t} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.(cpp|cc|cxx)$")
    list(LENGTH sources units)
    if(units GREATER_EQUAL 10)
      target_precompile_headers(${t} PRIVATE
        "$<$<COMPILE_LANGUAGE:CXX>:<gtest/gtest.h>>" "$<$<COMPILE_LANGUAGE:CXX>:<gmock/gmock.h>>")
    endif()
  endforeach()
endfunction()

# What keeps a clean build and test run short as the client grows:
# - the client's code is one shared library that the program, every test and every benchmark
#   link, so linking a test costs the same however many tests there are;
# - its sources compile in batches (unity build), so the heavy Qt, coroutine and JSON headers are
#   parsed once per batch rather than once per file;
# - lld links when installed; ccache caches compiles when installed;
# - Debug builds carry line tables only unless CORVANE_DEBUG_INFO is "full".

option(CORVANE_UNITY "Compile the library's sources in batches" ON)
set(CORVANE_UNITY_BATCH 16 CACHE STRING "Sources per batch of the unity build")
set(CORVANE_DEBUG_INFO "lines" CACHE STRING "Debug information of Debug builds: lines or full")
set_property(CACHE CORVANE_DEBUG_INFO PROPERTY STRINGS lines full)

if(CORVANE_DEBUG_INFO STREQUAL "lines")
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    set(_corvane_g "-gline-tables-only")
  else()
    set(_corvane_g "-g1")
  endif()
  string(REPLACE "-g" "${_corvane_g}" CMAKE_CXX_FLAGS_DEBUG "${CMAKE_CXX_FLAGS_DEBUG}")
  string(REPLACE "-g" "${_corvane_g}" CMAKE_C_FLAGS_DEBUG "${CMAKE_C_FLAGS_DEBUG}")
endif()

include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" CORVANE_HAVE_LLD)
if(CORVANE_HAVE_LLD)
  add_link_options("-fuse-ld=lld")
endif()

find_program(CORVANE_CCACHE ccache)
if(CORVANE_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  # Precompiled headers and the unity batches need these relaxations to hit the cache; paths are
  # taken relative to the source tree so that several checkouts share one cache.
  set(_corvane_launcher ${CMAKE_COMMAND} -E env
    "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
    "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}" "CCACHE_NOHASHDIR=1" ${CORVANE_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${_corvane_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_corvane_launcher})
endif()

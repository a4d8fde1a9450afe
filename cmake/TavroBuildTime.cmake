# What keeps the build short as the tree grows, for every target of the tree without a line of its
# own: unity builds, each target's sources compiled in batches, so that headers are read and their
# inline functions compiled once per batch instead of once per source.
#
# A unity batch is one translation unit: two sources of one target must not define the same
# file-local name (anonymous namespace or static). Turn TAVRO_UNITY_BUILD off to find out whether a
# failure comes from batching.
option(TAVRO_UNITY_BUILD "Compile each target's sources in batches" ON)
if(TAVRO_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
  # GCC takes the sources a batch includes for headers and warns about every type of theirs that
  # uses an anonymous namespace; in a source of its own that is no fault.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-subobject-linkage)
  endif()
endif()


# Debug information of line tables only: about a third less compile time, and backtraces and
# sanitizer reports keep their files and lines; a debugger no longer shows variables. The test
# command turns it on.
option(TAVRO_LINE_TABLES_ONLY "Debug information of line tables only" OFF)
if(TAVRO_LINE_TABLES_ONLY)
  add_compile_options($<$<CONFIG:Debug,RelWithDebInfo>:-g1>)
endif()

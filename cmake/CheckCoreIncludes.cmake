# cmake -DDIR=<core folder> -P CheckCoreIncludes.cmake
cmake_minimum_required(VERSION 3.25)
# Fails when a file of the core includes anything other than a standard C++ header or one of the
# core's own headers (found in its Public/ or Private/ folder). Its portable sources are those two
# folders; Module/ holds the module's registration with the engine and is not checked.
if(NOT DIR)
  message(FATAL_ERROR "CheckCoreIncludes: DIR is not set")
endif()

set(standard_headers
  algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv chrono
  cinttypes climits clocale cmath codecvt compare complex concepts condition_variable coroutine
  csetjmp csignal cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype deque
  exception execution expected filesystem format forward_list fstream functional future
  initializer_list iomanip ios iosfwd iostream istream iterator latch limits list locale map memory
  memory_resource mutex new numbers numeric optional ostream queue random ranges ratio regex
  scoped_allocator semaphore set shared_mutex source_location span sstream stack stdexcept
  stop_token streambuf string string_view syncstream system_error thread tuple type_traits
  typeindex typeinfo unordered_map unordered_set utility valarray variant vector version)

file(GLOB_RECURSE files "${DIR}/Public/*.h" "${DIR}/Private/*.h" "${DIR}/Private/*.cpp")
set(problems "")
foreach(file IN LISTS files)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
      set(header "${CMAKE_MATCH_1}")
      if(NOT header IN_LIST standard_headers)
        string(APPEND problems "\n  ${file}: <${header}> is not a standard C++ header")
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(header "${CMAKE_MATCH_1}")
      if(NOT EXISTS "${DIR}/Public/${header}" AND NOT EXISTS "${DIR}/Private/${header}")
        string(APPEND problems "\n  ${file}: \"${header}\" is not a header of the core")
      endif()
    else()
      string(APPEND problems "\n  ${file}: unreadable include line: ${line}")
    endif()
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "The core library uses the standard library only:${problems}")
endif()

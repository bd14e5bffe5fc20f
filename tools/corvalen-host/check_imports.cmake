# The library runs no native code of a game's: it imports nothing that
# starts a program (system, popen, fork, vfork, the exec family,
# posix_spawn*) or loads a library (dlopen).
include(${CMAKE_CURRENT_LIST_DIR}/dynamic_symbols.cmake)
dynamic_symbols(--undefined-only names)
set(forbidden)
foreach(name IN LISTS names)
  if(name MATCHES "^(system|popen|fork|vfork|exec[a-z]*|fexecve|posix_spawn.*|dlopen|dlmopen)$")
    list(APPEND forbidden ${name})
  endif()
endforeach()
if(forbidden)
  message(FATAL_ERROR "forbidden imports: ${forbidden}")
endif()

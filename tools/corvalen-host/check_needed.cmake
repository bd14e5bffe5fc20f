# The library needs only the libraries of the README's dependency table and
# the compiler's run-time: any other would be loaded into the host's process
# with the plug-in (and must be built for the phones). FluidSynth, which
# brings dozens more, only when the build asks for it (FLUIDSYNTH ON).
execute_process(COMMAND ${READELF} -d ${LIBRARY}
  OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "readelf failed (${status})")
endif()
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]+\\]" entries "${listing}")
set(allowed
  # the C and C++ run-time and the sanitizers' run-times of the test builds
  c m stdc\\+\\+ gcc_s asan ubsan tsan
  # the dependency table
  fmt utf8proc z png16 freetype mpg123 sndfile FLAC vorbis vorbisfile ogg opus)
if(FLUIDSYNTH)
  list(APPEND allowed fluidsynth)
endif()
list(JOIN allowed "|" alternatives)
set(unexpected)
foreach(entry IN LISTS entries)
  string(REGEX REPLACE "^.*\\[(.+)\\]$" "\\1" soname "${entry}")
  if(NOT soname MATCHES "^(lib(${alternatives})\\.so[.0-9]*|ld-linux[-_.a-z0-9]*\\.so[.0-9]*)$")
    list(APPEND unexpected ${soname})
  endif()
endforeach()
if(NOT entries)
  message(FATAL_ERROR "no NEEDED entries read from ${LIBRARY}")
endif()
if(unexpected)
  message(FATAL_ERROR "libraries outside the dependency table: ${unexpected}")
endif()

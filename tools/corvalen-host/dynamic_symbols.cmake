# dynamic_symbols(OPTION OUT): the names nm lists with OPTION
# (--defined-only, --undefined-only) in the dynamic symbol table of
# LIBRARY, without their symbol versions; NM is the build's own nm.
function(dynamic_symbols option out)
  execute_process(COMMAND ${NM} -D ${option} ${LIBRARY}
    OUTPUT_VARIABLE listing RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "nm failed (${status})")
  endif()
  string(REGEX MATCHALL "[^\n]+" lines "${listing}")
  set(names)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^.* " "" name "${line}")
    string(REGEX REPLACE "@.*$" "" name "${name}")
    list(APPEND names ${name})
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

# The dynamic symbol table defines exactly the two plug-in entries; NM is
# the build's own nm, which reads the target's objects.
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
  OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm failed (${status})")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${listing}")
set(names)
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^.* " "" name "${line}")
  list(APPEND names ${name})
endforeach()
list(SORT names)
if(NOT names STREQUAL "qm_android_copy_text_layout_v1;qm_android_engine_plugin_v1")
  message(FATAL_ERROR "unexpected exports: ${names}")
endif()

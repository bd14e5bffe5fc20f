# The dynamic symbol table defines exactly the two plug-in entries.
include(${CMAKE_CURRENT_LIST_DIR}/dynamic_symbols.cmake)
dynamic_symbols(--defined-only names)
list(SORT names)
if(NOT names STREQUAL "qm_android_copy_text_layout_v1;qm_android_engine_plugin_v1")
  message(FATAL_ERROR "unexpected exports: ${names}")
endif()

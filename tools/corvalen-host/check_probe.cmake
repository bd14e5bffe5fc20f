# Runs "corvalen-host probe GAME" and compares its output with GOLDEN.
# EMULATOR, when set, is the command line that runs the cross-built HOST.
# The locale is pinned so that the encoding fallback cannot vary.
set(ENV{LC_ALL} "C")
unset(ENV{LC_CTYPE})
unset(ENV{LANG})
separate_arguments(emulator UNIX_COMMAND "${EMULATOR}")
execute_process(COMMAND ${emulator} ${HOST} probe ${GAME}
  OUTPUT_VARIABLE answer RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "corvalen-host failed (${status})")
endif()
file(READ ${GOLDEN} expected)
string(STRIP "${answer}" answer)
string(STRIP "${expected}" expected)
if(NOT answer STREQUAL expected)
  message(FATAL_ERROR "probe answer differs:\n  got      ${answer}\n  expected ${expected}")
endif()

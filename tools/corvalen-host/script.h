/* The input script of "run": one action a line, "TICK ACTION ARGS",
 * applied before that tick; '#' starts a comment, blank lines are skipped.
 *
 *   key HID down|up|tap          pad CODE down|up        axis N VALUE
 *   button N down|up             touch ID down|move|up|cancel X Y
 *   mouse primary|secondary|middle down|up X Y           move X Y
 *   wheel STEPS                  text TEXT               clear
 *   command CODE VALUE           option KEY VALUE        lifecycle CODE
 */
#ifndef CORVALEN_HOST_SCRIPT_H
#define CORVALEN_HOST_SCRIPT_H

#include <stddef.h>
#include <stdint.h>

#include "plugin.h"

enum script_kind { SCRIPT_INPUT, SCRIPT_TEXT, SCRIPT_CLEAR, SCRIPT_COMMAND, SCRIPT_OPTION, SCRIPT_LIFECYCLE };

struct script_action {
  long tick;
  enum script_kind kind;
  /* SCRIPT_INPUT: one event, or two for a key tap (down, then up). */
  struct host_input_event events[2];
  int event_count;
  /* SCRIPT_TEXT: the text; SCRIPT_OPTION: the key and the value. */
  char* text;
  char* value;
  /* SCRIPT_COMMAND: code and value; SCRIPT_LIFECYCLE: code. */
  int32_t code;
  int32_t number;
};

struct script {
  struct script_action* actions;
  size_t count;
};

/* Reads the script at `path`. 0 on success; otherwise the number of the
 * first bad line (or -1 when the file cannot be read), with a message on
 * stderr, and nothing to free. */
long read_script(const char* path, struct script* script);
void free_script(struct script* script);

#endif

/*
 * Turns script text into a list of actions to be replayed by tick. read_script fetches a line,
 * parse_line cuts it into words in place and picks the kind, and parse_input fills in the device
 * events. The words point into the line buffer, so text that must outlive the line is copied. An
 * action starts out zeroed, so free_action can release it however far parsing got, and the list is
 * either handed over whole or freed whole.
 */
#include "script.h"

#include <errno.h>
#include <limits.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Includes the newline and the NUL. */
#define MAX_LINE 4096

static char* skip_spaces(char* p) {
  while (*p == ' ' || *p == '\t') ++p;
  return p;
}

/* The next word of `*cursor` (NUL-terminated in place), or NULL. */
static char* next_word(char** cursor) {
  char* start = skip_spaces(*cursor);
  if (*start == '\0') return NULL;
  char* end = start;
  while (*end != '\0' && *end != ' ' && *end != '\t') ++end;
  /* Steps over the separator only if there was one. At the end of the line the cursor stays on the
     NUL, so the next call returns NULL. */
  if (*end != '\0') *end++ = '\0';
  *cursor = end;
  return start;
}

static int parse_long(const char* word, long low, long high, long* out) {
  /* Accepts the NULL of a missing word, so callers can pass next_word's result straight in. */
  if (word == NULL || *word == '\0') return 0;
  char* end = NULL;
  errno = 0;
  const long value = strtol(word, &end, 10);
  /* On overflow strtol returns LONG_MAX, which may lie within the range, so errno has to be
     checked as well. */
  if (errno != 0 || *end != '\0' || value < low || value > high) return 0;
  *out = value;
  return 1;
}

static int parse_i32(const char* word, int32_t* out) {
  long value = 0;
  if (!parse_long(word, INT32_MIN, INT32_MAX, &value)) return 0;
  *out = (int32_t)value;
  return 1;
}

static int parse_u32(const char* word, uint32_t* out) {
  long value = 0;
  /* The bound 4294967295 needs a 64-bit long. */
  if (!parse_long(word, 0, (long)UINT32_MAX, &value)) return 0;
  *out = (uint32_t)value;
  return 1;
}

static int parse_float(const char* word, float* out) {
  if (word == NULL || *word == '\0') return 0;
  char* end = NULL;
  const float value = strtof(word, &end);
  /* Refuses "nan" and "inf", which strtof accepts, and numbers such as 1e50 that overflow to
     infinity. */
  if (*end != '\0' || !isfinite(value)) return 0;
  *out = value;
  return 1;
}

/* "down" 1, "up" 0, else -1. */
static int down_or_up(const char* word) {
  if (word == NULL) return -1;
  if (strcmp(word, "down") == 0) return 1;
  if (strcmp(word, "up") == 0) return 0;
  return -1;
}

static int parse_position(char** cursor, struct host_input_event* event) {
  /* The && fixes the order: x takes the first word, y the one after it. */
  return parse_float(next_word(cursor), &event->x) && parse_float(next_word(cursor), &event->y);
}

/* The rest of the line, without surrounding blanks; NULL when empty. */
static char* rest_of_line(char** cursor) {
  char* start = skip_spaces(*cursor);
  char* end = start + strlen(start);
  while (end > start && (end[-1] == ' ' || end[-1] == '\t')) --end;
  *end = '\0';
  return *start == '\0' ? NULL : start;
}

static char* copy_text(const char* text) {
  char* copy = malloc(strlen(text) + 1);
  if (copy != NULL) strcpy(copy, text);
  return copy;
}

static int parse_input(const char* action, char** cursor, struct script_action* out) {
  struct host_input_event* event = &out->events[0];
  out->kind = SCRIPT_INPUT;
  out->event_count = 1;
  if (strcmp(action, "key") == 0 || strcmp(action, "pad") == 0 || strcmp(action, "button") == 0) {
    /* The word is already known to be one of three, so its first letter is enough: key 4, pad 5,
       button 7. */
    event->kind = action[0] == 'k' ? 4 : action[0] == 'p' ? 5 : 7;
    if (!parse_u32(next_word(cursor), &event->code)) return 0;
    const char* state = next_word(cursor);
    /* Only keys can be tapped; for a pad or button "tap" falls through and is refused as neither
       down nor up. */
    if (event->kind == 4 && state != NULL && strcmp(state, "tap") == 0) {
      event->action = 1;
      /* Copied after kind, code and action are set, so the second event differs only in its
         action. */
      out->events[1] = *event;
      out->events[1].action = 0;
      out->event_count = 2;
      return 1;
    }
    const int down = down_or_up(state);
    /* An unknown word stores -1 as a huge number here, but the return below rejects the line and
       the action is dropped. */
    event->action = (uint32_t)down;
    return down >= 0;
  }
  if (strcmp(action, "axis") == 0) {
    event->kind = 6;
    return parse_u32(next_word(cursor), &event->code) && parse_float(next_word(cursor), &event->value);
  }
  if (strcmp(action, "touch") == 0) {
    event->kind = 1;
    if (!parse_u32(next_word(cursor), &event->code)) return 0;
    const char* phase = next_word(cursor);
    if (phase == NULL) return 0;
    if (strcmp(phase, "down") == 0) {
      event->action = 1;
    } else if (strcmp(phase, "move") == 0) {
      event->action = 2;
    } else if (strcmp(phase, "cancel") == 0) {
      event->action = 3;
    } else if (strcmp(phase, "up") == 0) {
      event->action = 0;
    } else {
      return 0;
    }
    return parse_position(cursor, event);
  }
  if (strcmp(action, "mouse") == 0) {
    event->kind = 2;
    const char* which = next_word(cursor);
    if (which == NULL) return 0;
    if (strcmp(which, "primary") == 0) {
      event->code = 1;
    } else if (strcmp(which, "secondary") == 0) {
      event->code = 3;
    } else if (strcmp(which, "middle") == 0) {
      event->code = 2;
    } else {
      return 0;
    }
    const int down = down_or_up(next_word(cursor));
    event->action = (uint32_t)down;
    return down >= 0 && parse_position(cursor, event);
  }
  if (strcmp(action, "move") == 0) {
    event->kind = 0;
    return parse_position(cursor, event);
  }
  if (strcmp(action, "wheel") == 0) {
    event->kind = 3;
    return parse_float(next_word(cursor), &event->value);
  }
  return 0;
}

/* 1 when the line (without its comment) is one action or nothing. */
static int parse_line(char* line, struct script_action* out, int* empty) {
  /* The comment is cut before anything else, so a '#' ends the line even inside the text of a
     "text" action. */
  char* comment = strchr(line, '#');
  if (comment != NULL) *comment = '\0';
  line[strcspn(line, "\r\n")] = '\0';
  char* cursor = line;
  const char* tick = next_word(&cursor);
  *empty = tick == NULL;
  if (*empty) return 1;
  const char* action = next_word(&cursor);
  /* Ticks count from 1 because play does; an action for tick 0 would never be applied. */
  if (!parse_long(tick, 1, LONG_MAX, &out->tick) || action == NULL) return 0;
  if (strcmp(action, "text") == 0) {
    const char* text = rest_of_line(&cursor);
    out->kind = SCRIPT_TEXT;
    /* Returns early because the text takes the rest of the line, leaving no extra words to check
       for. */
    return text != NULL && (out->text = copy_text(text)) != NULL;
  }
  if (strcmp(action, "option") == 0) {
    const char* key = next_word(&cursor);
    const char* value = rest_of_line(&cursor);
    out->kind = SCRIPT_OPTION;
    if (key == NULL) return 0;
    out->text = copy_text(key);
    /* An option without a value gets an empty string, so the option slot receives a real pointer. */
    out->value = copy_text(value != NULL ? value : "");
    return out->text != NULL && out->value != NULL;
  }
  if (strcmp(action, "clear") == 0) {
    out->kind = SCRIPT_CLEAR;
  } else if (strcmp(action, "command") == 0) {
    out->kind = SCRIPT_COMMAND;
    if (!parse_i32(next_word(&cursor), &out->code) || !parse_i32(next_word(&cursor), &out->number)) return 0;
  } else if (strcmp(action, "lifecycle") == 0) {
    out->kind = SCRIPT_LIFECYCLE;
    if (!parse_i32(next_word(&cursor), &out->code)) return 0;
  } else if (!parse_input(action, &cursor, out)) {
    return 0;
  }
  /* Leftover words make the line bad, so "3 clear now" is reported and not half obeyed. */
  return next_word(&cursor) == NULL;
}

static void free_action(struct script_action* action) {
  free(action->text);
  free(action->value);
}

void free_script(struct script* script) {
  for (size_t i = 0; i < script->count; ++i) free_action(&script->actions[i]);
  free(script->actions);
  script->actions = NULL;
  script->count = 0;
}

long read_script(const char* path, struct script* script) {
  script->actions = NULL;
  script->count = 0;
  FILE* file = fopen(path, "r");
  if (file == NULL) {
    fprintf(stderr, "corvalen-host: cannot read %s\n", path);
    return -1;
  }
  size_t capacity = 0;
  char line[MAX_LINE];
  long number = 0;
  while (fgets(line, sizeof line, file) != NULL) {
    ++number;
    /* A piece without a newline is whole only at the end of the file. Otherwise the buffer was
       full, and the remainder would be read as a line of its own. */
    const int complete = strchr(line, '\n') != NULL || feof(file);
    struct script_action action;
    memset(&action, 0, sizeof action);
    int empty = 0;
    const int parsed = complete && parse_line(line, &action, &empty);
    if (parsed && empty) continue;
    if (parsed && script->count == capacity) {
      /* Grows 16, 32, 64 and so on. */
      capacity = capacity == 0 ? 16 : capacity * 2;
      /* The old pointer is kept until the call succeeds, so free_script can still release the list
         when it fails. */
      struct script_action* grown = realloc(script->actions, capacity * sizeof *grown);
      if (grown == NULL) {
        /* This action is not in the list yet, so free_script would miss its strings. */
        free_action(&action);
        fputs("corvalen-host: out of memory\n", stderr);
        fclose(file);
        free_script(script);
        return -1;
      }
      script->actions = grown;
    }
    if (!parsed) {
      free_action(&action);
      fprintf(stderr, "corvalen-host: %s:%ld: bad script line\n", path, number);
      fclose(file);
      free_script(script);
      return number;
    }
    /* Copies the struct with its pointers; from here on the list owns the strings. */
    script->actions[script->count++] = action;
  }
  /* fgets returns NULL both at the end and on an error, so the two are told apart here. */
  const int failed = ferror(file) || !feof(file);
  fclose(file);
  if (failed) {
    fprintf(stderr, "corvalen-host: cannot read %s\n", path);
    free_script(script);
    return -1;
  }
  return 0;
}

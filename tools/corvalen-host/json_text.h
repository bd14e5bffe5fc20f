/* JSON strings written by the stand-in. */
#ifndef CORVALEN_HOST_JSON_TEXT_H
#define CORVALEN_HOST_JSON_TEXT_H

#include <stdio.h>

/* Appends `text` as a JSON string (quotes included) to `out`, which has
 * room for 6 bytes per input byte plus the quotes; returns the new end. */
char* append_json_string(char* out, const char* text);

/* Writes `text` as a JSON string (quotes included) to `file`. */
void write_json_string(FILE* file, const char* text);

#endif

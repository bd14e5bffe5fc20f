/*
 * Asks again with a new buffer twice as large while the slot answers -2, and passes on any other
 * result unjudged.
 */
#include "answer.h"

#include <stdio.h>
#include <stdlib.h>

#define FIRST_BUFFER 4096
/* Answers never get this large; a slot that keeps asking is broken. */
#define MAX_BUFFER (64u * 1024u * 1024u)
#define RESULT_TOO_SMALL (-2)

char* ask_answer(ask_fn ask, const void* context, int32_t* result) {
  for (size_t capacity = FIRST_BUFFER;; capacity *= 2) {
    char* buffer = malloc(capacity);
    if (buffer == NULL) {
      fputs("corvalen-host: out of memory\n", stderr);
      return NULL;
    }
    buffer[0] = '\0';
    *result = ask(context, buffer, capacity);
    if (*result != RESULT_TOO_SMALL) return buffer;
    free(buffer);
    /* Tested after the call, so the 64 MiB buffer is tried too: 4096 doubled 14 times. */
    if (capacity >= MAX_BUFFER) {
      fputs("corvalen-host: the answer does not fit any buffer\n", stderr);
      return NULL;
    }
  }
}

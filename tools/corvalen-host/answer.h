/* Answers the engine writes into a buffer the host lends. */
#ifndef CORVALEN_HOST_ANSWER_H
#define CORVALEN_HOST_ANSWER_H

#include <stddef.h>
#include <stdint.h>

typedef int32_t (*ask_fn)(const void* context, char* buffer, size_t capacity);

/* Calls `ask` with a growing buffer until the answer fits; returns the
 * buffer (the caller frees it; "" when nothing was written) and stores
 * the slot's result. NULL, with a message on stderr, when memory runs out
 * or the answer fits no buffer. */
char* ask_answer(ask_fn ask, const void* context, int32_t* result);

#endif

/* The engine's plug-in interface as the host sees it: the descriptor, the
 * records it exchanges with the session slots, and the slots' types. */
#ifndef CORVALEN_HOST_PLUGIN_H
#define CORVALEN_HOST_PLUGIN_H

#include <stddef.h>
#include <stdint.h>

/* The table starts at byte 32 and holds 8-byte pointers, so 31 entries end at 32 + 31 * 8 = 280,
   the size asserted below. */
#define SLOT_COUNT 31
#define DESCRIPTOR_VERSION 2

/* The numbers are positions in the descriptor's slot table, so they stay explicit and must not be
   renumbered; gaps such as 6 and 10 to 12 are table entries without a name here. */
enum slot {
  SLOT_PROBE = 0,
  SLOT_DESCRIBE_SAVE = 1,
  SLOT_CREATE = 2,
  SLOT_START = 3,
  SLOT_TICK = 4,
  SLOT_LIFECYCLE = 5,
  SLOT_STOP = 7,
  SLOT_DESTROY = 8,
  SLOT_FRAME = 9,
  SLOT_AUDIO = 13,
  SLOT_INPUT = 14,
  SLOT_TEXT_INPUT = 15,
  SLOT_CLEAR_INPUT = 16,
  SLOT_COMMAND = 17,
  SLOT_VISIBLE_TEXT = 23,
  SLOT_ENGINE_STATE = 25,
  SLOT_ERROR = 27,
  SLOT_OPTION = 28
};

/* The engine's plug-in descriptor as the host reads it. */
struct plugin_descriptor {
  uint64_t version;
  const char* engine_id;
  const char* build_id;
  /* Two 32-bit words fill the 8 bytes between the pointers and the table, which keeps `slots` at
     offset 32. */
  uint32_t capabilities[2];
  void* slots[SLOT_COUNT];
};

/* Nine 8-byte fields and then six 4-byte ones give 72 + 24 = 96 bytes with no padding. Fields are
   found by offset, so adding or reordering one breaks the layout. */
struct host_init_record {
  uint64_t reserved0;
  const char* game_root;
  const char* save_root;
  const char* cache_root;
  const char* fonts_dir;
  const char* rtp_search_root;
  const char* soundfont;
  uint64_t reserved1;
  const char* options_json;
  uint32_t output_sample_rate;
  uint32_t filtering;
  uint32_t scaling;
  int32_t frame_rate_limit;
  float text_scale;
  uint32_t start_muted;
};

struct host_callbacks {
  /* Comes back as the first argument of both callbacks; it is how they reach the host's state
     without globals. */
  void* user;
  void (*log)(void* user, int32_t level, const char* tag, const char* message);
  void (*event)(void* user, const char* name, const char* json);
  uint8_t reserved[24];
};

/* `kind` decides which of the other fields count: a wheel event carries only `value`, a touch uses
   `code`, `action`, `x` and `y`. */
struct host_input_event {
  uint32_t kind;
  uint32_t code;
  uint32_t action;
  float x;
  float y;
  float value;
};

/* The caller passes it zeroed and the frame slot fills it in; run.c reads the pixels only when the
   slot returned 1. */
struct host_frame_info {
  const uint8_t* pixels;
  int32_t width;
  int32_t height;
  int32_t stride;
  uint32_t format;
  uint64_t generation;
};

/* These sizes hold only with 8-byte pointers, so a 32-bit build stops here instead of misreading
   the records. */
_Static_assert(sizeof(struct plugin_descriptor) == 280, "descriptor layout");
_Static_assert(offsetof(struct plugin_descriptor, slots) == 32, "descriptor layout");
_Static_assert(sizeof(struct host_init_record) == 96, "init record layout");
_Static_assert(sizeof(struct host_callbacks) == 48, "callbacks layout");
_Static_assert(sizeof(struct host_input_event) == 24, "input event layout");
_Static_assert(sizeof(struct host_frame_info) == 32, "frame info layout");

typedef int32_t (*probe_slot)(const char* path, const void* unused, char* buffer, size_t capacity);
typedef int32_t (*describe_save_slot)(const uint8_t* data, size_t length, const char* options, char* buffer,
                                      size_t capacity);
typedef void* (*create_slot)(const struct host_init_record* record, const struct host_callbacks* callbacks);
typedef int32_t (*session_slot)(void* session);
typedef void (*session_void_slot)(void* session);
/* The host takes a negative result as a failure, 0 as the end of the game and a positive one as a
   reason to go on. */
typedef int32_t (*tick_slot)(void* session, double elapsed_seconds);
typedef void (*lifecycle_slot)(void* session, uint32_t code);
typedef int32_t (*frame_slot)(void* session, struct host_frame_info* info);
/* `frames` counts stereo pairs, so the buffer needs room for twice as many samples. */
typedef void (*audio_slot)(void* session, int16_t* buffer, uint32_t unused, int32_t frames);
typedef void (*input_slot)(void* session, const struct host_input_event* event);
typedef void (*text_input_slot)(void* session, const char* text);
typedef int32_t (*command_slot)(void* session, int32_t code, int32_t value);
typedef int32_t (*visible_text_slot)(void* session, uint64_t* serial, char* source, size_t source_capacity,
                                     char* text, size_t text_capacity);
typedef int32_t (*engine_state_slot)(void* session, char* buffer, size_t capacity);
typedef const char* (*error_slot)(void* session);
typedef int32_t (*option_slot)(void* session, const char* key, const char* value);

/* A slot as a function pointer of type T (the one portable way from an
 * object pointer to a function pointer); null when the engine lacks it. */
#define SLOT_AS(descriptor, index, T, out) (*(void**)(&(out)) = (descriptor)->slots[(index)])

#endif

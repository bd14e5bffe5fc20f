/* corvalen-host: a stand-in for the Quillmere host application. It loads
 * the engine library as the host does (dlopen, then the descriptor export),
 * checks the descriptor, and either plays a game through a session (see
 * run.h) or asks the engine the questions the host asks without a session,
 * printing each answer on one line.
 *
 *   corvalen-host [--lib PATH] run GAME_DIR [--frames N] [--input SCRIPT] [--png-every K]
 *                                [--out DIR] [--options JSON] [--soundfont FILE]
 *   corvalen-host [--lib PATH] probe DIR
 *   corvalen-host [--lib PATH] describe-save FILE [--name NAME] [--encoding NAME]
 *   corvalen-host [--lib PATH] rtp DIR [--hint 2000|2003]
 */
#include <dlfcn.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "answer.h"
#include "json_text.h"
#include "plugin.h"
#include "rtp_search.h"
#include "run.h"

/* Save files the host reads whole, at most. */
#define MAX_SAVE_BYTES (64u * 1024u * 1024u)

/* Returns 2, so that callers can hand a wrong command line straight back as the exit status; the
   failures handled in this file give 1. */
static int usage(void) {
  fputs("usage: corvalen-host [--lib PATH] run GAME_DIR [--frames N] [--input SCRIPT] [--png-every K]\n"
        "                     [--out DIR] [--options JSON] [--soundfont FILE]\n"
        "       corvalen-host [--lib PATH] probe DIR\n"
        "       corvalen-host [--lib PATH] describe-save FILE [--name NAME] [--encoding NAME]\n"
        "       corvalen-host [--lib PATH] rtp DIR [--hint 2000|2003]\n",
        stderr);
  return 2;
}

/* The handle is not closed: the descriptor and the slots called through it come from the library,
   which has to stay loaded while they are used. */
static const struct plugin_descriptor* load_descriptor(const char* library) {
  /* RTLD_NOW resolves the library's undefined functions here, so a missing one fails the load and
     not its first call; RTLD_LOCAL keeps its symbols from serving libraries loaded later. */
  void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
  if (handle == NULL) {
    fprintf(stderr, "corvalen-host: cannot load %s: %s\n", library, dlerror());
    return NULL;
  }
  const struct plugin_descriptor* (*entry)(void) = NULL;
  /* The one portable way from dlsym's object pointer to a function pointer. */
  *(void**)(&entry) = dlsym(handle, "qm_android_engine_plugin_v1");
  if (entry == NULL) {
    fprintf(stderr, "corvalen-host: %s has no qm_android_engine_plugin_v1\n", library);
    return NULL;
  }
  const struct plugin_descriptor* descriptor = entry();
  /* The order matters: the version is checked before engine_id is read, and engine_id is known not
     to be null when strcmp gets it. */
  if (descriptor == NULL || descriptor->version != DESCRIPTOR_VERSION || descriptor->engine_id == NULL ||
      strcmp(descriptor->engine_id, "corvalen") != 0) {
    fprintf(stderr, "corvalen-host: %s does not describe the corvalen engine (version 2)\n", library);
    return NULL;
  }
  return descriptor;
}

/* Prints the answer of `ask` and the slot's result. */
static int print_answer(ask_fn ask, const void* context) {
  int32_t result = 0;
  char* answer = ask_answer(ask, context, &result);
  /* ask_answer has already written its message when it returns NULL, so none is added. */
  if (answer == NULL) return 1;
  if (answer[0] != '\0') puts(answer);
  /* Flushed before the result goes to stderr, so that the answer comes first when both streams end
     in the same place. */
  fflush(stdout);
  /* The slot's result is only shown; the exit status is 0 even for a negative one. */
  fprintf(stderr, "result: %d\n", (int)result);
  free(answer);
  return 0;
}

/* Carried behind the context pointer, since ask_fn has no other parameter for the slot and its
   arguments. */
struct probe_call {
  probe_slot slot;
  const char* path;
};

/* May run several times for one answer, with the same path and a larger buffer each time. */
static int32_t ask_probe(const void* context, char* buffer, size_t capacity) {
  const struct probe_call* call = context;
  return call->slot(call->path, NULL, buffer, capacity);
}

/* Borrows the data and options: run_describe_save frees both, and only after print_answer returns,
   since each larger buffer means another call with them. */
struct describe_call {
  describe_save_slot slot;
  const uint8_t* data;
  size_t length;
  const char* options;
};

static int32_t ask_describe(const void* context, char* buffer, size_t capacity) {
  const struct describe_call* call = context;
  return call->slot(call->data, call->length, call->options, buffer, capacity);
}

/* {"fileName":NAME,"encoding":ENC} with the keys that are given. */
static char* options_json(const char* name, const char* encoding) {
  /* Escaping turns one byte into at most 6, hence the factor. The 64 covers the rest: braces,
     keys, colons, comma, quotes and terminator take 30 bytes with both keys. A name of 8 bytes
     without an encoding gets 64 + 48 = 112. */
  const size_t room = 64 + 6 * (strlen(name) + (encoding ? strlen(encoding) : 0));
  char* json = malloc(room);
  if (json == NULL) return NULL;
  char* out = json;
  *out++ = '{';
  out += sprintf(out, "\"fileName\":");
  out = append_json_string(out, name);
  if (encoding != NULL) {
    out += sprintf(out, ",\"encoding\":");
    out = append_json_string(out, encoding);
  }
  *out++ = '}';
  *out = '\0';
  return json;
}

/* The caller frees the buffer. NULL stands alike for a file that does not open, a failed
   allocation and a read error. */
static uint8_t* read_file(const char* path, size_t* length) {
  FILE* file = fopen(path, "rb");
  if (file == NULL) return NULL;
  uint8_t* data = malloc(MAX_SAVE_BYTES);
  if (data == NULL) {
    fclose(file);
    return NULL;
  }
  *length = fread(data, 1, MAX_SAVE_BYTES, file);
  /* Taken before fclose, after which the stream may no longer be used. */
  const int failed = ferror(file);
  fclose(file);
  if (failed) {
    free(data);
    return NULL;
  }
  return data;
}

/* Points into `path`, so there is nothing to free: "saves/Save01.lsd" gives "Save01.lsd", and a
   path ending in a slash gives "". */
static const char* base_name(const char* path) {
  const char* slash = strrchr(path, '/');
  return slash != NULL ? slash + 1 : path;
}

static int run_describe_save(const struct plugin_descriptor* descriptor, int argc, char** argv) {
  if (argc < 1) return usage();
  const char* file = argv[0];
  const char* name = base_name(file);
  const char* encoding = NULL;
  /* Options come in pairs after the file, hence the step of 2. When one is repeated, its last
     value holds. */
  for (int i = 1; i < argc; i += 2) {
    if (i + 1 >= argc) return usage();
    if (strcmp(argv[i], "--name") == 0) {
      name = argv[i + 1];
    } else if (strcmp(argv[i], "--encoding") == 0) {
      encoding = argv[i + 1];
    } else {
      return usage();
    }
  }
  if (descriptor->slots[1] == NULL) {
    fputs("corvalen-host: the engine offers no save description\n", stderr);
    return 1;
  }
  struct describe_call call = {0};
  *(void**)(&call.slot) = descriptor->slots[1];
  size_t length = 0;
  uint8_t* data = read_file(file, &length);
  if (data == NULL) {
    fprintf(stderr, "corvalen-host: cannot read %s\n", file);
    return 1;
  }
  char* options = options_json(name, encoding);
  if (options == NULL) {
    free(data);
    fputs("corvalen-host: out of memory\n", stderr);
    return 1;
  }
  call.data = data;
  call.length = length;
  call.options = options;
  const int status = print_answer(ask_describe, &call);
  free(options);
  free(data);
  return status;
}

static int run_probe(const struct plugin_descriptor* descriptor, int argc, char** argv) {
  if (argc != 1) return usage();
  if (descriptor->slots[0] == NULL) {
    fputs("corvalen-host: the engine offers no probe\n", stderr);
    return 1;
  }
  struct probe_call call = {0};
  *(void**)(&call.slot) = descriptor->slots[0];
  call.path = argv[0];
  return print_answer(ask_probe, &call);
}

/* Takes DIR alone or DIR with a hint, which is handed on unchecked. Finding nothing is an answer
   too: it prints (none) and returns 0. */
static int run_rtp(int argc, char** argv) {
  if (argc != 1 && !(argc == 3 && strcmp(argv[1], "--hint") == 0)) return usage();
  const char* hint = argc == 3 ? argv[2] : NULL;
  char* found = corvalen_host_locate_rtp(argv[0], hint);
  if (found == NULL) {
    puts("(none)");
    return 0;
  }
  puts(found);
  free(found);
  return 0;
}

int main(int argc, char** argv) {
  const char* library = CORVALEN_DEFAULT_ENGINE_LIBRARY;
  /* Index of the command: 1, or 3 after --lib PATH. With "--lib x.so probe DIR" argc is 5, so the
     command is argv[3] and rest_count is 5 - 3 - 1 = 1. */
  int first = 1;
  if (argc > 2 && strcmp(argv[1], "--lib") == 0) {
    library = argv[2];
    first = 3;
  }
  if (argc <= first) return usage();
  const char* command = argv[first];
  char** rest = argv + first + 1;
  const int rest_count = argc - first - 1;
  /* Comes before the library is loaded, so this search works without an engine. */
  if (strcmp(command, "rtp") == 0) return run_rtp(rest_count, rest);

  const struct plugin_descriptor* descriptor = load_descriptor(library);
  if (descriptor == NULL) return 1;
  if (strcmp(command, "run") == 0) return run_game(descriptor, rest_count, rest);
  if (strcmp(command, "probe") == 0) return run_probe(descriptor, rest_count, rest);
  if (strcmp(command, "describe-save") == 0) return run_describe_save(descriptor, rest_count, rest);
  return usage();
}

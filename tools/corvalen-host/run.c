/*
 * Plays one engine session from the command line and records what comes back. run_game parses the
 * arguments, resolves the slots, reads the script and opens the text outputs; play then creates
 * and starts the session and steps it by a fixed 1/60 second. A second thread pulls the audio, and
 * the tick loop only tells it through atomics how many frames are due, so the length of the sound
 * follows the tick count and not the wall clock. That thread calls into the session, so it must be
 * joined before the session is stopped and destroyed.
 */
#include "run.h"

#include <errno.h>
#include <pthread.h>
#include <sched.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include "answer.h"
#include "json_text.h"
#include "media_files.h"
#include "script.h"

#define OUTPUT_RATE 48000
/* One tick of sound: 48000 / 60 = 800. It has to change together with OUTPUT_RATE and the 1/60
   second step in play. */
#define FRAMES_PER_TICK 800
/* Upper bound of one render call, which sizes the thread's stack buffer. */
#define PULL_FRAMES 512
#define MAX_PATH_TEXT 4096
/* Visible texts longer than this are cut by the engine. */
#define VISIBLE_TEXT_ROOM (64 * 1024)

/* The strings are borrowed from argv or are literals, so nothing here is freed. */
struct run_options {
  const char* game;
  long frames;
  const char* script;
  long png_every;
  const char* out;
  const char* options_json;
  const char* soundfont;
};

/* The slots a run uses. */
struct session_slots {
  create_slot create;
  session_slot start;
  tick_slot tick;
  lifecycle_slot lifecycle;
  session_void_slot stop;
  session_void_slot destroy;
  frame_slot frame;
  audio_slot audio;
  input_slot input;
  text_input_slot text_input;
  session_void_slot clear_input;
  command_slot command;
  visible_text_slot visible_text;
  engine_state_slot engine_state;
  error_slot error;
  option_slot option;
};

/* What the callbacks write to, on the game thread. */
struct host_files {
  FILE* events;
  FILE* log;
  /* Stamped on each log and event line. It is 0 while the session is created and started, and
     keeps the last tick's number during shutdown. */
  long tick;
  long event_count;
};

/* The audio thread's side: it pulls until it has the frames due. */
struct audio_pull {
  /* The tick loop writes only the two atomics once the thread runs; `wav` and `failed` belong to
     the audio thread until it is joined. */
  audio_slot render;
  void* session;
  struct wav_writer wav;
  /* A running total since the start, not a remainder: 800 after tick 1, 1600 after tick 2. */
  atomic_llong frames_due;
  atomic_bool finished;
  int failed;
};

static int run_usage(void) {
  fputs("usage: corvalen-host [--lib PATH] run GAME_DIR [--frames N] [--input SCRIPT] [--png-every K]\n"
        "                     [--out DIR] [--options JSON] [--soundfont FILE]\n",
        stderr);
  return 2;
}

/* The word must be a number to its end, so "60x" is refused. Zero is allowed: with --png-every it
   turns the periodic frames off. */
static int parse_count(const char* text, long* out) {
  char* end = NULL;
  /* strtol reports overflow only through errno, which it does not clear itself. */
  errno = 0;
  const long value = strtol(text, &end, 10);
  if (errno != 0 || *end != '\0' || value < 0) return 0;
  *out = value;
  return 1;
}

/* Sets the defaults first, then reads name and value pairs; when an option is repeated, the last
   one wins. */
static int parse_run_options(int argc, char** argv, struct run_options* options) {
  if (argc < 1) return 0;
  options->game = argv[0];
  options->frames = 600;
  options->script = NULL;
  options->png_every = 60;
  options->out = "out";
  options->options_json = NULL;
  options->soundfont = NULL;
  for (int i = 1; i < argc; i += 2) {
    /* An option without its value makes the arguments invalid, and this check keeps argv[i + 1] in
       range. */
    if (i + 1 >= argc) return 0;
    const char* name = argv[i];
    const char* value = argv[i + 1];
    if (strcmp(name, "--frames") == 0) {
      if (!parse_count(value, &options->frames)) return 0;
    } else if (strcmp(name, "--png-every") == 0) {
      if (!parse_count(value, &options->png_every)) return 0;
    } else if (strcmp(name, "--input") == 0) {
      options->script = value;
    } else if (strcmp(name, "--out") == 0) {
      options->out = value;
    } else if (strcmp(name, "--options") == 0) {
      options->options_json = value;
    } else if (strcmp(name, "--soundfont") == 0) {
      options->soundfont = value;
    } else {
      return 0;
    }
  }
  return 1;
}

/* Succeeds only when the engine has each slot listed here, which is why the rest of the run calls
   them without null checks. */
static int load_slots(const struct plugin_descriptor* d, struct session_slots* s) {
  SLOT_AS(d, SLOT_CREATE, create_slot, s->create);
  SLOT_AS(d, SLOT_START, session_slot, s->start);
  SLOT_AS(d, SLOT_TICK, tick_slot, s->tick);
  SLOT_AS(d, SLOT_LIFECYCLE, lifecycle_slot, s->lifecycle);
  SLOT_AS(d, SLOT_STOP, session_void_slot, s->stop);
  SLOT_AS(d, SLOT_DESTROY, session_void_slot, s->destroy);
  SLOT_AS(d, SLOT_FRAME, frame_slot, s->frame);
  SLOT_AS(d, SLOT_AUDIO, audio_slot, s->audio);
  SLOT_AS(d, SLOT_INPUT, input_slot, s->input);
  SLOT_AS(d, SLOT_TEXT_INPUT, text_input_slot, s->text_input);
  SLOT_AS(d, SLOT_CLEAR_INPUT, session_void_slot, s->clear_input);
  SLOT_AS(d, SLOT_COMMAND, command_slot, s->command);
  SLOT_AS(d, SLOT_VISIBLE_TEXT, visible_text_slot, s->visible_text);
  SLOT_AS(d, SLOT_ENGINE_STATE, engine_state_slot, s->engine_state);
  SLOT_AS(d, SLOT_ERROR, error_slot, s->error);
  SLOT_AS(d, SLOT_OPTION, option_slot, s->option);
  return s->create != NULL && s->start != NULL && s->tick != NULL && s->lifecycle != NULL && s->stop != NULL &&
         s->destroy != NULL && s->frame != NULL && s->audio != NULL && s->input != NULL && s->text_input != NULL &&
         s->clear_input != NULL && s->command != NULL && s->visible_text != NULL && s->engine_state != NULL &&
         s->error != NULL && s->option != NULL;
}

/* `base`/`name` into `out` (MAX_PATH_TEXT bytes); 0 when it does not fit. */
static int join_path(char* out, const char* base, const char* name) {
  const int length = snprintf(out, MAX_PATH_TEXT, "%s/%s", base, name);
  /* snprintf returns the length it needed, without the NUL: 4095 still fits in the 4096 bytes,
     4096 means the end was cut off. */
  return length > 0 && length < MAX_PATH_TEXT;
}

/* Creates `path` and its missing parents. */
static int make_folders(const char* path) {
  char partial[MAX_PATH_TEXT];
  if (strlen(path) >= sizeof partial) return -1;
  strcpy(partial, path);
  /* Cuts the path at each slash in turn, so "out/frames" creates "out" here and "out/frames" after
     the loop. Starting at the second character keeps the root slash of an absolute path from
     leaving an empty name. */
  for (char* p = partial + 1; *p != '\0'; ++p) {
    if (*p != '/') continue;
    *p = '\0';
    /* A folder left by an earlier run is no error. */
    if (mkdir(partial, 0777) != 0 && errno != EEXIST) return -1;
    *p = '/';
  }
  return mkdir(partial, 0777) != 0 && errno != EEXIST ? -1 : 0;
}

static void on_log(void* user, int32_t level, const char* tag, const char* message) {
  struct host_files* files = user;
  static const char* const names[] = {"", "info", "warning", "error"};
  /* Levels outside 1 to 3 are printed as "?" and never index the table. */
  const char* name = level >= 1 && level <= 3 ? names[level] : "?";
  fprintf(files->log, "%ld %s %s: %s\n", files->tick, name, tag, message);
}

static void on_event(void* user, const char* name, const char* json) {
  struct host_files* files = user;
  fprintf(files->events, "{\"tick\":%ld,\"event\":", files->tick);
  write_json_string(files->events, name);
  /* The payload goes in unescaped, so it must already be JSON; only the name is quoted here. */
  fprintf(files->events, ",\"payload\":%s}\n", json);
  ++files->event_count;
}

static void* pull_audio(void* context) {
  struct audio_pull* pull = context;
  int16_t samples[PULL_FRAMES * 2];
  for (;;) {
    /* The flag must be read before the total. The tick loop adds its last frames before it sets
       the flag, so once the flag is seen, the total read next is final. Read the other way round,
       the thread could pair an old total with a set flag and drop the last tick's sound. */
    const int finished = atomic_load(&pull->finished);
    const long long due = atomic_load(&pull->frames_due);
    const long long missing = due - (long long)pull->wav.frames;
    if (missing <= 0) {
      if (finished) return NULL;
      /* Caught up with the game, so the thread gives way until the next tick adds frames. */
      sched_yield();
      continue;
    }
    /* After one tick 800 frames are missing: the first pass renders 512, the second the remaining
       288. */
    const uint32_t frames = missing < PULL_FRAMES ? (uint32_t)missing : PULL_FRAMES;
    pull->render(pull->session, samples, 0, (int32_t)frames);
    if (!pull->failed && wav_append(&pull->wav, samples, frames) != 0) pull->failed = 1;
    /* After a write error the sound is still rendered and counted by hand. Without that, `missing`
       would never reach zero and the join in play would hang. */
    if (pull->failed) pull->wav.frames += frames;
  }
}

static void apply_action(const struct session_slots* s, void* session, const struct script_action* action) {
  switch (action->kind) {
    case SCRIPT_INPUT:
      /* A key tap holds two events, so down and up both reach the engine before the same tick. */
      for (int i = 0; i < action->event_count; ++i) s->input(session, &action->events[i]);
      break;
    case SCRIPT_TEXT:
      s->text_input(session, action->text);
      break;
    case SCRIPT_CLEAR:
      s->clear_input(session);
      break;
    case SCRIPT_COMMAND:
      s->command(session, action->code, action->number);
      break;
    case SCRIPT_OPTION:
      s->option(session, action->text, action->value);
      break;
    case SCRIPT_LIFECYCLE:
      s->lifecycle(session, (uint32_t)action->code);
      break;
  }
}

/* Returns 1 when a file was written, 0 when the engine had no frame to give, and -1 when writing
   failed. */
static int save_frame(const struct session_slots* s, void* session, const char* out, long tick) {
  struct host_frame_info info;
  memset(&info, 0, sizeof info);
  if (s->frame(session, &info) != 1) return 0;
  char path[MAX_PATH_TEXT];
  char name[32];
  /* Padding to six digits keeps the files in tick order when sorted by name: tick 60 becomes
     frames/000060.png. */
  snprintf(name, sizeof name, "frames/%06ld.png", tick);
  if (!join_path(path, out, name) || write_png_rgba(path, info.pixels, info.width, info.height, info.stride) != 0) {
    fprintf(stderr, "corvalen-host: cannot write frame %ld\n", tick);
    return -1;
  }
  return 1;
}

/* One line of text.jsonl when the visible text changed. */
static void record_visible_text(const struct session_slots* s, void* session, FILE* text_file, long tick,
                                uint64_t* last_serial, char* source, char* text) {
  uint64_t serial = 0;
  const int32_t result = s->visible_text(session, &serial, source, VISIBLE_TEXT_ROOM, text, VISIBLE_TEXT_ROOM);
  /* The caller's serial starts at 0, so nothing is recorded until the engine reports another
     number; a text that stays on screen is written once. */
  if (result < 0 || serial == *last_serial) return;
  *last_serial = serial;
  fprintf(text_file, "{\"tick\":%ld,\"serial\":%llu,\"source\":", tick, (unsigned long long)serial);
  write_json_string(text_file, source);
  fputs(",\"text\":", text_file);
  write_json_string(text_file, text);
  fputs("}\n", text_file);
}

/* Packs the slot and its session together, since ask_answer hands its callback a single context
   pointer. */
struct engine_state_call {
  engine_state_slot slot;
  void* session;
};

static int32_t ask_engine_state(const void* context, char* buffer, size_t capacity) {
  const struct engine_state_call* call = context;
  return call->slot(call->session, buffer, capacity);
}

static int write_engine_state(const struct session_slots* s, void* session, const char* path) {
  const struct engine_state_call call = {s->engine_state, session};
  int32_t result = 0;
  char* report = ask_answer(ask_engine_state, &call, &result);
  if (report == NULL) return -1;
  FILE* file = fopen(path, "w");
  const int written = file != NULL && fputs(report, file) >= 0;
  /* Buffered text may reach the disk only at fclose, so its result counts too. It is kept apart
     from the write check so that the file is closed even when fputs failed. */
  const int closed = file != NULL && fclose(file) == 0;
  free(report);
  return written && closed ? 0 : -1;
}

static FILE* open_output(const char* out, const char* name) {
  char path[MAX_PATH_TEXT];
  if (!join_path(path, out, name)) return NULL;
  FILE* file = fopen(path, "w");
  if (file == NULL) fprintf(stderr, "corvalen-host: cannot write %s\n", path);
  return file;
}

/* Plays the game; 0 when every tick ran (or the game ended), 1 on a
 * failure. Files are left as far as they got. */
static int play(const struct session_slots* s, const struct run_options* options, const struct script* script,
                struct host_files* files, FILE* text_file, long* frames_written, long* ticks_run) {
  char save[MAX_PATH_TEXT];
  char cache[MAX_PATH_TEXT];
  char wav_path[MAX_PATH_TEXT];
  char state_path[MAX_PATH_TEXT];
  /* Checked before a session exists, so a name that is too long needs no cleanup. */
  if (!join_path(save, options->out, "save") || !join_path(cache, options->out, "cache") ||
      !join_path(wav_path, options->out, "audio.wav") || !join_path(state_path, options->out, "engine_state.json")) {
    fputs("corvalen-host: output folder name too long\n", stderr);
    return 1;
  }
  struct host_init_record record;
  /* Zeroing leaves the reserved fields, the folders not set below and the numeric settings at null
     or 0. */
  memset(&record, 0, sizeof record);
  record.game_root = options->game;
  record.save_root = save;
  record.cache_root = cache;
  record.options_json = options->options_json;
  record.soundfont = options->soundfont;
  record.output_sample_rate = 0; /* the engine's default, 48000 */
  struct host_callbacks callbacks;
  memset(&callbacks, 0, sizeof callbacks);
  callbacks.user = files;
  callbacks.log = on_log;
  callbacks.event = on_event;

  void* session = s->create(&record, &callbacks);
  if (session == NULL) {
    fprintf(stderr, "corvalen-host: the engine created no session for %s\n", options->game);
    return 1;
  }
  if (s->start(session) != 0) {
    /* The message is asked for while the session still exists; destroy comes after it. */
    fprintf(stderr, "corvalen-host: start failed: %s\n", s->error(session));
    s->destroy(session);
    return 1;
  }

  struct audio_pull pull;
  memset(&pull, 0, sizeof pull);
  pull.render = s->audio;
  pull.session = session;
  atomic_init(&pull.frames_due, 0);
  atomic_init(&pull.finished, 0);
  if (wav_open(&pull.wav, wav_path, OUTPUT_RATE) != 0) {
    fprintf(stderr, "corvalen-host: cannot write %s\n", wav_path);
    s->destroy(session);
    return 1;
  }
  pthread_t audio_thread;
  if (pthread_create(&audio_thread, NULL, pull_audio, &pull) != 0) {
    fputs("corvalen-host: cannot start the audio thread\n", stderr);
    (void)wav_close(&pull.wav);
    s->destroy(session);
    return 1;
  }

  char* source = malloc(VISIBLE_TEXT_ROOM);
  char* text = malloc(VISIBLE_TEXT_ROOM);
  /* Without memory the loop is skipped, but the thread, the files and the session still go through
     the normal shutdown below. */
  int status = source == NULL || text == NULL ? 1 : 0;
  uint64_t serial = 0;
  for (long tick = 1; status == 0 && tick <= options->frames; ++tick) {
    files->tick = tick;
    /* The whole script is searched on each tick, so its lines need not be in tick order; actions
       for the same tick run in file order. */
    for (size_t i = 0; i < script->count; ++i) {
      if (script->actions[i].tick == tick) apply_action(s, session, &script->actions[i]);
    }
    const int32_t result = s->tick(session, 1.0 / 60.0);
    *ticks_run = tick;
    /* Added before the result is checked, so a tick that fails still gets its 800 frames and the
       sound matches `ticks_run`. */
    atomic_fetch_add(&pull.frames_due, FRAMES_PER_TICK);
    if (result < 0) {
      fprintf(stderr, "corvalen-host: tick %ld failed: %s\n", tick, s->error(session));
      status = 1;
      break;
    }
    record_visible_text(s, session, text_file, tick, &serial, source, text);
    /* The last frame is saved whatever --png-every says. With 130 ticks and every 60th saved, the
       files are for ticks 60, 120 and 130. */
    const int last = result == 0 || tick == options->frames;
    if ((options->png_every > 0 && tick % options->png_every == 0) || last) {
      const int saved = save_frame(s, session, options->out, tick);
      /* The changed status ends the loop at its next check, so a full disk does not cost a message
         for each later frame. */
      if (saved < 0) status = 1;
      *frames_written += saved > 0;
    }
    if (result == 0) break;
  }
  free(source);
  free(text);

  /* Set only after the last frames were added, which pull_audio relies on. The join then lets the
     thread write what is still due before the WAV file is closed. */
  atomic_store(&pull.finished, 1);
  pthread_join(audio_thread, NULL);
  /* Closing comes first in the condition so that it happens even when an earlier write failed. */
  if (wav_close(&pull.wav) != 0 || pull.failed) {
    fprintf(stderr, "corvalen-host: cannot write %s\n", wav_path);
    status = 1;
  }
  /* The state is read from the live session, hence before stop and destroy. */
  if (write_engine_state(s, session, state_path) != 0) {
    fprintf(stderr, "corvalen-host: cannot write %s\n", state_path);
    status = 1;
  }
  s->stop(session);
  s->destroy(session);
  return status;
}

int run_game(const struct plugin_descriptor* descriptor, int argc, char** argv) {
  struct run_options options;
  if (!parse_run_options(argc, argv, &options)) return run_usage();
  struct session_slots slots;
  if (!load_slots(descriptor, &slots)) {
    fputs("corvalen-host: the engine offers no complete session\n", stderr);
    return 1;
  }
  struct script script = {NULL, 0};
  if (options.script != NULL) {
    const long bad_line = read_script(options.script, &script);
    /* A bad line comes back as its number and exits with 2, like a bad argument; an unreadable
       file or lack of memory gives -1 and exits with 1. The script is already empty in both cases. */
    if (bad_line != 0) return bad_line > 0 ? 2 : 1;
  }
  char frames_dir[MAX_PATH_TEXT];
  /* Creating the frames folder also creates the output folder above it, which the files opened
     next need. */
  if (!join_path(frames_dir, options.out, "frames") || make_folders(frames_dir) != 0) {
    fprintf(stderr, "corvalen-host: cannot create %s\n", options.out);
    free_script(&script);
    return 1;
  }
  struct host_files files = {open_output(options.out, "events.jsonl"), open_output(options.out, "log.txt"), 0, 0};
  FILE* text_file = open_output(options.out, "text.jsonl");
  long frames_written = 0;
  long ticks_run = 0;
  /* Stays 1 when one of the three files could not be opened, since play is then skipped. */
  int status = 1;
  if (files.events != NULL && files.log != NULL && text_file != NULL) {
    status = play(&slots, &options, &script, &files, text_file, &frames_written, &ticks_run);
  }
  FILE* const outputs[] = {files.events, files.log, text_file};
  for (size_t i = 0; i < sizeof outputs / sizeof outputs[0]; ++i) {
    /* The streams are buffered, so a failed close can mean lost lines and fails the run. */
    if (outputs[i] != NULL && fclose(outputs[i]) != 0) status = 1;
  }
  free_script(&script);

  printf("corvalen-host: %ld ticks of %s%s\n", ticks_run, options.game, status == 0 ? "" : " (failed)");
  printf("  frames: %s/frames (%ld PNG files)\n", options.out, frames_written);
  /* Worked out from the ticks: 600 ticks give 480000 frames, ten seconds. */
  printf("  audio:  %s/audio.wav (%ld frames, %d Hz stereo)\n", options.out, ticks_run * FRAMES_PER_TICK,
         OUTPUT_RATE);
  printf("  events: %s/events.jsonl (%ld events)\n", options.out, files.event_count);
  printf("  log:    %s/log.txt\n  text:   %s/text.jsonl\n  state:  %s/engine_state.json\n", options.out, options.out,
         options.out);
  return status;
}

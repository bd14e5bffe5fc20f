/* "run": plays a game through a session as the host does, for a number of
 * ticks, with an optional input script, and writes what the host receives
 * into an output folder: frames/NNNNNN.png, audio.wav, events.jsonl,
 * log.txt, text.jsonl and engine_state.json. */
#ifndef CORVALEN_HOST_RUN_H
#define CORVALEN_HOST_RUN_H

#include "plugin.h"

/* argv: GAME_DIR [--frames N] [--input SCRIPT] [--png-every K] [--out DIR]
 * [--options JSON]. 0 on success, 1 on a failure, 2 for bad arguments or
 * a bad script line. */
int run_game(const struct plugin_descriptor* descriptor, int argc, char** argv);

#endif

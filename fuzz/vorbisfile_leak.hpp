// Leak checking for the harnesses that open Ogg Vorbis through
// libvorbisfile. Version 1.3.7 leaks when ov_open_callbacks fails on a
// damaged stream: the list of serial numbers it has read (8 bytes, a whole
// link followed by a second link's first page), and with a damaged third
// link of a chained file also the headers it read of the second (several
// KB, allocated in libvorbis); the failure path frees the file but not
// these. The leaks are the library's, so leaks allocated below that exact
// function (the reads it calls back into allocate nothing) are not
// reported; every other leak, ours included, still is. A rule cannot name
// the library and the function at once, so it names the function, and the
// allocation traces of these programs unwind through the library's tables:
// the library has no frame pointers, so a trace unwound by them stops inside
// it, the rule finds no ov_open_callbacks and the leak would be reported.
// Such traces stop at 12 frames: unwinding by tables costs per frame, and
// every allocation paid for the 30 frames kept by default (the Ogg harness
// runs a fifth faster with 12), while ov_open_callbacks lies 8 frames deep
// at most under either leaking allocation.
// Include this in one file of a program only.
#pragma once

extern "C" const char* __lsan_default_suppressions() { return "leak:^ov_open_callbacks$\n"; }
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0:malloc_context_size=12"; }

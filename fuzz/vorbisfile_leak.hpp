// Leak checking for the harnesses that open Ogg Vorbis through
// libvorbisfile. Version 1.3.7 loses the list of stream serial numbers it
// has read (8 bytes) when ov_open_callbacks fails on a damaged stream: the
// headers are read into it, the failure path frees the file but not the
// list. The leak is the library's, so the leaks allocated below that
// function (which only libvorbisfile has; the reads it calls back into
// allocate nothing) are not reported; every other leak, ours included,
// still is. Include this in one file of a program only.
#pragma once

extern "C" const char* __lsan_default_suppressions() { return "leak:ov_open_callbacks\n"; }

/* The stand-in's picture and sound files: frames as PNG, the pulled audio
 * as a 16-bit stereo WAV written while it arrives. */
#ifndef CORVALEN_HOST_MEDIA_FILES_H
#define CORVALEN_HOST_MEDIA_FILES_H

#include <stdint.h>
#include <stdio.h>

/* 0 on success. `stride` is the bytes per row of RGBA pixels. */
int write_png_rgba(const char* path, const uint8_t* pixels, int32_t width, int32_t height, int32_t stride);

struct wav_writer {
  FILE* file;
  uint32_t rate;
  uint64_t frames;
};

/* Opens `path` with a header to be completed by wav_close; 0 on success. */
int wav_open(struct wav_writer* wav, const char* path, uint32_t rate);
/* Appends `frames` interleaved stereo frames; 0 on success. */
int wav_append(struct wav_writer* wav, const int16_t* samples, uint32_t frames);
/* Writes the final sizes into the header and closes; 0 on success. */
int wav_close(struct wav_writer* wav);

#endif

/*
 * Writes a frame through libpng's simplified API, and streams sound into a WAV file whose sizes
 * are known only at the end. Opening puts down a header for zero frames, appending writes samples
 * behind it and counts the frames, and closing goes back to overwrite the header from that count,
 * so the calls must come in that order.
 */
#include "media_files.h"

#include <png.h>
#include <string.h>

int write_png_rgba(const char* path, const uint8_t* pixels, int32_t width, int32_t height, int32_t stride) {
  png_image image;
  memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = (png_uint_32)width;
  image.height = (png_uint_32)height;
  image.format = PNG_FORMAT_RGBA;
  const int written = png_image_write_to_file(&image, path, 0, pixels, stride, NULL);
  png_image_free(&image);
  return written ? 0 : -1;
}

static void put_u16(uint8_t* out, uint16_t value) {
  out[0] = (uint8_t)(value & 0xFF);
  out[1] = (uint8_t)(value >> 8);
}

static void put_u32(uint8_t* out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[i] = (uint8_t)((value >> (8 * i)) & 0xFF);
}

/* The 44-byte header of a 16-bit stereo PCM file of `frames` frames. */
static void wav_header(uint8_t header[44], uint32_t rate, uint64_t frames) {
  const uint64_t data_bytes = frames * 4;
  /* A frame is two 16-bit samples, 4 bytes. The cap keeps 36 + data_size within 32 bits. 1000
     frames give 4000 here and 4036 as the RIFF size, which leaves out the first 8 header bytes. */
  const uint32_t data_size = data_bytes > 0xFFFFFFFFu - 36 ? 0xFFFFFFFFu - 36 : (uint32_t)data_bytes;
  memcpy(header, "RIFF", 4);
  put_u32(header + 4, 36 + data_size);
  memcpy(header + 8, "WAVEfmt ", 8);
  put_u32(header + 16, 16);
  put_u16(header + 20, 1);  /* PCM */
  put_u16(header + 22, 2);  /* stereo */
  put_u32(header + 24, rate);
  put_u32(header + 28, rate * 4);
  put_u16(header + 32, 4);
  put_u16(header + 34, 16);
  memcpy(header + 36, "data", 4);
  put_u32(header + 40, data_size);
}

int wav_open(struct wav_writer* wav, const char* path, uint32_t rate) {
  wav->file = fopen(path, "wb");
  wav->rate = rate;
  wav->frames = 0;
  if (wav->file == NULL) return -1;
  uint8_t header[44];
  wav_header(header, rate, 0);
  return fwrite(header, 1, sizeof header, wav->file) == sizeof header ? 0 : -1;
}

int wav_append(struct wav_writer* wav, const int16_t* samples, uint32_t frames) {
  /* Little-endian samples, as the host's machines and ours store them. */
  if (fwrite(samples, 4, frames, wav->file) != frames) return -1;
  wav->frames += frames;
  return 0;
}

int wav_close(struct wav_writer* wav) {
  uint8_t header[44];
  wav_header(header, wav->rate, wav->frames);
  int status = fseek(wav->file, 0, SEEK_SET) == 0 && fwrite(header, 1, sizeof header, wav->file) == sizeof header
                   ? 0
                   : -1;
  /* Closing writes out what is still buffered, so its failure counts even after a good header. */
  if (fclose(wav->file) != 0) status = -1;
  wav->file = NULL;
  return status;
}

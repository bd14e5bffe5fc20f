#include "json_text.h"

/* The JSON form of one byte of a string (at most 6 bytes) into `out`;
 * returns its length. */
static int escape_byte(unsigned char byte, char* out) {
  if (byte == '"' || byte == '\\') {
    out[0] = '\\';
    out[1] = (char)byte;
    return 2;
  }
  if (byte < 0x20) return sprintf(out, "\\u%04x", byte);
  out[0] = (char)byte;
  return 1;
}

char* append_json_string(char* out, const char* text) {
  *out++ = '"';
  for (const unsigned char* p = (const unsigned char*)text; *p != '\0'; ++p) out += escape_byte(*p, out);
  *out++ = '"';
  return out;
}

void write_json_string(FILE* file, const char* text) {
  char escaped[8];
  fputc('"', file);
  for (const unsigned char* p = (const unsigned char*)text; *p != '\0'; ++p) {
    fwrite(escaped, 1, (size_t)escape_byte(*p, escaped), file);
  }
  fputc('"', file);
}

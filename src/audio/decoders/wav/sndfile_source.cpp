/*
 * Connects libsndfile to a MemorySource: the source's address travels as the user pointer, and
 * each callback casts it back.
 */
#include "audio/decoders/wav/sndfile_source.hpp"

namespace corvalen::audio {
namespace {

MemorySource& source(void* handle) { return *static_cast<MemorySource*>(handle); }

SF_VIRTUAL_IO virtual_io() {
  SF_VIRTUAL_IO io{};
  io.get_filelen = [](void* handle) -> sf_count_t { return source(handle).size(); };
  io.seek = [](sf_count_t offset, int whence, void* handle) -> sf_count_t { return source(handle).seek(offset, whence); };
  io.read = [](void* out, sf_count_t count, void* handle) -> sf_count_t {
    // A negative count would become a huge size in the cast.
    return count <= 0 ? 0 : static_cast<sf_count_t>(source(handle).read(out, static_cast<std::size_t>(count)));
  };
  // The file is opened for reading only, so a write reports that nothing was written.
  io.write = [](const void*, sf_count_t, void*) -> sf_count_t { return 0; };
  io.tell = [](void* handle) -> sf_count_t { return source(handle).tell(); };
  return io;
}

}  // namespace

SndfileHandle open_sndfile(MemorySource& source, SF_INFO& info) {
  static SF_VIRTUAL_IO io = virtual_io();
  // libsndfile expects the format field to be zero when it opens a file for reading.
  info = SF_INFO{};
  return SndfileHandle(sf_open_virtual(&io, SFM_READ, &info, &source));
}

}  // namespace corvalen::audio

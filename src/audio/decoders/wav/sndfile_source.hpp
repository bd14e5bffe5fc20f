// libsndfile reading the shared file bytes through its virtual I/O.
#pragma once

#include <sndfile.h>

#include <memory>

#include "audio/decoders/codec/memory_source.hpp"

namespace corvalen::audio {

struct SndfileCloser {
  void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndfileHandle = std::unique_ptr<SNDFILE, SndfileCloser>;

// Opens the source for reading; `info` receives the format. Null on
// failure, with the reason in sf_strerror(nullptr). The source must outlive
// the handle.
SndfileHandle open_sndfile(MemorySource& source, SF_INFO& info);

}  // namespace corvalen::audio

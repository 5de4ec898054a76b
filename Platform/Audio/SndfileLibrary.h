#pragma once

#include <sndfile.h>

namespace Engine {

// libsndfile's functions, looked up when the first clip is read: the
// library brings the FLAC, Vorbis, Opus and MP3 codecs.
struct SndfileLibrary {
  static constexpr const char* SONAME = "libsndfile.so.1";

  decltype(&sf_open) open = nullptr;
  decltype(&sf_close) close = nullptr;
  decltype(&sf_readf_short) readfShort = nullptr;
  decltype(&sf_strerror) strerror = nullptr;

  // The library, loaded on the first call; null (said once in the log) when
  // it is missing or lacks a function.
  static const SndfileLibrary* Get();
};

}  // namespace Engine

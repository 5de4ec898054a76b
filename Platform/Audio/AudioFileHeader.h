#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Engine {

// The length and layout of a sound file read from its header alone, without
// the decoder library: the game loads every clip at start and a headless run
// never decodes one, so opening each through libsndfile (which sets up a
// whole Vorbis decoder to learn an OGG file's length) was most of the cost
// of loading them.
//
// Reads PCM and float WAV files and Ogg Vorbis files that end their stream
// normally; anything else (other codecs, chained or cut-off streams,
// malformed headers) is left to the decoder library: nullopt.
struct AudioFileHeader {
  int64_t frames = 0;
  int channels = 0;
  int frequency = 0;
  // Decoding costs more than copying samples (Ogg Vorbis).
  bool compressed = false;

  static std::optional<AudioFileHeader> Read(const std::string& path);
};

}  // namespace Engine

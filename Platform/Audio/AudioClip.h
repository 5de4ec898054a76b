#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "Core/Object.h"

namespace Engine {

struct SndfileLibrary;

// Sound data: 16-bit samples, interleaved when stereo. Shared by the sources
// that play it (std::shared_ptr); the back ends upload it on first play and
// drop their copy once nothing holds the clip any more.
//
// A clip loaded from a file reads only the file's header at load and decodes
// the samples the first time they are asked for: a clip that never plays
// (every clip of a headless run, whose back end only takes note) costs
// neither the decoding nor the memory. Main thread only, like every asset;
// a decoding started in the background works on a copy of the file's name
// alone and hands its samples over on the main thread.
class AudioClip : public Object {
 public:
  AudioClip(std::string name, std::vector<int16_t> samples, int channels, int frequency);

  // WAV, OGG Vorbis and whatever else libsndfile reads, mono or stereo. The
  // clip is named after the file without folder and extension. A file that
  // cannot be read gives one error line naming it and nullptr.
  static std::shared_ptr<AudioClip> LoadFile(const std::string& path);

  int channels() const { return _channels; }
  int frequency() const { return _frequency; }
  // Sample frames (one per channel group): the file header's count until
  // the samples are decoded, then what decoding gave.
  int64_t samples() const { return _frames; }
  float length() const { return _frequency > 0 ? static_cast<float>(samples()) / static_cast<float>(_frequency) : 0; }
  // Decodes on the first call; a file that has become unreadable since it
  // was loaded gives one error line and no samples.
  const std::vector<int16_t>& data() const;
  bool decoded() const { return _path.empty(); }
  // Whether decoding costs more than a copy: a compressed file (Ogg Vorbis,
  // or one only the decoder library reads). A minute of music is some 15 ms.
  bool costlyToDecode() const { return _compressed; }
  // Starts decoding on a worker thread (once); data() then waits for it.
  void DecodeInBackground() const;
  // True once data() will not wait: decoded, or decoding done.
  bool decodeReady() const;

 private:
  AudioClip(std::string name, std::string path, int64_t frames, int channels, int frequency, bool compressed);

  struct Decoded {
    std::vector<int16_t> samples;
    int64_t frames = 0;
    bool failed = false;
  };

  // Runs on the main thread or a worker: touches nothing but the file and
  // its own result.
  static Decoded DecodeFile(const SndfileLibrary* sf, const std::string& path, int channels);

  mutable std::vector<int16_t> _data;
  mutable std::future<Decoded> _decoding;
  mutable std::string _path;  // the file still to decode; empty once decoded
  mutable int64_t _frames;
  int _channels;
  int _frequency;
  bool _compressed = false;
};

}  // namespace Engine

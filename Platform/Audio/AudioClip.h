#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Core/Object.h"

namespace Engine {

// Decoded sound data: 16-bit samples, interleaved when stereo. Shared by the
// sources that play it (std::shared_ptr); the back ends upload it on first
// play and drop their copy once nothing holds the clip any more.
class AudioClip : public Object {
 public:
  AudioClip(std::string name, std::vector<int16_t> samples, int channels, int frequency);

  // WAV, OGG Vorbis and whatever else libsndfile reads, mono or stereo. The
  // clip is named after the file without folder and extension. A file that
  // cannot be read gives one error line naming it and nullptr.
  static std::shared_ptr<AudioClip> LoadFile(const std::string& path);

  int channels() const { return _channels; }
  int frequency() const { return _frequency; }
  // Sample frames (one per channel group).
  int64_t samples() const { return _channels > 0 ? static_cast<int64_t>(_data.size()) / _channels : 0; }
  float length() const { return _frequency > 0 ? static_cast<float>(samples()) / static_cast<float>(_frequency) : 0; }
  const std::vector<int16_t>& data() const { return _data; }

 private:
  std::vector<int16_t> _data;
  int _channels;
  int _frequency;
};

}  // namespace Engine

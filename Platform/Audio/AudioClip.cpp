#include "Audio/AudioClip.h"

#include <filesystem>

#include <sndfile.h>

#include "App/Debug.h"

namespace Engine {

AudioClip::AudioClip(std::string name_, std::vector<int16_t> samples, int channels, int frequency)
    : Object(std::move(name_)), _data(std::move(samples)), _channels(channels), _frequency(frequency) {}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) {
    Debug::LogError(fmt::format("Audio clip {} could not be read: {}", path, sf_strerror(nullptr)));
    return nullptr;
  }
  if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0) {
    sf_close(file);
    Debug::LogError(fmt::format("Audio clip {} has {} channels at {} Hz; only mono and stereo clips play", path,
                                info.channels, info.samplerate));
    return nullptr;
  }
  std::vector<int16_t> data(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
  sf_count_t read = sf_readf_short(file, data.data(), info.frames);
  sf_close(file);
  data.resize(static_cast<size_t>(read) * static_cast<size_t>(info.channels));
  std::string name = std::filesystem::path(path).stem().string();
  return std::make_shared<AudioClip>(std::move(name), std::move(data), info.channels, info.samplerate);
}

}  // namespace Engine

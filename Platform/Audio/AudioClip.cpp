/*
 * Turns sound files into clips whose samples arrive late. LoadFile settles only the layout, from
 * the header reader or else the decoder library. The samples come through data(), which decodes on
 * the spot or collects what DecodeInBackground started. A non-empty _path marks a clip still to be
 * decoded, and the const methods change the mutable members as decoding proceeds.
 */
#include "Audio/AudioClip.h"

#include <filesystem>

#include "App/Debug.h"
#include "Audio/AudioFileHeader.h"
#include "Audio/SndfileLibrary.h"

namespace Engine {

// _frames is computed from _data after the samples have moved there, which relies on _data being
// declared first. 2000 stereo samples make 1000 frames.
AudioClip::AudioClip(std::string name_, std::vector<int16_t> samples, int channels, int frequency)
    : Object(std::move(name_)),
      _data(std::move(samples)),
      _frames(channels > 0 ? static_cast<int64_t>(_data.size()) / channels : 0),
      _channels(channels),
      _frequency(frequency) {}

AudioClip::AudioClip(std::string name_, std::string path, int64_t frames, int channels, int frequency, bool compressed)
    : Object(std::move(name_)),
      _path(std::move(path)),
      _frames(frames),
      _channels(channels),
      _frequency(frequency),
      _compressed(compressed) {}

AudioClip::Decoded AudioClip::DecodeFile(const SndfileLibrary* sf, const std::string& path, int channels) {
  Decoded d;
  SF_INFO info{};
  SNDFILE* file = sf->open(path.c_str(), SFM_READ, &info);
  // The channel count must match the one found at load, because the clip keeps that count for
  // interpreting the samples.
  if (!file || info.channels != channels) {
    if (file) sf->close(file);
    d.failed = true;
    return d;
  }
  d.samples.resize(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
  sf_count_t read = sf->readfShort(file, d.samples.data(), info.frames);
  sf->close(file);
  // The read returns frames, not samples, so a file that ends early is trimmed to what arrived:
  // 900 stereo frames leave 1800 samples.
  d.samples.resize(static_cast<size_t>(read) * static_cast<size_t>(info.channels));
  d.frames = read;
  return d;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& path) {
  SF_INFO info{};
  bool compressed = true;  // unless the header says otherwise: the decoder library may have anything to do
  if (auto header = AudioFileHeader::Read(path)) {
    compressed = header->compressed;
    info.frames = header->frames;
    info.channels = header->channels;
    info.samplerate = header->frequency;
  } else {
    const SndfileLibrary* sf = SndfileLibrary::Get();
    if (!sf) return nullptr;  // said once, by the loader
    SNDFILE* file = sf->open(path.c_str(), SFM_READ, &info);
    if (!file) {
      Debug::LogError(fmt::format("Audio clip {} could not be read: {}", path, sf->strerror(nullptr)));
      return nullptr;
    }
    sf->close(file);
  }
  if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0) {
    Debug::LogError(fmt::format("Audio clip {} has {} channels at {} Hz; only mono and stereo clips play", path,
                                info.channels, info.samplerate));
    return nullptr;
  }
  std::string name = std::filesystem::path(path).stem().string();
  return std::shared_ptr<AudioClip>(
      new AudioClip(std::move(name), path, info.frames, info.channels, info.samplerate, compressed));
}

void AudioClip::DecodeInBackground() const {
  if (_path.empty() || _decoding.valid()) return;
  // Loaded (and a missing library said) here, on the main thread.
  const SndfileLibrary* sf = SndfileLibrary::Get();
  if (!sf) return;
  // std::async copies the path, so data() may empty _path while the worker runs. Destroying the
  // clip before then waits for the worker.
  _decoding = std::async(std::launch::async, &AudioClip::DecodeFile, sf, _path, _channels);
}

bool AudioClip::decodeReady() const {
  // Also true when no background decoding was started; data() then decodes within the call.
  return _path.empty() || !_decoding.valid() ||
         _decoding.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

const std::vector<int16_t>& AudioClip::data() const {
  if (_path.empty()) return _data;
  const std::string path = std::move(_path);
  // Cleared before the outcome is known, so a failed decode is not tried or reported again: later
  // calls return the empty _data.
  _path.clear();
  Decoded d;
  if (_decoding.valid()) {
    // Waits for the worker if needed and leaves the future invalid.
    d = _decoding.get();
  } else {
    const SndfileLibrary* sf = SndfileLibrary::Get();
    if (!sf) {  // said once, by the loader
      _frames = 0;
      return _data;
    }
    d = DecodeFile(sf, path, _channels);
  }
  if (d.failed) {
    Debug::LogError(
        fmt::format("Audio clip {} could not be decoded: the file has changed or gone since it was loaded", path),
        this);
    _frames = 0;
    return _data;
  }
  _data = std::move(d.samples);
  _frames = d.frames;
  return _data;
}

}  // namespace Engine

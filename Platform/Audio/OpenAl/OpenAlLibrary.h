#pragma once

#include <AL/al.h>
#include <AL/alc.h>

namespace Engine {

// OpenAL's functions, looked up when a sound device is first opened: a run
// without a window plays into the null back end and never loads OpenAL (nor
// the ALSA, PulseAudio or JACK libraries it loads in turn).
struct OpenAlLibrary {
  static constexpr const char* SONAME = "libopenal.so.1";
  // Only to quiet the ALSA library's own error lines; optional.
  static constexpr const char* ALSA_SONAME = "libasound.so.2";

  decltype(&::alGetError) alGetError = nullptr;
  decltype(&::alDistanceModel) alDistanceModel = nullptr;
  decltype(&::alGenBuffers) alGenBuffers = nullptr;
  decltype(&::alDeleteBuffers) alDeleteBuffers = nullptr;
  decltype(&::alBufferData) alBufferData = nullptr;
  decltype(&::alGenSources) alGenSources = nullptr;
  decltype(&::alDeleteSources) alDeleteSources = nullptr;
  decltype(&::alSourcei) alSourcei = nullptr;
  decltype(&::alSourcef) alSourcef = nullptr;
  decltype(&::alSource3f) alSource3f = nullptr;
  decltype(&::alGetSourcei) alGetSourcei = nullptr;
  decltype(&::alGetSourcef) alGetSourcef = nullptr;
  decltype(&::alSourcePlay) alSourcePlay = nullptr;
  decltype(&::alSourcePause) alSourcePause = nullptr;
  decltype(&::alSourceStop) alSourceStop = nullptr;
  decltype(&::alcOpenDevice) alcOpenDevice = nullptr;
  decltype(&::alcCloseDevice) alcCloseDevice = nullptr;
  decltype(&::alcCreateContext) alcCreateContext = nullptr;
  decltype(&::alcDestroyContext) alcDestroyContext = nullptr;
  decltype(&::alcMakeContextCurrent) alcMakeContextCurrent = nullptr;
  decltype(&::alcGetCurrentContext) alcGetCurrentContext = nullptr;
  decltype(&::alcGetString) alcGetString = nullptr;
  decltype(&::alcGetIntegerv) alcGetIntegerv = nullptr;
  decltype(&::alcIsExtensionPresent) alcIsExtensionPresent = nullptr;
  decltype(&::alcGetProcAddress) alcGetProcAddress = nullptr;
  // From the ALSA library when it is there, else null.
  using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
  int (*sndLibErrorSetHandler)(AlsaErrorHandler handler) = nullptr;

  // The library, loaded on the first call; null (said once in the log) when
  // it is missing or lacks a function.
  static const OpenAlLibrary* Get();
};

}  // namespace Engine

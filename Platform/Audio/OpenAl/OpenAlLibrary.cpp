/*
 * Fills one table of function pointers from the OpenAL shared library and hands out its address,
 * or null when the library or a required function is missing. Get runs the loader on its first
 * call and keeps the answer, so callers can ask again cheaply. The ALSA hook is looked up last and
 * does not affect success.
 */
#include "Audio/OpenAl/OpenAlLibrary.h"

#include "App/SharedLibrary.h"

namespace Engine {

namespace {
const OpenAlLibrary* LoadOpenAl() {
  // Static, because the pointers in the table lead into this library and are good only while it
  // stays loaded.
  static std::unique_ptr<SharedLibrary> library = SharedLibrary::Open(OpenAlLibrary::SONAME, "sound is not played");
  if (!library) return nullptr;
  static OpenAlLibrary al;
  const SharedLibrary& l = *library;
  bool ok = l.Bind(al.alGetError, "alGetError");
  // &= does not short-circuit, so the remaining names are still looked up after one fails.
  ok &= l.Bind(al.alDistanceModel, "alDistanceModel");
  ok &= l.Bind(al.alGenBuffers, "alGenBuffers");
  ok &= l.Bind(al.alDeleteBuffers, "alDeleteBuffers");
  ok &= l.Bind(al.alBufferData, "alBufferData");
  ok &= l.Bind(al.alGenSources, "alGenSources");
  ok &= l.Bind(al.alDeleteSources, "alDeleteSources");
  ok &= l.Bind(al.alSourcei, "alSourcei");
  ok &= l.Bind(al.alSourcef, "alSourcef");
  ok &= l.Bind(al.alSource3f, "alSource3f");
  ok &= l.Bind(al.alGetSourcei, "alGetSourcei");
  ok &= l.Bind(al.alGetSourcef, "alGetSourcef");
  ok &= l.Bind(al.alSourcePlay, "alSourcePlay");
  ok &= l.Bind(al.alSourcePause, "alSourcePause");
  ok &= l.Bind(al.alSourceStop, "alSourceStop");
  ok &= l.Bind(al.alcOpenDevice, "alcOpenDevice");
  ok &= l.Bind(al.alcCloseDevice, "alcCloseDevice");
  ok &= l.Bind(al.alcCreateContext, "alcCreateContext");
  ok &= l.Bind(al.alcDestroyContext, "alcDestroyContext");
  ok &= l.Bind(al.alcMakeContextCurrent, "alcMakeContextCurrent");
  ok &= l.Bind(al.alcGetCurrentContext, "alcGetCurrentContext");
  ok &= l.Bind(al.alcGetString, "alcGetString");
  ok &= l.Bind(al.alcGetIntegerv, "alcGetIntegerv");
  ok &= l.Bind(al.alcIsExtensionPresent, "alcIsExtensionPresent");
  ok &= l.Bind(al.alcGetProcAddress, "alcGetProcAddress");
  if (!ok) return nullptr;
  static std::unique_ptr<SharedLibrary> alsa = SharedLibrary::Open(OpenAlLibrary::ALSA_SONAME, {});
  // Without ALSA or this symbol the load still succeeds and the pointer may be null, so test it
  // before calling.
  if (alsa) alsa->Bind(al.sndLibErrorSetHandler, "snd_lib_error_set_handler");
  return &al;
}
}  // namespace

const OpenAlLibrary* OpenAlLibrary::Get() {
  // A null result is kept too: a failed load is not tried again in this run.
  static const OpenAlLibrary* al = LoadOpenAl();
  return al;
}

}  // namespace Engine

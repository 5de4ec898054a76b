/*
 * Loads libsndfile once into a static function table and hands out its address, or null if the
 * library or one of the four functions is missing.
 */
#include "Audio/SndfileLibrary.h"

#include "App/SharedLibrary.h"

namespace Engine {

namespace {
const SndfileLibrary* LoadSndfile() {
  static std::unique_ptr<SharedLibrary> library =
      SharedLibrary::Open(SndfileLibrary::SONAME, "audio clips are not read");
  if (!library) return nullptr;
  static SndfileLibrary sf;
  const SharedLibrary& l = *library;
  bool ok = l.Bind(sf.open, "sf_open");
  ok &= l.Bind(sf.close, "sf_close");
  ok &= l.Bind(sf.readfShort, "sf_readf_short");
  ok &= l.Bind(sf.strerror, "sf_strerror");
  return ok ? &sf : nullptr;
}
}  // namespace

const SndfileLibrary* SndfileLibrary::Get() {
  // Initialised once, even when several threads ask first together; failure is remembered too.
  static const SndfileLibrary* sf = LoadSndfile();
  return sf;
}

}  // namespace Engine

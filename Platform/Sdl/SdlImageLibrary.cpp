/*
 * Opens SDL_image at run time, binds its functions into one table and records which library file
 * they came from. Get loads once and keeps the outcome, failure included, while Loaded only reads
 * the pointer a successful load leaves. Accepts checks a stored identity against the loaded
 * library or, before that, the file on disk.
 */
#include "Sdl/SdlImageLibrary.h"

#include <sys/stat.h>

#include <sstream>

#include "App/Debug.h"
#include "App/SharedLibrary.h"

namespace Engine {

namespace {
const SdlImageLibrary* g_loaded = nullptr;

// The size and modification time of the file at `path`, as a line each;
// empty when it cannot be read.
std::string FileStamp(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  // Seconds and nanoseconds become one number: 2 s and 5 ns give 2000000005.
  return fmt::format("{}\n{}", static_cast<long long>(st.st_size),
                     static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec);
}

const SdlImageLibrary* LoadSdlImage() {
  static std::unique_ptr<SharedLibrary> library =
      SharedLibrary::Open(SdlImageLibrary::SONAME, "pictures are not read, drawn or saved");
  if (!library) return nullptr;
  static SdlImageLibrary img;
  const SharedLibrary& l = *library;
  // The &= does not short-circuit, so the later functions are looked up even after one is missing.
  bool ok = l.Bind(img.load, "IMG_Load");
  ok &= l.Bind(img.isSvg, "IMG_isSVG");
  ok &= l.Bind(img.loadSvgRw, "IMG_LoadSVG_RW");
  ok &= l.Bind(img.loadSizedSvgRw, "IMG_LoadSizedSVG_RW");
  ok &= l.Bind(img.savePng, "IMG_SavePNG");
  decltype(&IMG_Linked_Version) linkedVersion = nullptr;
  ok &= l.Bind(linkedVersion, "IMG_Linked_Version");
  if (!ok) return nullptr;
  const SDL_version* v = linkedVersion();
  const std::string path = l.path();
  const std::string stamp = FileStamp(path);
  // Without a file to point at, nothing made here is kept for later runs.
  if (v && !stamp.empty())
    img.identity = fmt::format("SDL_image {}.{}.{}\n{}\n{}", v->major, v->minor, v->patch, path, stamp);
  // Set only once every function is bound, so Loaded cannot return a partly filled table.
  g_loaded = &img;
  return &img;
}
}  // namespace

const SdlImageLibrary* SdlImageLibrary::Get() {
  static const SdlImageLibrary* img = LoadSdlImage();
  return img;
}

const SdlImageLibrary* SdlImageLibrary::Loaded() { return g_loaded; }

bool SdlImageLibrary::Accepts(const std::string& identity) {
  if (identity.empty()) return false;
  if (const SdlImageLibrary* img = Loaded()) return identity == img->identity;
  return SameFile(identity);
}

bool SdlImageLibrary::SameFile(const std::string& identity) {
  std::istringstream lines(identity);
  std::string version, path;
  if (!std::getline(lines, version) || !std::getline(lines, path) || path.empty()) return false;
  const std::string stamp = FileStamp(path);
  // Rebuilt from the identity's own first two lines and a fresh stamp, so a changed size or time
  // makes it differ.
  return !stamp.empty() && identity == fmt::format("{}\n{}\n{}", version, path, stamp);
}

}  // namespace Engine

#include "Sdl/SdlImageLibrary.h"

#include "App/SharedLibrary.h"

namespace Engine {

namespace {
const SdlImageLibrary* LoadSdlImage() {
  static std::unique_ptr<SharedLibrary> library =
      SharedLibrary::Open(SdlImageLibrary::SONAME, "pictures are not read, drawn or saved");
  if (!library) return nullptr;
  static SdlImageLibrary img;
  const SharedLibrary& l = *library;
  bool ok = l.Bind(img.load, "IMG_Load");
  ok &= l.Bind(img.isSvg, "IMG_isSVG");
  ok &= l.Bind(img.loadSvgRw, "IMG_LoadSVG_RW");
  ok &= l.Bind(img.loadSizedSvgRw, "IMG_LoadSizedSVG_RW");
  ok &= l.Bind(img.savePng, "IMG_SavePNG");
  return ok ? &img : nullptr;
}
}  // namespace

const SdlImageLibrary* SdlImageLibrary::Get() {
  static const SdlImageLibrary* img = LoadSdlImage();
  return img;
}

}  // namespace Engine

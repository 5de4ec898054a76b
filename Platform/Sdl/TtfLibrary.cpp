/*
 * Loads SDL_ttf at run time and binds its functions by name, once per process. The outcome is kept
 * in a static, so a failed load stays null and is not tried again.
 */
#include "Sdl/TtfLibrary.h"

#include "App/SharedLibrary.h"

namespace Engine {

namespace {
const TtfLibrary* LoadTtf() {
  static std::unique_ptr<SharedLibrary> library = SharedLibrary::Open(TtfLibrary::SONAME, "text is not drawn");
  if (!library) return nullptr;
  static TtfLibrary ttf;
  const SharedLibrary& l = *library;
  // &= does not short-circuit, so each Bind runs even after one has failed; a single failure makes
  // the result null.
  bool ok = l.Bind(ttf.init, "TTF_Init");
  ok &= l.Bind(ttf.quit, "TTF_Quit");
  ok &= l.Bind(ttf.openFont, "TTF_OpenFont");
  ok &= l.Bind(ttf.closeFont, "TTF_CloseFont");
  ok &= l.Bind(ttf.setFontStyle, "TTF_SetFontStyle");
  ok &= l.Bind(ttf.setFontSize, "TTF_SetFontSize");
  ok &= l.Bind(ttf.fontLineSkip, "TTF_FontLineSkip");
  ok &= l.Bind(ttf.fontAscent, "TTF_FontAscent");
  ok &= l.Bind(ttf.fontFaceStyleName, "TTF_FontFaceStyleName");
  ok &= l.Bind(ttf.sizeUtf8, "TTF_SizeUTF8");
  ok &= l.Bind(ttf.renderUtf8Blended, "TTF_RenderUTF8_Blended");
  return ok ? &ttf : nullptr;
}
}  // namespace

const TtfLibrary* TtfLibrary::Get() {
  static const TtfLibrary* ttf = LoadTtf();
  return ttf;
}

}  // namespace Engine

// A translation table's text as the language service reads it, then each
// text laid out the way a label shows it: rich text parsed, measured with
// the fixed metrics and with the real font (invalid UTF-8 included).
#include "App/Debug.h"
#include "FuzzWorld.h"
#include "I18n/I18nResourcesManager.h"
#include "Sdl/TtfFontMetrics.h"
#include "Sdl/TtfFonts.h"
#include "UI/FixedFontMetrics.h"
#include "UI/RichText.h"
#include "UI/TextLayout.h"

using InkDojo::Fuzzing::FuzzWorld;
using Trelvo::Corvane::I18nResourcesManager;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzWorld::Init();
  Engine::Debug::ClearCaptured();
  static Engine::TtfFonts fonts;
  static Engine::TtfFontMetrics ttf(fonts);
  I18nResourcesManager::Table table;
  if (!I18nResourcesManager::ParseTable(FuzzWorld::Text(data, size), "I18n/Fuzz", table)) return 0;
  Engine::TextSettings settings;
  settings.rect = Engine::Rect(0, 0, 300, 120);
  settings.bestFit = true;
  for (const auto& [key, text] : table) {
    auto runs = Engine::RichText::Parse(text);
    (void)Engine::RichText::PlainText(runs);
    (void)Engine::TextLayout::Build(runs, settings, Engine::FixedFontMetrics::Instance());
    (void)Engine::TextLayout::Build(runs, settings, ttf);
  }
  return 0;
}

// The program's JSON reader against the library's own parser: for any text,
// both build the same tree (member order, each number's kind and value,
// the sign of zero) or both refuse it. The reader is a fast path in front of
// the library, so a difference here is a content file that loads wrongly.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Core/JsonText.h"

namespace {

// Nesting of the raw text, strings skipped. The library's tree builder is
// quadratic in depth, so deep inputs are left to the other targets.
int Depth(std::string_view text) {
  int depth = 0, deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

template <class J>
bool Same(const J& a, const J& b) {
  if (a.type() != b.type()) return false;
  if (a.is_object()) {
    if (a.size() != b.size()) return false;
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
      if (ia.key() != ib.key() || !Same(ia.value(), ib.value())) return false;
    return true;
  }
  if (a.is_array()) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (!Same(a[i], b[i])) return false;
    return true;
  }
  if (a.is_number_float()) {
    const double x = a.template get<double>(), y = b.template get<double>();
    return std::signbit(x) == std::signbit(y) && x == y;
  }
  return a == b;
}

template <class J>
void Compare(std::string_view text) {
  J ours;
  std::string why;
  const bool oursOk = Engine::JsonText::TryParse(text, ours, why);
  J theirs;
  bool theirsOk = true;
  try {
    theirs = J::parse(text);
  } catch (const std::exception&) {
    theirsOk = false;
  }
  if (oursOk != theirsOk) {
    std::fprintf(stderr, "reader %s, library %s (%s)\n", oursOk ? "accepts" : "refuses",
                 theirsOk ? "accepts" : "refuses", why.c_str());
    std::abort();
  }
  if (oursOk && !Same(ours, theirs)) {
    std::fprintf(stderr, "trees differ:\n%s\n%s\n", Engine::JsonText::Dump(ours).c_str(),
                 Engine::JsonText::Dump(theirs).c_str());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (Depth(text) > 200) return 0;
  Compare<Engine::Json>(text);
  Compare<nlohmann::json>(text);
  return 0;
}

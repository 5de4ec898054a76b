#pragma once

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// A quick reader of well-formed JSON text that reports what it reads to a
// handler with the library's SAX interface (null, boolean, number_integer,
// number_unsigned, number_float, string, start_object, key, end_object,
// start_array, end_array), event for event as the library's own parser
// would. It gives up (returns false) on anything it is not sure of: bad
// syntax, invalid UTF-8, a number outside the range of its type, a byte
// order mark, a handler that refuses an event. The caller then parses the
// text again with the library, whose answer (and error message) stands; the
// handler must be a fresh one for that.
//
// Content is read at every start, so this is about speed: strings are copied
// in runs, not byte by byte, and numbers convert without a copy.
class JsonScanner {
 public:
  template <class Sax>
  static bool Run(std::string_view text, Sax& sax) {
    JsonScanner s(text);
    return s.Document(sax);
  }

 private:
  explicit JsonScanner(std::string_view text) : _p(text.data()), _end(text.data() + text.size()) {}

  void SkipSpace() {
    while (_p < _end && (*_p == ' ' || *_p == '\n' || *_p == '\r' || *_p == '\t')) ++_p;
  }

  bool Literal(std::string_view word) {
    if (static_cast<size_t>(_end - _p) < word.size() || std::string_view(_p, word.size()) != word) return false;
    _p += word.size();
    return true;
  }

  static int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  bool Hex4(uint32_t& out) {
    if (_end - _p < 4) return false;
    out = 0;
    for (int i = 0; i < 4; ++i) {
      int h = Hex(_p[i]);
      if (h < 0) return false;
      out = out * 16 + static_cast<uint32_t>(h);
    }
    _p += 4;
    return true;
  }

  static void AppendUtf8(std::string& s, uint32_t cp) {
    if (cp < 0x80) {
      s += static_cast<char>(cp);
    } else if (cp < 0x800) {
      s += static_cast<char>(0xC0 | (cp >> 6));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      s += static_cast<char>(0xE0 | (cp >> 12));
      s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      s += static_cast<char>(0xF0 | (cp >> 18));
      s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  // One multi-byte UTF-8 sequence at _p (RFC 3629: no overlong forms, no
  // surrogates, nothing past U+10FFFF), the same ranges the library accepts.
  bool Utf8Sequence() {
    auto in = [](unsigned char c, unsigned lo, unsigned hi) { return c >= lo && c <= hi; };
    const auto* u = reinterpret_cast<const unsigned char*>(_p);
    const std::ptrdiff_t left = _end - _p;
    unsigned char c = u[0];
    int n = 0;
    unsigned lo = 0x80, hi = 0xBF;
    if (in(c, 0xC2, 0xDF)) {
      n = 2;
    } else if (c == 0xE0) {
      n = 3, lo = 0xA0;
    } else if (in(c, 0xE1, 0xEC) || in(c, 0xEE, 0xEF)) {
      n = 3;
    } else if (c == 0xED) {
      n = 3, hi = 0x9F;
    } else if (c == 0xF0) {
      n = 4, lo = 0x90;
    } else if (in(c, 0xF1, 0xF3)) {
      n = 4;
    } else if (c == 0xF4) {
      n = 4, hi = 0x8F;
    } else {
      return false;
    }
    if (left < n || !in(u[1], lo, hi)) return false;
    for (int i = 2; i < n; ++i)
      if (!in(u[i], 0x80, 0xBF)) return false;
    _p += n;
    return true;
  }

  // Moves past plain ASCII (no quote, backslash, control byte or byte above
  // 0x7F), eight bytes at a time.
  void SkipPlainAscii() {
    constexpr uint64_t ONES = 0x0101010101010101ULL, HIGH = 0x8080808080808080ULL;
    auto hasZero = [](uint64_t v) { return (v - ONES) & ~v & HIGH; };
    while (_end - _p >= 8) {
      uint64_t w = 0;
      std::memcpy(&w, _p, 8);
      const uint64_t special =
          hasZero(w ^ (ONES * '"')) | hasZero(w ^ (ONES * '\\')) | ((w - ONES * 0x20) & ~w & HIGH) | (w & HIGH);
      if (special) return;
      _p += 8;
    }
  }

  // A string whose opening quote is at _p; `out` receives its value.
  bool String(std::string& out) {
    ++_p;
    out.clear();
    for (;;) {
      const char* run = _p;
      SkipPlainAscii();
      while (_p < _end) {
        const auto c = static_cast<unsigned char>(*_p);
        if (c == '"' || c == '\\' || c < 0x20) break;
        if (c < 0x80) {
          ++_p;
        } else if (!Utf8Sequence()) {
          return false;
        }
      }
      out.append(run, static_cast<size_t>(_p - run));
      if (_p >= _end) return false;
      const char c = *_p;
      if (c == '"') {
        ++_p;
        return true;
      }
      if (c != '\\' || ++_p >= _end) return false;  // a control character, or text ends
      switch (*_p++) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          uint32_t cp = 0;
          if (!Hex4(cp)) return false;
          if (cp >= 0xDC00 && cp <= 0xDFFF) return false;
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            uint32_t low = 0;
            if (_end - _p < 2 || _p[0] != '\\' || _p[1] != 'u') return false;
            _p += 2;
            if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          AppendUtf8(out, cp);
          break;
        }
        default: return false;
      }
    }
  }

  template <class Sax>
  bool Number(Sax& sax) {
    const char* start = _p;
    const bool negative = *_p == '-';
    if (negative) ++_p;
    auto digit = [this] { return _p < _end && *_p >= '0' && *_p <= '9'; };
    if (!digit()) return false;
    if (*_p == '0') {
      ++_p;
    } else {
      while (digit()) ++_p;
    }
    bool integer = true;
    if (_p < _end && *_p == '.') {
      integer = false;
      ++_p;
      if (!digit()) return false;
      while (digit()) ++_p;
    }
    if (_p < _end && (*_p == 'e' || *_p == 'E')) {
      integer = false;
      ++_p;
      if (_p < _end && (*_p == '+' || *_p == '-')) ++_p;
      if (!digit()) return false;
      while (digit()) ++_p;
    }
    if (integer) {
      // Whole numbers the library would read as 64-bit integers; beyond
      // that it falls back to a double, which is left to it.
      uint64_t v = 0;
      for (const char* d = start + (negative ? 1 : 0); d < _p; ++d) {
        const auto digitValue = static_cast<uint64_t>(*d - '0');
        if (v > (UINT64_MAX - digitValue) / 10) return false;
        v = v * 10 + digitValue;
      }
      if (!negative) return sax.number_unsigned(v);
      if (v > static_cast<uint64_t>(INT64_MAX) + 1) return false;
      return sax.number_integer(v == static_cast<uint64_t>(INT64_MAX) + 1 ? INT64_MIN : -static_cast<int64_t>(v));
    }
    double d = 0;
    auto [end, ec] = std::from_chars(start, _p, d);
    if (ec != std::errc() || end != _p || !std::isfinite(d)) return false;
    _token.assign(start, _p);
    return sax.number_float(d, _token);
  }

  template <class Sax>
  bool Value(Sax& sax) {
    if (_p >= _end) return false;
    switch (*_p) {
      case '"':
        if (!String(_string)) return false;
        return sax.string(_string);
      case 't': return Literal("true") && sax.boolean(true);
      case 'f': return Literal("false") && sax.boolean(false);
      case 'n': return Literal("null") && sax.null();
      default: return Number(sax);
    }
  }

  // The whole text: one value between optional white space, read without
  // recursion (the nesting lives in _open).
  template <class Sax>
  bool Document(Sax& sax) {
    if (_p < _end && static_cast<unsigned char>(*_p) == 0xEF) return false;  // a byte order mark: the library's
    SkipSpace();
    for (;;) {
      // A value is expected here.
      if (_p >= _end) return false;
      if (*_p == '{') {
        ++_p;
        if (!sax.start_object(static_cast<std::size_t>(-1))) return false;
        SkipSpace();
        if (_p < _end && *_p == '}') {
          ++_p;
          if (!sax.end_object()) return false;
        } else {
          _open.push_back('{');
          if (!Key(sax)) return false;
          continue;
        }
      } else if (*_p == '[') {
        ++_p;
        if (!sax.start_array(static_cast<std::size_t>(-1))) return false;
        SkipSpace();
        if (_p < _end && *_p == ']') {
          ++_p;
          if (!sax.end_array()) return false;
        } else {
          _open.push_back('[');
          continue;
        }
      } else if (!Value(sax)) {
        return false;
      }
      // A value has ended: close containers or move to the next member.
      for (;;) {
        SkipSpace();
        if (_open.empty()) return _p == _end;
        if (_p >= _end) return false;
        const char c = *_p++;
        if (c == ',') {
          SkipSpace();
          if (_open.back() == '{' && !Key(sax)) return false;
          break;
        }
        if (c == (_open.back() == '{' ? '}' : ']')) {
          _open.pop_back();
          if (!(c == '}' ? sax.end_object() : sax.end_array())) return false;
          continue;
        }
        return false;
      }
      SkipSpace();
    }
  }

  // `"key" :` of an object member, white space before it skipped.
  template <class Sax>
  bool Key(Sax& sax) {
    if (_p >= _end || *_p != '"' || !String(_string) || !sax.key(_string)) return false;
    SkipSpace();
    if (_p >= _end || *_p != ':') return false;
    ++_p;
    SkipSpace();
    return true;
  }

  const char* _p;
  const char* _end;
  std::vector<char> _open;  // '{' or '[' per container being read
  std::string _string;
  std::string _token;
};

}  // namespace Engine

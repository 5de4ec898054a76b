/*
 * Wraps styled runs into lines and places them in a rectangle. For one base size, the runs are cut
 * into measured words, spaces and breaks, these are gathered greedily into lines, and the lines
 * are aligned and turned into positioned pieces. Best fit repeats that whole pass at other base
 * sizes, steering a binary search by the fits flag. Each pass needs a new Builder, because its
 * lists only grow.
 */
#include "UI/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "UI/FontMetrics.h"
#include "UI/Utf8.h"

namespace Engine {

namespace {

constexpr float EPS = 0.001f;

// A word, a space or a line break of one run, measured.
struct Atom {
  int run = 0;
  std::string text;
  float width = 0;
  bool space = false;
  bool lineBreak = false;
  int size = 0;
};

struct LineAtoms {
  std::vector<Atom> atoms;
  float width = 0;
  int breakSize = 0;  // the size of the line break that ended it, if any

  // Spaces alone do not count, so a word too wide for a fresh line does not leave an empty line
  // above it.
  bool HasContent() const {
    return std::any_of(atoms.begin(), atoms.end(), [](const Atom& a) { return !a.space; });
  }
  void TrimTrailingSpaces() {
    while (!atoms.empty() && atoms.back().space) {
      width -= atoms.back().width;
      atoms.pop_back();
    }
  }
  void Append(const Atom& a) {
    width += a.width;
    // Joins neighbouring pieces of one run, so the characters of a split word become one atom
    // again on each line.
    if (!atoms.empty() && atoms.back().run == a.run && !atoms.back().space && !a.space) {
      atoms.back().text += a.text;
      atoms.back().width += a.width;
    } else {
      atoms.push_back(a);
    }
  }
};

class Builder {
 public:
  Builder(const std::vector<TextRun>& runs, const TextSettings& s, const FontMetrics& m, int baseSize)
      : _runs(runs), _s(s), _m(m), _baseSize(baseSize) {}

  TextLayout Build() {
    TextLayout out;
    out.fontSize = _baseSize;
    if (_runs.empty()) return out;
    MakeAtoms();
    BreakLines();
    Place(out);
    return out;
  }

 private:
  int SizeOf(const TextRun& r) const {
    if (r.size <= 0) return _baseSize;
    // A tag's size keeps its proportion to the label's: with fontSize 14 and a base size of 7, a
    // tag of 28 gives 14.
    float scale = _s.fontSize > 0 ? static_cast<float>(_baseSize) / static_cast<float>(_s.fontSize) : 1.0f;
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(r.size) * scale)));
  }
  float Measure(int run, std::string_view text) const {
    const TextRun& r = _runs[run];
    return _m.Advance(_s.font, SizeOf(r), r.bold || _s.bold, r.italic || _s.italic, text);
  }

  void MakeAtoms() {
    for (int i = 0; i < static_cast<int>(_runs.size()); ++i) {
      const TextRun& r = _runs[i];
      if (r.lineBreak) {
        _atoms.push_back({i, {}, 0, false, true, SizeOf(r)});
        continue;
      }
      const std::string& t = r.text;
      size_t j = 0;
      while (j < t.size()) {
        // Comparing bytes works on UTF-8, where an ASCII byte is never part of a longer sequence.
        bool space = t[j] == ' ' || t[j] == '\t';
        size_t k = j + 1;
        if (!space)
          while (k < t.size() && t[k] != ' ' && t[k] != '\t') ++k;
        // A tab is measured and drawn as one space.
        std::string piece = space ? std::string(" ") : t.substr(j, k - j);
        float w = Measure(i, piece);
        _atoms.push_back({i, std::move(piece), w, space, false, SizeOf(r)});
        j = k;
      }
    }
  }

  void NewLine() {
    _lines.back().TrimTrailingSpaces();
    _lines.emplace_back();
  }

  void BreakLines() {
    _lines.emplace_back();
    float maxW = _s.rect.width;
    size_t i = 0;
    while (i < _atoms.size()) {
      const Atom& a = _atoms[i];
      if (a.lineBreak) {
        _lines.back().breakSize = a.size;
        NewLine();
        ++i;
        continue;
      }
      // Spaces never start a new line; they may run past the edge and are trimmed when the line
      // ends.
      if (a.space) {
        _lines.back().Append(a);
        ++i;
        continue;
      }
      // A word may span several runs ("<b>HI</b>T").
      size_t k = i;
      float wordW = 0;
      while (k < _atoms.size() && !_atoms[k].space && !_atoms[k].lineBreak) wordW += _atoms[k++].width;
      // With a limit of 100, a word of 60 and a space of 10 make 70; a word of 40 would make 110,
      // so it starts the next line.
      if (_s.wrap && _lines.back().HasContent() && _lines.back().width + wordW > maxW + EPS) NewLine();
      if (_s.wrap && _lines.back().width + wordW > maxW + EPS) {
        // Longer than a whole line: break it between code points.
        _wordBroken = true;
        for (size_t m = i; m < k; ++m) {
          const Atom& part = _atoms[m];
          for (size_t c = 0; c < part.text.size();) {
            size_t next = Utf8::Next(part.text, c);
            Atom ch = part;
            ch.text = part.text.substr(c, next - c);
            ch.width = Measure(part.run, ch.text);
            // The first character of a line goes in even when it is wider than the limit, so no
            // empty line is made before it.
            if (_lines.back().HasContent() && _lines.back().width + ch.width > maxW + EPS) NewLine();
            _lines.back().Append(ch);
            c = next;
          }
        }
      } else {
        for (size_t m = i; m < k; ++m) _lines.back().Append(_atoms[m]);
      }
      i = k;
    }
    _lines.back().TrimTrailingSpaces();
  }

  void Place(TextLayout& out) {
    struct Metrics {
      int size;
      float height, ascent;
    };
    std::vector<Metrics> metrics;
    float total = 0;
    for (const LineAtoms& line : _lines) {
      int size = 0;
      for (const Atom& a : line.atoms) size = std::max(size, a.size);
      // An empty line takes its height from the break that ended it; an empty last line has none
      // and uses the base size.
      if (size == 0) size = line.breakSize > 0 ? line.breakSize : _baseSize;
      float h = _m.LineHeight(_s.font, size) * _s.lineSpacing;
      // Lines are dropped from the first one that does not fit: at height 40 and 16 per line, two
      // are kept because three need 48. Even the first line can be dropped.
      if (_s.truncate && total + h > _s.rect.height + EPS) {
        out.truncated = true;
        break;
      }
      total += h;
      metrics.push_back({size, h, _m.Ascent(_s.font, size)});
    }

    float hFrac = HorizontalFraction(_s.alignment);
    float vFrac = VerticalFractionFromTop(_s.alignment);
    // With y up, a height of 100 and 40 of text, middle alignment puts the top 30 below the upper
    // edge. Text taller than the rectangle makes the spare height negative, so lower alignment
    // spills over the upper edge.
    float top = _s.rect.yMax() - (_s.rect.height - total) * vFrac;
    float widest = 0;
    for (size_t li = 0; li < metrics.size(); ++li) {
      const LineAtoms& la = _lines[li];
      TextLine line;
      line.fontSize = metrics[li].size;
      line.height = metrics[li].height;
      line.top = top;
      line.baseline = top - metrics[li].ascent;
      // Runs are measured whole, so kerning inside a run counts.
      std::vector<TextGlyphRun> lineRuns;
      for (const Atom& a : la.atoms) {
        // _runIndex spans all lines, so the emptiness test stops a wrapped run from being matched
        // against its piece on the line above.
        if (!lineRuns.empty() && _runIndex.back() == a.run) {
          lineRuns.back().text += a.text;
          continue;
        }
        const TextRun& r = _runs[a.run];
        TextGlyphRun g;
        g.text = a.text;
        g.fontSize = a.size;
        g.bold = r.bold || _s.bold;
        g.italic = r.italic || _s.italic;
        g.hasColor = r.hasColor;
        g.color = r.color;
        g.line = static_cast<int>(li);
        lineRuns.push_back(std::move(g));
        _runIndex.push_back(a.run);
      }
      float width = 0;
      size_t firstIndex = _runIndex.size() - lineRuns.size();
      for (size_t k = 0; k < lineRuns.size(); ++k) {
        lineRuns[k].width = Measure(_runIndex[firstIndex + k], lineRuns[k].text);
        width += lineRuns[k].width;
      }
      line.width = width;
      line.x = _s.rect.xMin() + (_s.rect.width - width) * hFrac;
      float x = line.x;
      for (auto& g : lineRuns) {
        g.x = x;
        g.baseline = line.baseline;
        x += g.width;
        out.runs.push_back(std::move(g));
      }
      widest = std::max(widest, width);
      out.lines.push_back(line);
      top -= line.height;
    }
    out.size = {widest, total};
    // total and widest cover only the lines kept, so truncation has to be tested on its own.
    out.fits = !out.truncated && !_wordBroken && total <= _s.rect.height + EPS && widest <= _s.rect.width + EPS;
  }

  const std::vector<TextRun>& _runs;
  const TextSettings& _s;
  const FontMetrics& _m;
  int _baseSize;
  std::vector<Atom> _atoms;
  std::vector<LineAtoms> _lines;
  std::vector<int> _runIndex;  // source run of each glyph run made so far
  bool _wordBroken = false;
};

}  // namespace

TextLayout TextLayout::Build(const std::vector<TextRun>& runs, const TextSettings& settings,
                             const FontMetrics& metrics) {
  if (!settings.bestFit) return Builder(runs, settings, metrics, std::max(1, settings.fontSize)).Build();
  // Swapped bounds collapse to the smaller: a minimum of 40 and a maximum of 10 search only size
  // 10.
  int lo = std::max(1, std::min(settings.minSize, settings.maxSize));
  int hi = std::max(lo, settings.maxSize);
  // Fitting only gets easier as the size goes down: search for the largest fit.
  TextLayout best = Builder(runs, settings, metrics, lo).Build();
  // At each turn best is the layout at size lo. If even the minimum does not fit, that layout is
  // still the result.
  while (lo < hi) {
    // Rounding up makes the range shrink after a fit: for 10 and 11 it tries 11, where rounding
    // down would try 10 forever.
    int mid = lo + (hi - lo + 1) / 2;
    TextLayout attempt = Builder(runs, settings, metrics, mid).Build();
    if (attempt.fits) {
      best = std::move(attempt);
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  if (best.fontSize != lo) best = Builder(runs, settings, metrics, lo).Build();
  return best;
}

}  // namespace Engine

/*
 * Turns JSON text into a document tree and back, for both the ordered and the sorted document
 * type. Text goes through the quick scanner first and, if that gives up, through the library's
 * parser; both send the same events to a TreeBuilder, which assembles the tree one frame per open
 * container. A failed parse leaves a null document and a reason, which Parse logs with the
 * source's name and TryParse hands to the caller.
 */
#include "Core/JsonText.h"

#include <iterator>
#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

#include "App/Debug.h"
#include "Core/JsonScanner.h"

namespace Engine {

namespace {

// Builds the tree from the parser's events. Members and items wait in plain
// vectors until their container closes, then move into it in one go: nothing
// already built is ever copied.
template <class J>
class TreeBuilder {
 public:
  using string_t = typename J::string_t;
  using binary_t = typename J::binary_t;

  J root;
  std::string why;

  bool null() { return Add(J(nullptr)); }
  bool boolean(bool v) { return Add(J(v)); }
  bool number_integer(typename J::number_integer_t v) { return Add(J(v)); }
  bool number_unsigned(typename J::number_unsigned_t v) { return Add(J(v)); }
  bool number_float(typename J::number_float_t v, const string_t&) { return Add(J(v)); }
  bool string(string_t& v) { return Add(J(std::move(v))); }
  // JSON text has no binary values; the library's event interface requires the method.
  bool binary(binary_t& v) { return Add(J::binary(std::move(v))); }

  bool start_object(std::size_t) { return Open(true); }
  bool key(string_t& k) {
    // Held in the object's frame until its value is complete, which may be a whole subtree later;
    // Add then moves it out.
    _frames[_depth - 1].key = std::move(k);
    return true;
  }
  bool end_object() {
    // The frame is given up before Add runs, so the finished object lands in its parent's frame,
    // or in root at depth 0. The reference stays valid because Add never grows _frames.
    Frame& f = _frames[--_depth];
    J obj(nlohmann::json::value_t::object);
    Fill(obj.template get_ref<typename J::object_t&>(), f.members);
    f.members.clear();
    return Add(std::move(obj));
  }

  bool start_array(std::size_t) { return Open(false); }
  bool end_array() {
    Frame& f = _frames[--_depth];
    J arr(nlohmann::json::value_t::array);
    auto& items = arr.template get_ref<typename J::array_t&>();
    items.reserve(f.items.size());
    items.assign(std::make_move_iterator(f.items.begin()), std::make_move_iterator(f.items.end()));
    f.items.clear();
    return Add(std::move(arr));
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
    // Returning false stops the parser; the text is kept for the caller's message.
    why = ex.what();
    return false;
  }

 private:
  // One depth may hold an object now and an array later, so a frame has a list for each.
  struct Frame {
    bool isObject = false;
    string_t key;
    std::vector<std::pair<string_t, J>> members;
    std::vector<J> items;
  };

  // A level's lists are kept once it closes and serve the next container
  // opened at that depth, so they seldom grow again.
  bool Open(bool isObject) {
    // Refusing the event ends the parse. When the quick scanner is stopped here, the library reads
    // the text again, is stopped at the same level, and this reason is reported.
    if (_depth >= static_cast<size_t>(JsonText::MAX_DEPTH)) {
      why = fmt::format("nested deeper than {} levels", JsonText::MAX_DEPTH);
      return false;
    }
    if (_depth == _frames.size()) _frames.emplace_back();
    _frames[_depth++].isObject = isObject;
    return true;
  }

  bool Add(J&& value) {
    if (_depth == 0) {
      root = std::move(value);
    } else if (Frame& top = _frames[_depth - 1]; top.isObject) {
      top.members.emplace_back(std::move(top.key), std::move(value));
    } else {
      top.items.push_back(std::move(value));
    }
    return true;
  }

  // A repeated key keeps its first place and its last value, as the
  // library's own parser does.
  static void Fill(typename J::object_t& obj, std::vector<std::pair<string_t, J>>& members) {
    // The ordered object is a vector of pairs underneath, whose own operator[] searches from the
    // front for each key. Filling the vector directly lets large objects use an index; the sorted
    // map takes the plain branch below.
    if constexpr (requires { typename J::object_t::Container; }) {
      auto& list = static_cast<typename J::object_t::Container&>(obj);
      // Needed for more than speed: the index holds views of the keys inside this list, and
      // growing the list would leave them dangling.
      list.reserve(members.size());
      constexpr size_t SCAN = 16;
      std::unordered_map<std::string_view, size_t> index;
      for (auto& [k, v] : members) {
        size_t at = list.size();
        // Small objects are scanned, which avoids hashing. With 20 distinct keys the first 17 are
        // placed by scanning; the 18th finds 17 entries in the list, builds the index from them,
        // and later keys use it.
        if (list.size() <= SCAN) {
          for (size_t i = 0; i < list.size(); ++i)
            if (list[i].first == k) at = i;
        } else {
          if (index.empty())
            for (size_t i = 0; i < list.size(); ++i) index.emplace(list[i].first, i);
          if (auto it = index.find(k); it != index.end()) at = it->second;
        }
        if (at < list.size()) {
          // {"a":1,"b":2,"a":3} becomes a = 3, b = 2: the entry stays where it was and takes the
          // newer value.
          list[at].second = std::move(v);
          continue;
        }
        list.emplace_back(std::move(k), std::move(v));
        if (!index.empty()) index.emplace(list.back().first, list.size() - 1);
      }
    } else {
      for (auto& [k, v] : members) obj[std::move(k)] = std::move(v);
    }
  }

  std::vector<Frame> _frames;
  size_t _depth = 0;  // frames in use
};

// "[json.exception.parse_error.101] parse error at ..." -> "parse error at ..."
std::string Plain(std::string why) {
  if (auto at = why.find("] "); why.starts_with("[json.exception") && at != std::string::npos) why.erase(0, at + 2);
  return why;
}

template <class J>
bool ParseInto(std::string_view text, J& out, std::string& why) {
  // Well-formed text, the usual case, takes the quick reader; anything it
  // is unsure of is read again by the library, whose verdict and message
  // stand.
  try {
    // Lives inside the try block, so a half-built tree is freed before the second reading starts.
    // That reading needs a fresh builder, as this one may still have frames open.
    TreeBuilder<J> quick;
    if (JsonScanner::Run(text, quick)) {
      out = std::move(quick.root);
      return true;
    }
  } catch (const std::exception&) {
  }
  TreeBuilder<J> builder;
  bool ok = false;
  try {
    ok = J::sax_parse(text.begin(), text.end(), &builder);
  } catch (const std::bad_alloc&) {
    // A fixed text replaces the exception's own, which would not tell a reader that memory ran
    // out.
    builder.why = "out of memory";
  } catch (const std::exception& e) {
    builder.why = e.what();
  }
  if (!ok) {
    why = builder.why.empty() ? std::string("invalid JSON") : Plain(std::move(builder.why));
    // Whatever the caller had in the document is dropped, so a failure cannot be mistaken for
    // older content.
    out = J();
    return false;
  }
  out = std::move(builder.root);
  return true;
}

template <class J>
bool ParseLogged(std::string_view text, std::string_view source, J& out) {
  std::string why;
  if (ParseInto(text, out, why)) return true;
  Debug::LogError(fmt::format("{}: JSON does not parse: {}", source, why));
  return false;
}

}  // namespace

bool JsonText::Parse(std::string_view text, std::string_view source, Json& out) {
  return ParseLogged(text, source, out);
}
bool JsonText::Parse(std::string_view text, std::string_view source, nlohmann::json& out) {
  return ParseLogged(text, source, out);
}
bool JsonText::TryParse(std::string_view text, Json& out, std::string& why) { return ParseInto(text, out, why); }
bool JsonText::TryParse(std::string_view text, nlohmann::json& out, std::string& why) {
  return ParseInto(text, out, why);
}

std::string JsonText::Dump(const Json& j, int indent) {
  return j.dump(indent, ' ', false, Json::error_handler_t::replace);
}
std::string JsonText::Dump(const nlohmann::json& j, int indent) {
  return j.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace Engine

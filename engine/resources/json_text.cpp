#include "engine/resources/json_text.h"

#include <vector>

namespace engine {
namespace {

using Json = nlohmann::json;

// Builds the record as the default reader would (a repeated key keeps its last value) and keeps
// the path to the value being read, for the error.
class PathSax final : public nlohmann::json_sax<Json> {
 public:
  explicit PathSax(Json& root) : root_(root) {}

  bool null() override { return Place(nullptr); }
  bool boolean(bool v) override { return Place(v); }
  bool number_integer(number_integer_t v) override { return Place(v); }
  bool number_unsigned(number_unsigned_t v) override { return Place(v); }
  bool number_float(number_float_t v, const string_t&) override { return Place(v); }
  bool string(string_t& v) override { return Place(std::move(v)); }
  bool binary(binary_t&) override { return Fail("binary values are not JSON"); }
  bool start_object(std::size_t) override { return Open(Json::object()); }
  bool start_array(std::size_t) override { return Open(Json::array()); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }
  bool key(string_t& k) override {
    stack_.back().key = k;
    return true;
  }
  bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& ex) override {
    const std::string field = Path();
    error_.clear();
    if (ex.id == 406) {  // out_of_range: a number no double holds
      error_.append(field.empty() ? "value" : Quoted(field)).append(": number out of range (").append(token).append(")");
    } else {
      error_.append("bad JSON at byte ").append(std::to_string(position));
      if (!field.empty()) error_.append(" (").append(Quoted(field)).append(")");
      error_.append(": ").append(ex.what());
    }
    return false;
  }

  const std::string& Error() const { return error_; }

 private:
  struct Frame {
    Json* node;
    std::string key;   // objects: the member being read
    size_t count = 0;  // arrays: elements placed so far
  };

  Json* Slot() {
    if (stack_.empty()) return &root_;
    Frame& f = stack_.back();
    if (f.node->is_array()) {
      f.node->push_back(nullptr);
      ++f.count;
      return &f.node->back();
    }
    return &(*f.node)[f.key];
  }
  bool Place(Json v) {
    *Slot() = std::move(v);
    return true;
  }
  bool Open(Json container) {
    if (static_cast<int>(stack_.size()) >= kMaxJsonDepth)
      return Fail("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    Json* slot = Slot();
    *slot = std::move(container);
    // An element of an array stays put while it is the one being filled: nothing is appended to
    // its parent until it closes.
    stack_.push_back({slot, {}, 0});
    return true;
  }
  bool Close() {
    stack_.pop_back();
    return true;
  }
  bool Fail(const std::string& why) {
    const std::string field = Path();
    error_.clear();
    if (!field.empty()) error_.append(Quoted(field)).append(": ");
    error_.append(why);
    return false;
  }
  static std::string Quoted(const std::string& field) {
    std::string out = "field \"";
    out.append(field).append("\"");
    return out;
  }
  // "pieces[2].nodes[5][0]": the innermost frame names the element not yet placed.
  std::string Path() const {
    std::string path;
    for (size_t i = 0; i < stack_.size(); ++i) {
      const Frame& f = stack_[i];
      if (f.node->is_array()) {
        const bool inner = i + 1 == stack_.size();
        const size_t index = inner ? f.count : (f.count ? f.count - 1 : 0);
        path.append("[").append(std::to_string(index)).append("]");
      } else if (!f.key.empty() || i + 1 < stack_.size()) {
        if (!path.empty()) path += '.';
        path += f.key;
      }
    }
    return path;
  }

  Json& root_;
  std::vector<Frame> stack_;
  std::string error_;
};

}  // namespace

bool ParseJsonText(std::string_view text, Json& out, std::string& error) {
  if (text.size() > kMaxJsonBytes) {
    error = "larger than " + std::to_string(kMaxJsonBytes >> 20) + " MiB";
    return false;
  }
  Json root;
  PathSax sax(root);
  bool ok = false;
  try {
    ok = Json::sax_parse(text, &sax);
  } catch (const std::exception& e) {
    // The reader reports through parse_error; anything else (out of memory) still ends here.
    error = std::string("cannot be read: ") + e.what();
    return false;
  }
  if (!ok) {
    error = sax.Error().empty() ? "bad JSON" : sax.Error();
    return false;
  }
  out = std::move(root);
  return true;
}

}  // namespace engine

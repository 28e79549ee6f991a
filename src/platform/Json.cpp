#include "platform/Json.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {

namespace {

// How deep the brackets of `text` go, counted outside strings, stopping past `limit`.
// Parsing is flat, but copying and destroying a document recurse once per level.
int BracketDepth(const std::string& text, int limit) {
  int depth = 0, deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size() && deepest <= limit; ++i) {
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

}  // namespace

std::optional<Json> ParseJson(const std::string& text) {
  std::string ignored;
  return ParseJson(text, &ignored);
}

std::optional<Json> ParseJson(const std::string& text, std::string* why) {
  if (BracketDepth(text, kMaxJsonDepth) > kMaxJsonDepth) {
    *why = "nested deeper than " + std::to_string(kMaxJsonDepth);
    return std::nullopt;
  }
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& e) {
    *why = "not valid JSON at byte " + std::to_string(e.byte);
  } catch (const Json::out_of_range&) {
    *why = "a number out of range";  // 1e400
  } catch (...) {
    *why = "not valid JSON";
  }
  return std::nullopt;
}

namespace {

const Json* Field(const Json& obj, const char* key) {
  if (!obj.is_object() || key == nullptr) return nullptr;
  auto it = obj.find(key);
  return it == obj.end() ? nullptr : &*it;
}

}  // namespace

bool ReadInt64(const Json& obj, const char* key, int64_t& out) {
  const Json* value = Field(obj, key);
  if (value == nullptr) return false;
  if (value->is_number_unsigned()) {
    auto u = value->get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
    out = static_cast<int64_t>(u);
    return true;
  }
  if (value->is_number_integer()) {
    out = value->get<int64_t>();
    return true;
  }
  if (value->is_number_float()) {
    double d = value->get<double>();
    // 2^63 is exact as a double; the half-open range keeps the cast defined.
    constexpr double kLimit = 9223372036854775808.0;
    if (!std::isfinite(d) || d != std::trunc(d) || d < -kLimit || d >= kLimit) return false;
    out = static_cast<int64_t>(d);
    return true;
  }
  return false;
}

bool ReadInt(const Json& obj, const char* key, int& out) {
  int64_t wide = 0;
  if (!ReadInt64(obj, key, wide)) return false;
  if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
    return false;
  }
  out = static_cast<int>(wide);
  return true;
}

bool ReadDouble(const Json& obj, const char* key, double& out) {
  const Json* value = Field(obj, key);
  if (value == nullptr || !value->is_number()) return false;
  out = value->get<double>();
  return true;
}

bool ReadString(const Json& obj, const char* key, std::string& out) {
  const Json* value = Field(obj, key);
  if (value == nullptr || !value->is_string()) return false;
  out = value->get<std::string>();
  return true;
}

bool ReadBool(const Json& obj, const char* key, bool& out) {
  const Json* value = Field(obj, key);
  if (value == nullptr || !value->is_boolean()) return false;
  out = value->get<bool>();
  return true;
}

}  // namespace eng

/*
 * Parses JSON without letting an exception out, checks UTF-8, and reads typed fields from an
 * object. ParseJson measures the nesting first and only then hands the text to the JSON library,
 * turning what it throws into an empty result and a reason. The Read functions look a key up
 * through Field and write to out only when they return true, so a caller's default survives a
 * missing or wrong value.
 */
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
  // For [[1],{}] the depth goes 1, 2, 1, 2, so the deepest is 2. Brackets inside strings do not
  // count.
  for (size_t i = 0; i < text.size() && deepest <= limit; ++i) {
    const char c = text[i];
    if (inString) {
      // Skips the escaped character, so that \" does not end the string.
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

bool IsUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    int more = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      // No overlong check is needed for two bytes: C0 and C1, the leads that could make one, are
      // already refused.
      more = 1;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      more = 2;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      more = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    // E2 82 at the end of the text has 2 bytes left where 3 are needed, so it fails here and the
    // loop below stays inside the text.
    if (text.size() - i <= static_cast<size_t>(more)) return false;  // cut short
    for (int k = 1; k <= more; ++k) {
      const auto b = static_cast<unsigned char>(text[i + k]);
      if ((b & 0xC0) != 0x80) return false;
      // Each further byte adds six bits: C3 A9 gives 3, then 3 * 64 + 41 = 233, which is U+00E9.
      cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF.
    if ((more == 2 && cp < 0x800) || (more == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += more + 1;
  }
  return true;
}

namespace {

// The pointer leads into obj, so it is good only while obj lives unchanged.
const Json* Field(const Json& obj, const char* key) {
  if (!obj.is_object() || key == nullptr) return nullptr;
  auto it = obj.find(key);
  return it == obj.end() ? nullptr : &*it;
}

}  // namespace

bool ReadInt64(const Json& obj, const char* key, int64_t& out) {
  const Json* value = Field(obj, key);
  if (value == nullptr) return false;
  // Tested first because the library counts unsigned values as integers too, and one above the
  // int64_t maximum must be refused, not wrapped.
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
    // Takes 3.0 as 3 and refuses 3.5.
    if (!std::isfinite(d) || d != std::trunc(d) || d < -kLimit || d >= kLimit) return false;
    out = static_cast<int64_t>(d);
    return true;
  }
  return false;
}

bool ReadInt(const Json& obj, const char* key, int& out) {
  int64_t wide = 0;
  if (!ReadInt64(obj, key, wide)) return false;
  // 3000000000 fits the 64-bit read but not a 32-bit int, so it is refused, not cut down.
  if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
    return false;
  }
  out = static_cast<int>(wide);
  return true;
}

bool ReadDouble(const Json& obj, const char* key, double& out) {
  const Json* value = Field(obj, key);
  if (value == nullptr || !value->is_number()) return false;
  // Whole numbers are taken too; beyond 2^53 they may be rounded.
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
  // Only true and false count; 0, 1 and "true" are refused.
  if (value == nullptr || !value->is_boolean()) return false;
  out = value->get<bool>();
  return true;
}

}  // namespace eng

// JSON on nlohmann's ordered_json (keeps the field order of records we write),
// with parsing and field readers that never throw.
#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

using Json = nlohmann::ordered_json;

// Deeper than any record of ours: a document nested further is refused before it
// is parsed, since copying or destroying one recurses once per level.
inline constexpr int kMaxJsonDepth = 64;

// nullopt on any error (bad syntax, invalid UTF-8, trailing garbage, nesting
// deeper than kMaxJsonDepth).
std::optional<Json> ParseJson(const std::string& text);
// The same, with *why saying what is wrong for a message ("a number out of range",
// "not valid JSON at byte 12", "nested deeper than 64").
std::optional<Json> ParseJson(const std::string& text, std::string* why);

// Whether `text` is well-formed UTF-8 (no stray, cut, overlong or surrogate bytes):
// a string from outside that is not cannot be written into a JSON line.
bool IsUtf8(std::string_view text);

// Field readers for records from disk or the network. Each returns false, leaving
// `out` untouched, when `obj` is not an object, the field is missing, or its type
// does not fit. Integers may be stored signed, unsigned, or as a whole-valued
// float (some writers emit 3.0); anything out of the target's range is refused.
bool ReadInt64(const Json& obj, const char* key, int64_t& out);
bool ReadInt(const Json& obj, const char* key, int& out);
bool ReadDouble(const Json& obj, const char* key, double& out);  // any number
bool ReadString(const Json& obj, const char* key, std::string& out);
bool ReadBool(const Json& obj, const char* key, bool& out);  // true/false only

}  // namespace eng

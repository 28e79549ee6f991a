// Decimal text of floating-point numbers: the shortest text that reads back as
// the same value, and a strict whole-string parse. The standard's
// to_chars/from_chars where the library has them for floating point; the
// web build's library (libc++ 13) has only the integer ones, so there the
// same texts are found through the C library.
#pragma once
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

namespace eng {

template <class T>
std::string ShortestDecimal(T v) {
#if defined(__GLIBCXX__)
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
#else
  char buf[64];
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(v));
    if (static_cast<T>(std::strtod(buf, nullptr)) == v) break;
  }
  return buf;
#endif
}

// The whole of s as a number: no spaces, no '+', no trailing text.
inline bool ParseDecimal(std::string_view s, double* out) {
  double v = 0;
#if defined(__GLIBCXX__)
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return false;
#else
  // strtod also takes spaces, a '+' and hexadecimal, which from_chars refuses.
  if (s.empty() || s.front() == '+' || s.front() == ' ' || s.front() == '\t' ||
      s.find_first_of("xX") != std::string_view::npos)
    return false;
  const std::string text(s);
  char* end = nullptr;
  v = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size()) return false;
#endif
  *out = v;
  return true;
}

}  // namespace eng

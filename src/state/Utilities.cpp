/*
 * Turns raw values into what the screens show: amounts into short or grouped text, names into
 * labels, hex text into colours, control points into curves and avatar addresses into URLs.
 * Nothing here keeps state, so calls may come in any order. Name lengths and cuts go through the
 * UTF-8 helpers, and amounts through Magnitude, which lets even INT64_MIN be printed.
 */
#include "state/Utilities.h"

#include <cctype>

#include "platform/Log.h"

namespace coinche {
namespace {

uint64_t Magnitude(int64_t num) {
  // Negating in unsigned arithmetic keeps INT64_MIN defined.
  return num < 0 ? 0 - static_cast<uint64_t>(num) : static_cast<uint64_t>(num);
}

// `num` / 10^(exponent) with at most two decimals, rounded half up, trailing zeros
// dropped. Done on integers: the double 1.005 is just below 1.005 and would round down.
std::string ScaledShort(uint64_t num, int exponent) {
  uint64_t divisor = 1;
  for (int i = 0; i < exponent - 2; ++i) divisor *= 10;  // keeps two decimals
  // 1,005,000 with exponent 6 has divisor 10,000: 100 hundredths and a remainder of 5,000, exactly
  // half, so it becomes 101 and prints as "1.01".
  uint64_t hundredths = num / divisor;
  if ((num % divisor) * 2 >= divisor) ++hundredths;
  std::string out = std::to_string(hundredths / 100);
  uint64_t cents = hundredths % 100;
  if (cents != 0) {
    out += '.';
    out += static_cast<char>('0' + cents / 10);
    if (cents % 10 != 0) out += static_cast<char>('0' + cents % 10);
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// In UTF-8 the bytes after a character's first have the form 10xxxxxx, so the top two bits give
// them away: "é" is C3 A9, and A9 & C0 is 80.
bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

size_t CodePointCount(const std::string& s) {
  size_t count = 0;
  for (char c : s) count += IsContinuationByte(c) ? 0 : 1;
  return count;
}

// The first `count` code points of `s`, never splitting a multi-byte character.
std::string FirstCodePoints(const std::string& s, size_t count) {
  size_t seen = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (IsContinuationByte(s[i])) continue;
    // This is the first byte of the character after the last one wanted, so the cut falls between
    // characters.
    if (seen == count) return s.substr(0, i);
    ++seen;
  }
  return s;
}

// `prefix` must be in lower case, as only `s` is lowered. The cast is needed because tolower is
// undefined for negative char values.
bool StartsWithNoCase(const std::string& s, const std::string& prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  }
  return true;
}

// `from` must not be empty, or the search would match forever. Resuming after the inserted text
// keeps a replacement from being scanned again.
void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) {
    s.replace(at, from.size(), to);
  }
}

}  // namespace

// Negative amounts fail all three tests and so keep their full grouped digits.
std::string FormatNumber(int64_t num) {
  if (num >= 1'000'000'000'000) return ScaledShort(Magnitude(num), 12) + "T";
  if (num >= 1'000'000'000) return ScaledShort(Magnitude(num), 9) + "B";
  if (num >= 1'000'000) return ScaledShort(Magnitude(num), 6) + "M";
  return FormatGrouped(num);
}

std::string FormatGrouped(int64_t num) {
  std::string digits = std::to_string(Magnitude(num));
  std::string out;
  out.reserve(digits.size() + digits.size() / 3 + 1);
  if (num < 0) out += '-';
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever a multiple of three digits is left: 1234567 gets one before the 2
    // and one before the 5. The sign is added outside this count, so -123 gets no comma.
    if (i != 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string FilterTxt(const std::string& str, int len) {
  const size_t limit = len > 0 ? static_cast<size_t>(len) : 0;
  if (str.find(' ') == std::string::npos) {
    return CodePointCount(str) > limit ? FirstCodePoints(str, limit) : str;
  }
  std::string out;
  size_t start = 0;
  while (true) {
    size_t end = str.find(' ', start);
    std::string word =
        str.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // With `len` 6, "Anna Christophe" gives "Anna " and "Christ. ", and the trailing space is
    // trimmed below.
    if (CodePointCount(word) > limit) {
      out += FirstCodePoints(word, limit) + ". ";
    } else {
      out += word + " ";
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  out.erase(out.find_last_not_of(' ') + 1);  // npos + 1 == 0 clears an all-space result
  return out;
}

eng::Color HexToColor(const std::string& hex) {
  int bytes[4] = {};
  bool ok = hex.size() >= 8;
  for (int i = 0; ok && i < 4; ++i) {
    int high = HexDigit(hex[static_cast<size_t>(2 * i)]);
    int low = HexDigit(hex[static_cast<size_t>(2 * i + 1)]);
    // A bad digit stops the loop here, so the wrong byte computed from -1 is never used.
    ok = high >= 0 && low >= 0;
    bytes[i] = high * 16 + low;
  }
  if (!ok) {
    eng::log::Warn("Something Wrong with parse string to Hex !!");
    return eng::Color::White();
  }
  return eng::Color::Rgba8(bytes[0], bytes[1], bytes[2], bytes[3]);
}

std::vector<eng::Vec3> AddCurve(const std::vector<eng::Vec3>& points, int segmentsCount) {
  std::vector<eng::Vec3> curve;
  if (points.size() != 4 || segmentsCount <= 0) return curve;
  if (segmentsCount == 1) return {points[0]};  // no span to divide t over
  curve.reserve(static_cast<size_t>(segmentsCount));
  for (int i = 0; i < segmentsCount; ++i) {
    // Dividing by one less than the count makes the last point land on t = 1: five segments give
    // 0, 0.25, 0.5, 0.75 and 1.
    float t = static_cast<float>(i) / static_cast<float>(segmentsCount - 1);
    curve.push_back(CalculateBezierPoint(t, points[0], points[1], points[2], points[3]));
  }
  return curve;
}

// The four weights add up to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
eng::Vec3 CalculateBezierPoint(float t, eng::Vec3 p0, eng::Vec3 p1, eng::Vec3 p2, eng::Vec3 p3) {
  float u = 1 - t;
  return (u * u * u) * p0 + (3 * u * u * t) * p1 + (3 * u * t * t) * p2 + (t * t * t) * p3;
}

std::string GetStringifyUrl(const std::string& url) {
  std::string out = url;
  // Must come before the backslashes are dropped, since the escaped form could not be found
  // afterwards. An escaped "https" does not match; it only loses its backslashes and is returned
  // with its own scheme.
  ReplaceAll(out, "http:\\/\\/", "");
  std::erase(out, '\\');
  ReplaceAll(out, " ", "%20");
  // An address that already holds "http://" anywhere is taken as it is, as is
  // one that opens with a scheme in any case ("https://", "HTTP://").
  if (out.find("http://") != std::string::npos || StartsWithNoCase(out, "http://") ||
      StartsWithNoCase(out, "https://"))
    return out;
  return "http://" + out;
}

}  // namespace coinche

/*
 * Converts between the fixed-width Windows-1252 fields of a record, UTF-8 text and numbers typed
 * or stored as text. The two number readers differ in strictness: LeadingNumberValue takes what it
 * can from the front and falls back to 0, while StrictInt16 refuses text with anything left over.
 * Both directions of the character conversion share kHighTable, so they stay inverse to each
 * other. The functions keep no state.
 */
#include "store/text.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tolvek {
namespace {

// Unicode code points of the bytes 0x80..0x9F; the five bytes that
// Windows-1252 leaves undefined map to the C1 control of the same value.
constexpr char32_t kHighTable[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Outside 0x80 to 0x9F byte and code point are equal. The rest is searched in the table, where the
// index gives the byte: U+20AC stands at 0 and yields 0x80. U+0080 is not in the table and so has
// no byte.
std::optional<unsigned char> CodePointToByte(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
  for (int i = 0; i < 32; ++i)
    if (kHighTable[i] == cp) return static_cast<unsigned char>(0x80 + i);
  return std::nullopt;
}

// The lead byte tells the length and each following byte carries six bits. U+00E9 gives 0xC0 | 3
// and 0x80 | 0x29, that is C3 A9.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Rounds to the nearest integer, an exact half to the even neighbour.
double RoundHalfEven(double v) { return std::nearbyint(v); }

}  // namespace

char32_t Cp1252CodePoint(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0) return kHighTable[byte - 0x80];
  return byte;
}

std::string DecimalText(long long value) { return std::to_string(value); }

std::string BlankLedText(long long value) {
  return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}

// Blanks are dropped everywhere first, also between digits, and reading stops at the first
// character that does not fit: "- 1 2.5kg" is compacted to "-12.5kg" and gives -12.5.
double LeadingNumberValue(std::string_view text) {
  std::string compact;
  for (char c : text)
    if (c != ' ') compact += c;
  std::size_t i = 0;
  bool negative = false;
  if (i < compact.size() && (compact[i] == '+' || compact[i] == '-')) {
    negative = compact[i] == '-';
    ++i;
  }
  double value = 0;
  bool any = false;
  for (; i < compact.size() && IsDigit(compact[i]); ++i) {
    value = value * 10 + (compact[i] - '0');
    any = true;
  }
  if (i < compact.size() && compact[i] == '.') {
    double scale = 0.1;
    for (++i; i < compact.size() && IsDigit(compact[i]); ++i) {
      value += (compact[i] - '0') * scale;
      scale /= 10;
      any = true;
    }
  }
  // A lone sign or point has no digit and counts as no number.
  if (!any) return 0;
  return negative ? -value : value;
}

// "2.5" gives 2 and "3.5" gives 4. The clamp comes before the cast because converting a double
// outside the target range is undefined.
std::int32_t LeadingInteger(std::string_view text) {
  const double v = RoundHalfEven(LeadingNumberValue(text));
  if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

std::string_view TrimmedView(std::string_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && text[b] == ' ') ++b;
  while (e > b && text[e - 1] == ' ') --e;
  return text.substr(b, e - b);
}

std::string Trim(std::string_view text) { return std::string(TrimmedView(text)); }

// A field filled to its last byte has no NUL, so size bounds the search. The view points into the
// caller's bytes and must not outlive them.
std::string_view FieldView(const char* bytes, std::size_t size) {
  std::size_t n = 0;
  while (n < size && bytes[n] != '\0') ++n;
  return {bytes, n};
}

std::string FieldText(const char* bytes, std::size_t size) { return std::string(FieldView(bytes, size)); }

std::optional<std::int16_t> StrictInt16(std::string_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && text[b] == ' ') ++b;
  while (e > b && text[e - 1] == ' ') --e;
  std::string_view s = text.substr(b, e - b);
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  // Whole part and fraction; at least one digit overall. Leading zeros are
  // skipped so that a long run of them cannot overflow the accumulator.
  long double whole = 0;
  bool any = false;
  for (; i < s.size() && IsDigit(s[i]); ++i) {
    any = true;
    if (whole < 1e7L) whole = whole * 10 + (s[i] - '0');
    else whole = 1e7L;  // far outside the range already
  }
  long double fraction = 0;
  if (i < s.size() && s[i] == '.') {
    long double scale = 0.1L;
    for (++i; i < s.size() && IsDigit(s[i]); ++i) {
      any = true;
      fraction += (s[i] - '0') * scale;
      scale /= 10;
    }
  }
  // Refuses text without a digit, such as "." or "-", and text with something left over, such as
  // "12a" or "1 2". "5." and ".5" pass.
  if (!any || i != s.size()) return std::nullopt;
  long double value = whole + fraction;
  if (negative) value = -value;
  const long double rounded = std::nearbyint(value);
  // The range is checked after rounding, so 32767.4 is accepted as 32767 and 32767.6 is refused.
  if (rounded < -32768 || rounded > 32767) return std::nullopt;
  return static_cast<std::int16_t>(rounded);
}

std::string Cp1252ToUtf8(std::string_view cp1252) {
  std::string out;
  out.reserve(cp1252.size());
  // char may be signed; without the cast a byte such as 0xE9 could arrive as a negative value.
  for (char c : cp1252) AppendUtf8(out, Cp1252CodePoint(static_cast<unsigned char>(c)));
  return out;
}

// The lead byte gives the number of following bytes and the top bits of the code point, and each
// following byte adds six more. E2 82 AC starts with 2, grows to 0x82, then to 0x20AC, and comes
// out as the byte 0x80.
std::string Utf8ToCp1252(std::string_view utf8) {
  std::string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
      cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      cp = lead & 0x1F;
      extra = 1;
    } else if ((lead & 0xF0) == 0xE0) {
      cp = lead & 0x0F;
      extra = 2;
    } else if ((lead & 0xF8) == 0xF0) {
      cp = lead & 0x07;
      extra = 3;
    } else {
      out += '?';
      ++i;
      continue;
    }
    bool ok = true;
    std::size_t j = 1;
    for (; j <= static_cast<std::size_t>(extra); ++j) {
      if (i + j >= utf8.size()) { ok = false; break; }
      const auto cont = static_cast<unsigned char>(utf8[i + j]);
      if ((cont & 0xC0) != 0x80) { ok = false; break; }
      cp = (cp << 6) | (cont & 0x3F);
    }
    if (!ok) {
      out += '?';
      // The byte that broke the sequence is not skipped, as it may start a character: E2 82 41
      // gives "?" and then "A".
      i += j;  // skip the lead byte and the valid continuation bytes seen
      continue;
    }
    i += 1 + extra;
    constexpr char32_t kShortest[4] = {0, 0x80, 0x800, 0x10000};
    // C0 AF decodes to 0x2F, which one byte could hold, so the pair becomes a single "?".
    if (cp < kShortest[extra]) {  // an overlong form is malformed
      out += '?';
      continue;
    }
    const auto byte = CodePointToByte(cp);
    out += byte ? static_cast<char>(*byte) : '?';
  }
  return out;
}

// Cuts the text into pieces by lead byte and converts each alone, so what counts as fitting is
// decided by Utf8ToCp1252 itself.
std::vector<std::string> CharsOutsideCp1252(std::string_view utf8) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // substr stops at the end of the text, so a sequence cut off there gives a shorter piece, and
    // i advances by what was really taken.
    const std::string_view one = utf8.substr(i, length);
    const std::string converted = Utf8ToCp1252(one);
    i += one.size();
    // A "?" in the result marks a character that did not fit, unless the text itself has a "?"
    // there.
    if (converted.size() == 1 && (converted != "?" || one == "?")) continue;
    // A malformed sequence stands as the replacement character.
    bool whole = one.size() == length && lead >= 0xC2 && lead <= 0xF4;
    for (std::size_t k = 1; whole && k < one.size(); ++k)
      whole = (static_cast<unsigned char>(one[k]) & 0xC0) == 0x80;
    const std::string shown = whole && converted.size() == 1 ? std::string(one) : std::string("\xEF\xBF\xBD");
    // The linear search keeps the order of first appearance.
    if (std::find(out.begin(), out.end(), shown) == out.end()) out.push_back(shown);
  }
  return out;
}

}  // namespace tolvek

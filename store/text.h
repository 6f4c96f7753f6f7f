// Conversions between record fields and the texts that windows show.
//
// Texts inside records are single-byte Windows-1252; the windows work in
// UTF-8. Cp1252ToUtf8 and Utf8ToCp1252 cross that line.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvek {

// Digits with a leading "-" for negatives, no blanks: 5 -> "5", -3 -> "-3".
std::string DecimalText(long long value);

// A blank before the digits (the minus sign takes its place): 5 -> " 5".
std::string BlankLedText(long long value);

// The number a text begins with: blanks are ignored, an optional sign,
// digits, an optional decimal point and digits. 0 when there is none.
double LeadingNumberValue(std::string_view text);

// LeadingNumberValue taken to an integer (half to even) and clamped to the
// range of a 32-bit integer, for the places that read back whole numbers.
std::int32_t LeadingInteger(std::string_view text);

// Removes blanks (and only blanks) from both ends.
std::string_view TrimmedView(std::string_view text);
std::string Trim(std::string_view text);

// The record's bytes up to the first NUL: a never-written field reads empty.
std::string_view FieldView(const char* bytes, std::size_t size);
std::string FieldText(const char* bytes, std::size_t size);

template <std::size_t N>
std::string_view FieldView(const std::array<char, N>& field) {
  return FieldView(field.data(), N);
}

template <std::size_t N>
std::string FieldText(const std::array<char, N>& field) {
  return FieldText(field.data(), N);
}

// Left-aligned, cut after N characters, filled up with blanks.
template <std::size_t N>
std::array<char, N> FixedWidth(std::string_view cp1252) {
  std::array<char, N> out;
  out.fill(' ');
  for (std::size_t i = 0; i < N && i < cp1252.size(); ++i) out[i] = cp1252[i];
  return out;
}

// Strict conversion of a typed number: blanks around it allowed, an optional
// sign, digits with an optional fraction (taken to the nearest integer, an
// exact half to the even neighbour). Empty, blank, malformed or outside
// -32768..32767 gives nothing.
std::optional<std::int16_t> StrictInt16(std::string_view text);

// The character a Windows-1252 byte stands for (always one of the Basic
// Multilingual Plane); the five bytes Windows-1252 leaves undefined stand for
// the C1 control of the same value.
char32_t Cp1252CodePoint(unsigned char byte);

// Windows-1252 bytes to UTF-8. Every byte maps to one character.
std::string Cp1252ToUtf8(std::string_view cp1252);

// UTF-8 to Windows-1252; a character that Windows-1252 cannot hold (and any
// malformed UTF-8 sequence) becomes "?".
std::string Utf8ToCp1252(std::string_view utf8);

// The characters of a UTF-8 text that Windows-1252 cannot hold, each once,
// in the order they first appear, each as its UTF-8 text (a malformed
// sequence as the replacement character). Empty when the whole text fits.
std::vector<std::string> CharsOutsideCp1252(std::string_view utf8);

}  // namespace tolvek

/*
 * Checks number-to-text and text-to-number conversion, fixed-width fields, trimming, and the trip
 * between Windows-1252 and UTF-8 against inputs with known results. Each test stands alone and
 * shares no state with the others. Where a table drives a test, a failure prints the row's input,
 * so the row can be found.
 */
#include "store/text.h"

#include <gtest/gtest.h>

namespace tolvek {
namespace {

TEST(Text, DecimalAndBlankLedTexts) {
  EXPECT_EQ(DecimalText(5), "5");
  EXPECT_EQ(DecimalText(-3), "-3");
  // The blank takes the place of the minus sign: 2026 gives five characters, while -4 has its sign
  // there and gets no blank.
  EXPECT_EQ(BlankLedText(2026), " 2026");
  EXPECT_EQ(BlankLedText(-4), "-4");
}

TEST(Text, LeadingNumberValue) {
  const struct {
    const char* text;
    double value;
  } cases[] = {{"", 0},      {"abc", 0},     {" 12", 12},    {"1 2", 12},  {"-7x", -7},
               {"3.5", 3.5}, {" 2026", 2026}, {"999", 999}, {"+4", 4},     {".5", 0.5}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(LeadingNumberValue(c.text), c.value) << c.text;
}

TEST(Text, FixedWidthCutsAndPadsAndTrimRemovesOnlyBlanks) {
  const auto event = FixedWidth<30>(std::string(31, 'x'));
  // The length is given because a 30-character array may hold no ending NUL.
  EXPECT_EQ(std::string(event.data(), 30), std::string(30, 'x'));
  const auto repeat = FixedWidth<2>("D");
  EXPECT_EQ(std::string(repeat.data(), 2), "D ");
  EXPECT_EQ(std::string(FixedWidth<2>("").data(), 2), "  ");
  EXPECT_EQ(Trim("  a b \t "), "a b \t");
  EXPECT_EQ(Trim("   "), "");
}

TEST(Text, StrictInt16AcceptsNumbersAndRoundsHalfToEven) {
  const struct {
    const char* text;
    // An empty value means the text is refused. The range is judged after rounding: 32767.4
    // becomes 32767 and fits, while 32767.5 would go to the even 32768, one too many.
    std::optional<std::int16_t> value;
  } cases[] = {
      {"12", 12},       {" 12 ", 12},      {"-5", -5},        {"+5", 5},         {"7.5", 8},
      {"6.5", 6},       {"2.5", 2},        {"3.5", 4},        {"-2.5", -2},      {"0.49", 0},
      {"32767", 32767}, {"-32768", -32768}, {"32767.4", 32767}, {"32767.5", {}},  {"32768", {}},
      {"-32769", {}},   {"", {}},          {"   ", {}},        {"abc", {}},       {"1e3", {}},
      {"0x10", {}},     {"--1", {}},       {"1 2", {}},       {".", {}},         {"5.", 5},
      {".5", 0},        {"000000000000000000000000012", 12}, {"99999999999999999999", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(StrictInt16(c.text), c.value) << '"' << c.text << '"';
}

TEST(Text, Cp1252RoundTripsEveryByteAndReplacesWhatItCannotHold) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
  // A hex escape takes in the hex digits that follow it, so the e and the 5 are escaped too; 0x80
  // is the euro sign in Windows-1252.
  EXPECT_EQ(Utf8ToCp1252("Grüße €5"), "Gr\xFC\xDF\x65 \x80\x35");
  EXPECT_EQ(Utf8ToCp1252("日本 ok"), "?? ok");
  EXPECT_EQ(Utf8ToCp1252("a\xFF" "b\xC3"), "a?b?");
  EXPECT_EQ(Utf8ToCp1252("\xC0\x80"), "?");  // overlong NUL
}

}  // namespace
}  // namespace tolvek

namespace tolvek {
namespace {

TEST(Text, CharsOutsideCp1252AreNamedEachOnce) {
  const struct {
    const char* text;
    std::vector<std::string> outside;
  } cases[] = {
      {"Caf\xC3\xA9 \xE2\x82\xAC 5?", {}},                       // é, the euro sign, a real "?"
      {"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", {"\xD0\x9F", "\xD1\x80", "\xD0\xB8", "\xD0\xB2", "\xD0\xB5", "\xD1\x82"}},
      {"Party \xF0\x9F\x8E\x89\xF0\x9F\x8E\x89!", {"\xF0\x9F\x8E\x89"}},  // an emoji, twice
      {"\xE4\xBC\x9A\xE8\xAE\xAE at 9", {"\xE4\xBC\x9A", "\xE8\xAE\xAE"}},  // CJK
      {"bad \xC3", {"\xEF\xBF\xBD"}},                              // cut short
  };
  for (const auto& c : cases) EXPECT_EQ(CharsOutsideCp1252(c.text), c.outside) << c.text;
}

}  // namespace
}  // namespace tolvek

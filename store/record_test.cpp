/*
 * Pins the disk layout of a record byte by byte, then checks that decoding gives the same record
 * back. A failure here means that existing data files would be read differently.
 */
#include "store/record.h"

#include <gtest/gtest.h>

#include "store/text.h"

namespace tolvek {
namespace {

TEST(Record, EncodesEveryFieldAtItsOffsetLittleEndian) {
  ReminderRecord r;
  r.day_no = 0x0102;
  r.month = -2;
  r.day = 31;
  r.warn = -32768;
  // Nine bytes in UTF-8 but six in Windows-1252, so the text fills bytes 8 to 13 and the padding
  // starts at 14.
  r.event = FixedWidth<30>(Utf8ToCp1252("Café €"));
  r.repeat = FixedWidth<2>("D");
  r.ann = 1951;
  const RecordBytes b = EncodeRecord(r);
  EXPECT_EQ(b[0], 0x02);
  EXPECT_EQ(b[1], 0x01);
  EXPECT_EQ(b[2], 0xFE);
  EXPECT_EQ(b[3], 0xFF);
  EXPECT_EQ(b[4], 31);
  EXPECT_EQ(b[5], 0);
  EXPECT_EQ(b[6], 0x00);
  EXPECT_EQ(b[7], 0x80);
  EXPECT_EQ(b[8], 'C');
  EXPECT_EQ(b[11], 0xE9);  // é in Windows-1252
  EXPECT_EQ(b[13], 0x80);  // the euro sign
  EXPECT_EQ(b[14], ' ');
  EXPECT_EQ(b[37], ' ');
  EXPECT_EQ(b[38], 'D');
  EXPECT_EQ(b[39], ' ');
  EXPECT_EQ(b[40], 0x9F);  // 1951 = 0x079F
  EXPECT_EQ(b[41], 0x07);
  EXPECT_EQ(DecodeRecord(b.data()), r);
}

// Reading past the end of a file relies on this: zeroed bytes must decode to a default record.
TEST(Record, EmptyRecordIsFortyTwoZeroBytesAndShowsAsEmptyTexts) {
  const RecordBytes zero{};
  const ReminderRecord r = DecodeRecord(zero.data());
  EXPECT_EQ(r, ReminderRecord{});
  EXPECT_EQ(FieldText(r.event), "");
  EXPECT_EQ(FieldText(r.repeat), "");
  EXPECT_EQ(EncodeRecord(r), zero);
}

}  // namespace
}  // namespace tolvek

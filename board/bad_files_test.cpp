// Damaged and unusual data files never keep the main window from coming up:
// odd lengths, random bytes, numbers at the ends of their range, control
// characters in the texts and a very large file. The load changes only what
// its rules change: the month and day of repeating reminders, a month of 13,
// and day numbers; everything else stays byte for byte.
#include <QtTest>

#include <filesystem>
#include <random>

#include "board/calendar_form.h"
#include "tests/support/data_file_world.h"
#include "tests/support/test_world.h"

using namespace tolvek;

namespace {


// Event bytes past 30 and repeat bytes past 2 are cut off; shorter texts leave the rest of the
// field as ReminderRecord sets it up. Taking std::string lets a text carry NUL bytes, provided the
// caller gives its length.
ReminderRecord Raw(int day_no, int month, int day, int warn, const std::string& event,
                   const std::string& repeat, int ann) {
  ReminderRecord r;
  r.day_no = static_cast<std::int16_t>(day_no);
  r.month = static_cast<std::int16_t>(month);
  r.day = static_cast<std::int16_t>(day);
  r.warn = static_cast<std::int16_t>(warn);
  std::copy_n(event.begin(), std::min<std::size_t>(event.size(), 30), r.event.begin());
  std::copy_n(repeat.begin(), std::min<std::size_t>(repeat.size(), 2), r.repeat.begin());
  r.ann = static_cast<std::int16_t>(ann);
  return r;
}

// The same month, day and texts under every repeat code there is to move.
std::vector<ReminderRecord> UnderEveryCode(int month, int day, int warn = 5, int ann = 0) {
  // The day number starts at 123, so a record whose number must stay untouched has to come back
  // with 123, such as an "A " record in month 14.
  std::vector<ReminderRecord> out;
  for (const char* code : {"M ", "W ", "D ", "A ", "  "})
    out.push_back(Raw(123, month, day, warn, std::string("code ") + code, code, ann));
  return out;
}

// The seed fixes the whole sequence, so a row that fails does so again with the same bytes on the
// next run.
std::string RandomBytes(std::size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::string out(n, '\0');
  for (char& c : out) c = static_cast<char>(gen() & 0xFF);
  return out;
}

std::string ManyRecords(int n) {
  std::vector<ReminderRecord> records;
  records.reserve(static_cast<std::size_t>(n));
  static const char* const kCodes[] = {"M ", "W ", "  ", "A ", "  ", "W "};
  for (int i = 0; i < n; ++i) {
    // Days run from 1 to 28 and so exist in every month: i = 5 gives 8 June, since 35 % 28 is 7.
    const int month = 1 + i % 12, day = 1 + (i * 7) % 28;
    records.push_back(Raw(0, month, day, i % 97 == 0 ? 20 : 0, "Reminder " + std::to_string(i),
                          kCodes[i % 6], i % 5 == 0 ? 1950 + i % 70 : 0));
  }
  return EncodeRecords(records);
}

// Both characters count: "W " moves, while "\n\r" or a letter followed by anything but a space
// stays put.
bool Moves(const ReminderRecord& r) {
  return r.repeat[1] == ' ' && (r.repeat[0] == 'M' || r.repeat[0] == 'W' || r.repeat[0] == 'D');
}

// What the load may have done to one record, judged from before and after.
QString Judge(const ReminderRecord& before, const ReminderRecord& after) {
  // The first six bytes hold the day number, month and day, two bytes each. From there on the
  // encoded records must match exactly, which also covers text bytes that cannot be printed.
  const RecordBytes b = EncodeRecord(before), a = EncodeRecord(after);
  if (!std::equal(b.begin() + 6, b.end(), a.begin() + 6)) return "warning, texts or year changed";
  // For a record that moves, the new date itself is not judged here, only the day number that has
  // to go with it.
  if (!Moves(before)) {
    const int month = before.month == 13 ? 1 : before.month;
    if (after.month != month || after.day != before.day) return "a record that does not move moved";
  }
  // This return also keeps the lookup in kCumulativeDays below within months 1 to 12.
  if (after.month < 1 || after.month > 12) {
    if (after.day_no != before.day_no) return "day number changed for a month outside the year";
    return {};
  }
  // 2026 has no leap day.
  const int day_no = after.day + kCumulativeDays[after.month];
  // The sum is made in int, so it can pass the 16-bit range without wrapping. An annual record on
  // day 32767 of February gives 31 + 32767 = 32798, which does not fit, so the old number must
  // stand; day -32768 of December gives -32434 and is stored.
  const bool fits = day_no >= INT16_MIN && day_no <= INT16_MAX;
  if (after.day_no != (fits ? day_no : before.day_no))
    return QString("day number %1 for month %2 day %3").arg(after.day_no).arg(after.month).arg(after.day);
  return {};
}

}  // namespace

class BadFilesTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this slot first, then runs the test of the same name once for each row added
  // here.
  void theWindowComesUpAndOnlyTheRulesChangeTheFile_data() {
    QTest::addColumn<QByteArray>("bytes");
    // The length is passed along because a C string would end at the first NUL byte of the data.
    auto add = [](const char* name, const std::string& bytes) {
      QTest::newRow(name) << QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
    };
    const std::string daily = EncodeRecords({Raw(1, 1, 1, 0, "Daily", "D ", 0)});
    add("empty", "");
    // One byte short of a record, so the file has no whole record and all of it must survive as a
    // remainder.
    add("41 bytes", daily.substr(0, 41));
    add("43 bytes", daily + "\x7f");
    // 60 records and 11 bytes over; the next row ends exactly on a record boundary.
    add("random bytes", RandomBytes(42 * 60 + 11, 7));
    add("random bytes, another seed", RandomBytes(42 * 200, 20260310));
    for (const int month : {0, 13, 14, -5, 32767, -32768}) {
      const std::string name = "month " + std::to_string(month);
      add(name.c_str(), EncodeRecords(UnderEveryCode(month, 3)));
    }
    add("day 32767", EncodeRecords(UnderEveryCode(3, 32767)));
    add("day -32767", EncodeRecords(UnderEveryCode(3, -32767)));
    add("day -32768 in December", EncodeRecords(UnderEveryCode(12, -32768)));
    add("day 32767 in February", EncodeRecords(UnderEveryCode(2, 32767)));
    add("warning 32767", EncodeRecords(UnderEveryCode(3, 10, 32767)));
    add("warning -32767", EncodeRecords(UnderEveryCode(3, 10, -32767)));
    add("anniversary -32768", EncodeRecords(UnderEveryCode(3, 10, 0, -32768)));
    // Texts with NUL bytes inside are built with an explicit length, 12 in the first record, or
    // they would stop at the first NUL.
    add("control characters in texts",
        EncodeRecords({Raw(69, 3, 10, 0, std::string("a\0b\x01\x1b\t\n\r\x7f\x81\x8d\xff", 12), "D\0", 0),
                Raw(69, 3, 10, 0, std::string(30, '\0'), std::string(2, '\0'), 0),
                Raw(70, 3, 11, 0, std::string(30, '\x1b'), "\n\r", 1),
                Raw(69, 3, 10, 0, "ends in NUL" + std::string(19, '\0'), "W ", 2000)}));
    add("30 000 records", ManyRecords(30000));
  }

  void theWindowComesUpAndOnlyTheRulesChangeTheFile() {
    QFETCH(QByteArray, bytes);
    TestWorld world(kTestNow);
    App& app = *world.app;
    app.forms.Register(FormId::Calendar, MakeCalendarForm);
    RegisterProbe(app, FormId::Editor);
    RegisterProbe(app, FormId::About);
    const std::string path = world.PathOf("Tolvek.Dat");
    // Written before the form is shown, since showing it runs the load that opens this file.
    WriteFileBytes(path, std::string_view(bytes.constData(), bytes.size()));

    app.forms.Show(FormId::Calendar);
    auto* form = app.forms.As<CalendarForm>(FormId::Calendar);
    QVERIFY(form && form->isVisible());
    // A load that cannot store the moved records reports it in a message box, and a fatal one also
    // ends the program. Neither may happen for data that is merely odd.
    QVERIFY(world.messages.shown.empty());
    QCOMPARE(world.end.ended, 0);
    QVERIFY(form->board_grid_->Rows() >= kBoardGridRows);
    app.files.CloseAll();

    const std::string after = ReadFileBytes(path);
    QCOMPARE(after.size(), std::size_t(bytes.size()));
    // Rounded down to whole records: 43 bytes give 42, and 41 give 0, so the loop below does not
    // run.
    const std::size_t whole = after.size() / kRecordLength * kRecordLength;
    // Bytes after the last whole record belong to no record.
    QVERIFY(after.compare(whole, std::string::npos, bytes.constData() + whole, after.size() - whole) == 0);
    // Records are compared at equal offsets, so the load must also keep their order.
    for (std::size_t at = 0; at < whole; at += kRecordLength) {
      const auto* b = reinterpret_cast<const std::uint8_t*>(bytes.constData() + at);
      const auto* a = reinterpret_cast<const std::uint8_t*>(after.data() + at);
      const QString fault = Judge(DecodeRecord(b), DecodeRecord(a));
      QVERIFY2(fault.isEmpty(), qPrintable(QString("slot %1: %2").arg(at / kRecordLength + 1).arg(fault)));
    }
    // No file of the program's own beside the data file and the lock.
    for (const auto& entry : std::filesystem::directory_iterator(world.folder())) {
      // A work file left behind by the replacement would be caught here.
      const std::string name = entry.path().filename().string();
      QVERIFY2(name == "Tolvek.Dat" || name == "Tolvek.lck", name.c_str());
    }
  }
};

// The test class is declared in a .cpp file, so the code moc generates for it has to be included
// after it.
QTEST_MAIN(BadFilesTest)
#include "bad_files_test.moc"

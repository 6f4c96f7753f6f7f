/*
 * Answers the terminal options: RunTerminal parses the arguments, settles the day and the data
 * path, and hands over to List or ExportIcs. Both get their records from StoredRecords and build
 * the whole text in memory before any of it is written. Results go to standard output through
 * Print or to the target file, and complaints go to standard error, so a pipe receives nothing but
 * the result. Each step hands its exit status back as a return value.
 */
#include "app/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <optional>

#include "board/board_snapshot.h"
#include "export/calendar_events.h"
#include "export/ics_export.h"
#include "export/write_whole.h"
#include "store/data_file.h"
#include "store/env.h"
#include "store/text.h"

namespace tolvek {
namespace {

constexpr int kDone = 0;
constexpr int kFileFailed = 1;
constexpr int kBadArguments = 2;

// Characters, not bytes, of a UTF-8 text: what a terminal column counts.
std::size_t Width(const std::string& utf8) {
  // Bytes of the form 10xxxxxx continue a character and are skipped: "é" is C3 A9 in UTF-8 and
  // counts as 1.
  return static_cast<std::size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

void Complain(const std::string& line) { std::fprintf(stderr, "tolvek: %s\n", line.c_str()); }

// Writes to standard output and tells whether all of it got there (a full
// disk, a closed pipe).
bool Print(const std::string& text) {
  // A short write is not checked here because it sets the stream's error flag, which ferror reads
  // below. The flush pushes buffered text out now, while a failure can still change the exit
  // status.
  std::fwrite(text.data(), 1, text.size(), stdout);
  return std::fflush(stdout) == 0 && !std::ferror(stdout);
}

// "YYYY-MM-DD", a real date of the calendar.
std::optional<DateTime> ParseDay(const QString& text) {
  static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
  if (!form.match(text).hasMatch()) return std::nullopt;
  const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
  // The pattern checks only the shape: "2026-02-30" matches it but gives an invalid QDate.
  if (!date.isValid() || date.year() < 1) return std::nullopt;
  return DateTime{date.year(), date.month(), date.day(), 0, 0, 0};
}

// The data file beside the program, as stored; no file reads as no reminder.
// nullopt when it cannot be read (said on standard error).
std::optional<std::vector<ReminderRecord>> StoredRecords(const std::string& path) {
  try {
    return ReadRecordsOnly(path).value_or(std::vector<ReminderRecord>{});
  } catch (const FileError& error) {
    Complain("cannot read the reminders in \"" + path + "\": " + error.reason());
    return std::nullopt;
  }
}

int List(const std::string& data_path, const DateTime& day) {
  const std::optional<std::vector<ReminderRecord>> records = StoredRecords(data_path);
  if (!records) return kFileFailed;
  const BoardSnapshot board = BoardAsOf(*records, day);
  std::string text;
  for (const std::string& line : ListingLines(board.rows, board.row_count)) text += line + "\n";
  if (!Print(text)) {
    Complain("cannot write the listing to standard output");
    return kFileFailed;
  }
  return kDone;
}

int ExportIcs(const std::string& program_folder, const std::string& data_path, const DateTime& day,
              const std::string& target) {
  const std::optional<std::vector<ReminderRecord>> records = StoredRecords(data_path);
  if (!records) return kFileFailed;
  const CalendarPlan plan = PlanCalendar(*records, day);
  // Reminders left out are reported one by one but do not change the exit status; the export goes
  // on with the events that remain.
  for (const std::string& line : plan.left_out) Complain(line);
  std::string text;
  try {
    // The text is complete before the target is touched, so a failure here leaves an earlier
    // export as it was.
    text = BuildCalendarText(program_folder, plan.events, StampNowUtc());
  } catch (const std::runtime_error& error) {
    Complain(std::string("the calendar export (") + kIcalModule + ") could not be loaded: " + error.what());
    return kFileFailed;
  }
  // Only the exact text "-" means standard output; a file of that name can still be given as
  // "./-".
  if (target == "-") {
    if (!Print(text)) {
      Complain("cannot write the calendar to standard output");
      return kFileFailed;
    }
    return kDone;
  }
  try {
    WriteWholeFile(Env::Default(), target, text);
  } catch (const FileError& error) {
    Complain("cannot write \"" + target + "\": " + error.reason());
    return kFileFailed;
  }
  return kDone;
}

}  // namespace

bool WantsTerminal(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // A search from position 0 matches only at the start. An unknown letter such as "-x" also
    // counts, so that RunTerminal can refuse it with the usage text, while "-style" is left to the
    // window.
    if (a.rfind("--", 0) == 0 || (a.size() == 2 && a[0] == '-')) return true;
  }
  return false;
}

// Works in two passes, since a column's width is known only after its last row: the first converts
// and measures the cells, the second pads and joins them. Row 0 and column 0 are skipped.
std::vector<std::string> ListingLines(const BoardRows& rows, int row_count) {
  // The notice sits in column 4 of a single row. It is returned bare, since the layout below would
  // put the separators of the empty columns in front of it. A row with column 2 filled is laid out
  // as usual, even if its text equals the notice.
  if (row_count == 1 && rows.size() > 1 && rows[1][4] == kNoEvents && rows[1][2].empty())
    return {kNoEvents};
  std::vector<std::array<std::string, 6>> cells;
  std::array<std::size_t, 6> widths{};
  for (int r = 1; r <= row_count && r < static_cast<int>(rows.size()); ++r) {
    std::array<std::string, 6> row;
    for (int c = 1; c <= 5; ++c) {
      // Converted before measuring, because Width expects UTF-8: the single byte E9 becomes two
      // bytes but still takes one column.
      row[c] = Cp1252ToUtf8(rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
      widths[c] = std::max(widths[c], Width(row[c]));
    }
    cells.push_back(std::move(row));
  }
  std::vector<std::string> lines;
  for (const auto& row : cells) {
    std::string line;
    for (int c = 1; c <= 5; ++c) {
      if (c > 1) line += ' ';
      line += row[c];
      // The subtraction cannot go below zero, as the width is the largest in its column. A cell of
      // 6 characters in a column of 10 gets 4 blanks.
      if (c < 5) line.append(widths[c] - Width(row[c]), ' ');
    }
    // For a line of blanks alone the search gives npos, and npos + 1 is 0, so the whole line is
    // erased.
    line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(std::move(line));
  }
  return lines;
}

int RunTerminal(int argc, char** argv) {
  QCoreApplication core(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Tolvek"));
  QCoreApplication::setApplicationVersion(QStringLiteral(TOLVEK_VERSION));

  QCommandLineParser parser;
  // A word after one dash is read as a long option, so "-list" means "--list" and not the letters
  // l, i, s, t.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.setApplicationDescription(QStringLiteral(
      "Tolvek, a desk reminder. Without options it opens its main window.\n"
      "The options below read the reminders in \"Tolvek.Dat\" beside the program\n"
      "and write nothing to it; they need no display."));
  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption version = parser.addVersionOption();
  const QCommandLineOption list(QStringLiteral("list"),
                                QStringLiteral("Prints the reminders due, nearest first, as the main window lists them."));
  const QCommandLineOption date(QStringLiteral("date"),
                                QStringLiteral("Lists or exports as of that day instead of today."),
                                QStringLiteral("YYYY-MM-DD"));
  const QCommandLineOption ics(QStringLiteral("export-ics"),
                               QStringLiteral("Writes every reminder as an iCalendar event to FILE (\"-\": standard output)."),
                               QStringLiteral("FILE"));
  parser.addOptions({list, date, ics});

  const auto usage_error = [&parser](const QString& error) {
    std::fprintf(stderr, "tolvek: %s\n\n%s", qPrintable(error), qPrintable(parser.helpText()));
    return kBadArguments;
  };
  // parse() only reports, where process() would print and end the program itself; that is why
  // help, version and errors are handled by hand here and the function can return its own status.
  if (!parser.parse(QCoreApplication::arguments())) return usage_error(parser.errorText());
  if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) return Print(parser.helpText().toStdString()) ? kDone : kFileFailed;
  if (parser.isSet(version))
    return Print("Tolvek " + QCoreApplication::applicationVersion().toStdString() + "\n") ? kDone : kFileFailed;
  if (!parser.positionalArguments().isEmpty())
    return usage_error(QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first()));
  // Equal means both or neither was given, and both cases are refused; the inner test picks the
  // message.
  if (parser.isSet(list) == parser.isSet(ics))
    return usage_error(parser.isSet(list) ? QStringLiteral("--list and --export-ics go one at a time.")
                                          : QStringLiteral("Nothing to do: give --list or --export-ics."));

  DateTime day;
  if (parser.isSet(date)) {
    const std::optional<DateTime> given = ParseDay(parser.value(date));
    if (!given) {
      Complain("--date \"" + parser.value(date).toStdString() + "\" is not a date of the form YYYY-MM-DD");
      return kBadArguments;
    }
    day = *given;
  } else {
    day = SystemClock().Now();
  }

  const std::string folder = QCoreApplication::applicationDirPath().toStdString();
  const std::string data_path = folder + "/" + kDataFile;
  if (parser.isSet(list)) return List(data_path, day);
  const std::string target = parser.value(ics).toStdString();
  // An argument of "" satisfies the parser as a value, so it has to be caught here.
  if (target.empty()) return usage_error(QStringLiteral("--export-ics needs a file name, or \"-\"."));
  return ExportIcs(folder, data_path, day, target);
}

}  // namespace tolvek

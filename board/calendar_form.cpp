#include "board/calendar_form.h"

#include <QCoreApplication>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <cmath>

#include "board/board_load.h"
#include "platform/clock_timer.h"
#include "platform/guard.h"
#include "platform/look.h"
#include "platform/palette.h"
#include "platform/notifier.h"
#include "store/clock.h"

namespace tolvek {
namespace {

constexpr const char* kSansSerif = "MS Sans Serif";

// The window's own font; controls without a font of their own use it.
constexpr double kWindowPoints = 8.25;

Style WindowStyle(std::uint32_t back, std::uint32_t fore) {
  return Style{back, fore, kSansSerif, kWindowPoints, true};
}

}  // namespace

CalendarForm::CalendarForm(App& app)
    : Form(app, FormId::Calendar, " Tolvek V3.6", 8880, 5730, kPaleYellow, kWindowText,
           FontOf(kSansSerif, kWindowPoints, true)) {
  // A fixed border with minimise and maximise buttons.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  AllowMaximise();
  setWindowIcon(QIcon(IconPixmap()));

  // The month view first: its controls come first in the Tab order.
  month_ = std::make_unique<MonthView>(this, app);

  title_label_ = new Label(this, "Important Dates", 0, 0, 8895, 495,
                           Style{kRed, kWhite, kSansSerif, 18, true}, Qt::AlignCenter);
  clock_label_ = new Label(this, QString(), 6480, 2880, 2175, 375,
                           Style{kPaleYellow, kRed, kSansSerif, 13.5, true}, Qt::AlignCenter);
  picture_ = new PictureBox(this, 3600, 3000, 2535, 1455, kWindowBackground, &PaintPicture);
  picture_->setAccessibleName("Picture: a sun over a green hill");
  credits_label_ = new Label(this, QString(), 3720, 4800, 2415, 855,
                             WindowStyle(kPaleYellow, kWindowText), Qt::AlignLeft | Qt::AlignTop);
  credits_label_->setWordWrap(true);
  help_button_ = new Button(this, "Help", 6480, 3960, 975, 495, WindowStyle(kWindowBackground, kWindowText));
  edit_button_ = new Button(this, "Edit", 7560, 3960, 975, 495, WindowStyle(kWindowBackground, kWindowText));
  exit_button_ = new Button(this, "EXIT", 6480, 4920, 2055, 735,
                            Style{kDarkRed, kWindowText, kSansSerif, 24, true});
  board_grid_ = new Grid(this, 0, 480, 8895, 2295,
                         Style{kPaleYellow, kWindowText, kSansSerif, 12, true}, 2, 2);
  board_grid_->setAccessibleName("Important Dates");
  // A reader names the columns by what they show; the first one is empty.
  board_grid_->SetColumnNames(1, {"When", "Month", "Day", "Event", "Age"});
  board_grid_->raise();

  clock_timer_ = new QTimer(this);  // stopped until the load starts it
  connect(clock_timer_, &QTimer::timeout, this, [this] { Tick(); });

  help_button_->on_click = [this] {
    if (help_requested) help_requested();
  };
  edit_button_->on_click = [this] {
    if (edit_requested) edit_requested();
  };
  exit_button_->on_click = [this] {
    if (exit_requested) exit_requested();
  };
}

CalendarForm::~CalendarForm() = default;

QString CalendarForm::CreditsText() {
  return QStringLiteral("    Written by the Tolvek team.") +
         QStringLiteral("    Pictures by the Tolvek team.") +
         QStringLiteral("    (c) 2026 the Tolvek team.");
}

void CalendarForm::Tick() {
  const DateTime now = app().services.clock->Now();
  clock_label_->setText(QString::fromStdString(ClockText(now)));
  ArmClockTimer(*clock_timer_, now);
  // The tick reads the clock anyway: a new day costs no wake-up of its own.
  // Hidden behind the help window, the window waits for its "OK".
  if (isVisible() && DayChanged()) Refresh();
}

bool CalendarForm::DayChanged() const {
  const DateTime now = app().services.clock->Now();
  return now.year != board_day_.year || now.month != board_day_.month || now.day != board_day_.day;
}

void CalendarForm::Fail(const std::string& text) {
  App& a = app();
  a.Message(this, text, MessageButtons::Ok, MessageIcon::Critical);
  a.forms.EndNow();
}

void CalendarForm::Load() {
  App& a = app();

  StartClockTimer(*clock_timer_);  // the clock ticks from now on
  CentreOnScreen();
  month_->StartHighlight();
  credits_label_->setText(CreditsText());
  BoardRows rows = EmptyBoardRows();
  if (!BuildFromFile(rows)) return;
  SetHourglass(false);
  if (board_built) board_built();

  QPointer<CalendarForm> self(this);
  // The board holds the focus: a screen reader reads what is due at once.
  board_grid_->setFocus(Qt::OtherFocusReason);
  a.forms.Show(FormId::Calendar);
  QCoreApplication::processEvents();  // paints, clock ticks, clicks
  // A click there may have ended the program or left this window: then
  // nothing more of this load runs.
  if (!self || a.forms.Get(FormId::Calendar) != this) return;
  TellWhatIsDue(rows);
  // From now on another program's change of the data file refreshes the
  // board. The folder is watched as well as the file, so that a file
  // replaced by a rename, or deleted and made again, is seen too.
  watch_ = std::make_unique<FileWatch>(QString::fromStdString(a.services.program_folder),
                                       QString::fromLatin1(kDataFile), [this] { FileSettled(); });
}

void CalendarForm::Refresh() {
  // A refresh's message box lets ticks and file reports run: one at a time.
  if (refreshing_) return;
  App& a = app();
  if (!StampOf(data_path_).exists) return;
  refreshing_ = true;
  QPointer<CalendarForm> self(this);
  a.data.Close();  // opened afresh, on the same lowest free number
  BoardRows rows = EmptyBoardRows();
  const bool built = BuildFromFile(rows);
  if (!self) return;
  refreshing_ = false;
  if (!built) return;
  ++refresh_count_;
  TellWhatIsDue(rows);
}

void CalendarForm::showEvent(QShowEvent* event) {
  Form::showEvent(event);
  // Back from behind the help window: a change another program made
  // meanwhile is seen now, like any other.
  if (watch_ && StampOf(data_path_) != board_file_) QTimer::singleShot(FileWatch::kQuietMs, this, [this] { FileSettled(); });
}

void CalendarForm::FileSettled() {
  if (!isVisible()) return;  // seen when the window shows again
  const FileStamp now = StampOf(data_path_);
  // The load's and a refresh's own writes are in the stamp already: a
  // refresh that writes nothing ends the chain.
  if (now == board_file_) return;
  Refresh();
}

void CalendarForm::TellWhatIsDue(const BoardRows& rows) {
  App& a = app();
  if (FirstRowIsToday(rows)) a.services.sound->PlayAsync(kSoundFile);
  if (!announcements || !a.services.notifier) return;
  const std::vector<std::string> fresh = announcements->Take(board_day_, DueTodayLines(rows));
  if (fresh.empty()) return;
  QStringList lines;
  for (const std::string& line : fresh) lines << FromRecordText(line);
  App* run = &a;
  a.services.notifier->Notify(kDueTodaySummary, lines.join('\n'), [run] {
    // Activated, perhaps after the window was loaded again: the main window
    // comes to the front when it is in use.
    Form* main = run->forms.Get(FormId::Calendar);
    if (!main || !main->isVisible()) return;
    if (main->isMinimized())
      main->setWindowState((main->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    main->raise();
    main->activateWindow();
  });
}

bool CalendarForm::BuildFromFile(BoardRows& rows) {
  // Today's month, and the date context for today.
  month_->GoToToday();
  month_->DrawMonth();
  app().dates.SetToday(*app().services.clock);  // what the roll-forward and the board count from
  if (!OpenAndBuildBoard(rows)) return false;
  board_file_ = StampOf(data_path_);
  return true;
}

bool CalendarForm::OpenAndBuildBoard(BoardRows& rows) {
  App& a = app();
  DataFile& data = a.data;
  Env& env = a.files.env();
  const std::string& folder = a.services.program_folder;
  data_path_ = folder + "/" + kDataFile;
  try {
    env.ChangeFolder(folder);  // every file name below is relative to it

    // Only one copy of the program may work on the folder's data file: the
    // editor's sort deletes and recreates it.
    if (!a.instance_lock) {
      try {
        a.instance_lock = env.TryLock(kLockFile);
        // The lock file may stand from an earlier start in a folder, or
        // beside a data file, that has since been made read-only: the user
        // hears of it at the start, in the same words as when the folder was
        // never writable.
        if (a.instance_lock) {
          env.CheckWritable(folder);
          env.CheckWritable(kDataFile);
        }
      } catch (const FileError& error) {
        Fail(NotWritableAtStartMessage(error, folder));
        return false;
      }
      if (!a.instance_lock) {
        Fail("Tolvek is already running.\n\nAnother copy of Tolvek is working with the reminders in \"" +
             folder + "/" + kDataFile + "\". Use that copy, or end it first.");
        return false;
      }
    }

    try {
      // Opened afresh on every load: whatever file has the name now.
      OpenProgramDataFile(data);
    } catch (const FileError& error) {
      // A data file that may not be written is the user's to mend, like a
      // folder that may not be.
      if (!IsPermissionError(error)) throw;
      Fail(NotWritableAtStartMessage(error, folder));
      return false;
    }
    const DateTime today = a.services.clock->Now();
    board_day_ = today;
    // One read of the whole file; the moved records are written as a whole
    // new file that replaces the old one, and the board is collected from the
    // records in memory, moved or not.
    LoadedFile loaded = LoadDataFile(data, a.dates, today, folder);
    // A replacement that failed right after the rename leaves the file closed:
    // the editor works on it next, so it is opened again, or the load fails
    // as when the file cannot be opened at all.
    if (!data.IsOpen()) data.Reopen();
    if (loaded.store_error) {
      // The records stand in the file as they were (or, when the new file took
      // its place, as moved), each whole; the board shows them at their next
      // date all the same. Ending here would hide every reminder because the
      // moved ones could not be stored.
      a.Message(this,
                FileErrorMessage(loaded.store_error->InFolder(folder)) +
                    (loaded.replaced
                         ? "\n\nThe repeating reminders were moved on to their next date, but "
                           "Tolvek could not make sure that this is safely on the disk."
                         : "\n\nThe repeating reminders could not be moved on to their next "
                           "date in the file; they will be at the next start. The board shows "
                           "them at their next date."),
                MessageButtons::Ok, MessageIcon::Warning);
    }
    if (loaded.kept_changing) {
      a.Message(this,
                "Another program kept changing \"" + folder + "/" + kDataFile +
                    "\" while Tolvek was moving the repeating reminders on to their next date, "
                    "so Tolvek left the file as the other program wrote it. The reminders will be "
                    "moved on at the next start. The board shows them at their next date.",
                MessageButtons::Ok, MessageIcon::Warning);
    }
    DueTable& due = loaded.due;
    const OrderResult board = OrderDue(due, a.dates.today_no, today.year, rows);
    ShowBoard(*board_grid_, rows, board);
  } catch (const FileError& error) {
    Fail(FileErrorMessage(error.InFolder(folder)));
    return false;
  }
  return true;
}

QPixmap CalendarForm::IconPixmap() {
  // An open ring-bound desk calendar: two white pages with a dark red 1 and
  // 2, framed in black, casting a grey shadow.
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillRect(QRect(5, 8, 26, 23), QColor(128, 128, 128));  // shadow
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::white);
  p.drawRect(QRect(2, 5, 13, 23));   // left page
  p.drawRect(QRect(15, 5, 13, 23));  // right page
  p.setBrush(Qt::NoBrush);
  for (int x : {5, 9, 12, 18, 21, 25}) p.drawRect(QRect(x, 2, 1, 5));  // rings
  QFont digits("Liberation Sans");
  digits.setPixelSize(17);
  digits.setBold(true);
  p.setFont(digits);
  p.setPen(QColor(128, 0, 0));
  p.drawText(QRect(3, 8, 12, 19), Qt::AlignCenter, "1");
  p.drawText(QRect(16, 8, 12, 19), Qt::AlignCenter, "2");
  return pixmap;
}

void CalendarForm::PaintPicture(QPainter& p) {
  // A 178 x 134 picture from the top-left corner; the box shows its upper
  // left part. A yellow sun with rays in a grey sky above a green hill.
  constexpr int kWidth = 178, kHeight = 134, kHorizon = 78;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.fillRect(QRect(0, 0, kWidth, kHeight), QColor(192, 192, 192));  // sky
  const QPointF sun(46, 32);
  p.setPen(QPen(QColor(255, 255, 0), 3, Qt::SolidLine, Qt::RoundCap));
  for (int i = 0; i < 12; ++i) {
    const double a = i * 3.14159265358979 / 6;
    p.drawLine(sun + QPointF(std::cos(a) * 20, std::sin(a) * 20),
               sun + QPointF(std::cos(a) * 28, std::sin(a) * 28));
  }
  p.setPen(QPen(QColor(128, 128, 0), 1));
  p.setBrush(QColor(255, 255, 0));
  p.drawEllipse(sun, 15, 15);
  // The hill rises from the horizon on the right; the field below it.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 160, 0));
  p.drawRect(QRect(0, kHorizon, kWidth, kHeight - kHorizon));
  QPainterPath hill;
  hill.moveTo(40, kHorizon);
  hill.cubicTo(80, 30, 150, 30, 200, kHorizon);
  hill.closeSubpath();
  p.setBrush(QColor(0, 128, 0));
  p.setPen(QPen(Qt::black, 1));
  p.drawPath(hill);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(Qt::black, 2));
  p.drawLine(0, kHorizon, kWidth, kHorizon);  // the horizon
  p.restore();
}

Form* MakeCalendarForm(App& app) { return new CalendarForm(app); }

}  // namespace tolvek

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

  Label4 = new Label(this, "Important Dates", 0, 0, 8895, 495,
                     Style{kRed, kWhite, kSansSerif, 18, true}, Qt::AlignCenter);
  Label5 = new Label(this, QString(), 6480, 2880, 2175, 375,
                     Style{kPaleYellow, kRed, kSansSerif, 13.5, true}, Qt::AlignCenter);
  Picture1 = new PictureBox(this, 3600, 3000, 2535, 1455, kWindowBackground, &PaintPicture);
  Picture1->setAccessibleName("Picture: a sun over a green hill");
  Credits = new Label(this, QString(), 3720, 4800, 2415, 855, WindowStyle(kPaleYellow, kWindowText),
                      Qt::AlignLeft | Qt::AlignTop);
  Credits->setWordWrap(true);
  frmAbout = new Button(this, "Help", 6480, 3960, 975, 495, WindowStyle(kWindowBackground, kWindowText));
  GotoEdit = new Button(this, "Edit", 7560, 3960, 975, 495, WindowStyle(kWindowBackground, kWindowText));
  Command2 = new Button(this, "EXIT", 6480, 4920, 2055, 735,
                        Style{kDarkRed, kWindowText, kSansSerif, 24, true});
  Grid1 = new Grid(this, 0, 480, 8895, 2295, Style{kPaleYellow, kWindowText, kSansSerif, 12, true},
                   2, 2);
  Grid1->setAccessibleName("Important Dates");
  // A reader names the columns by what they show; the first one is empty.
  Grid1->SetColumnNames(1, {"When", "Month", "Day", "Event", "Age"});
  Grid1->raise();

  Timer1 = new QTimer(this);  // interval 0: stopped until the load sets it
  connect(Timer1, &QTimer::timeout, this, [this] { Tick(); });

  frmAbout->Click = [this] {
    App& a = this->app();
    a.forms.Hide(FormId::Calendar);
    a.forms.Show(FormId::About);
  };
  GotoEdit->Click = [this] {
    QPointer<CalendarForm> self(this);
    SetHourglass(true);
    this->app().forms.Show(FormId::Editor);
    // The editor did not open (it said why): this window stays as it was.
    if (self && !this->app().forms.IsLoaded(FormId::Editor)) SetHourglass(false);
  };
  Command2->Click = [this] { this->app().forms.EndNow(); };
}

CalendarForm::~CalendarForm() = default;

QString CalendarForm::CreditsText() {
  return QStringLiteral("    Written by the Tolvek team.") +
         QStringLiteral("    Pictures by the Tolvek team.") +
         QStringLiteral("    (c) 2026 the Tolvek team.");
}

void CalendarForm::Tick() {
  const DateTime now = app().services.clock->Now();
  Label5->setText(QString::fromStdString(ClockText(now)));
  ArmClockTimer(*Timer1, now);
}

void CalendarForm::Fail(const std::string& text) {
  App& a = app();
  a.Message(this, text, MessageButtons::Ok, MessageIcon::Critical);
  a.forms.EndNow();
}

void CalendarForm::Load() {
  App& a = app();

  StartClockTimer(*Timer1);  // the clock ticks from now on
  CentreOnScreen();
  month_->StartHighlight();
  Credits->setText(CreditsText());
  BoardRows rows = EmptyBoardRows();
  month_->GoToToday();
  month_->DrawMonth();
  a.dates.SetToday(*a.services.clock);  // what the roll-forward and the board count from

  if (!OpenAndBuildBoard(rows)) return;

  QPointer<CalendarForm> self(this);
  // The board holds the focus: a screen reader reads what is due at once.
  Grid1->setFocus(Qt::OtherFocusReason);
  a.forms.Show(FormId::Calendar);
  QCoreApplication::processEvents();  // paints, clock ticks, clicks
  // A click there may have ended the program or left this window: then
  // nothing more of this load runs.
  if (!self || a.forms.Get(FormId::Calendar) != this) return;
  if (FirstRowIsToday(rows)) a.services.sound->PlayAsync(kSoundFile);
}

bool CalendarForm::OpenAndBuildBoard(BoardRows& rows) {
  App& a = app();
  DataFile& data = a.data;
  Env& env = a.files.env();
  const std::string& folder = a.services.program_folder;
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
    const OrderResult board = OrderDue(due, a.dates.TodayNo, today.year, rows, [this, &a] {
      SetHourglass(false);
      a.forms.Unload(FormId::Editor);  // coming back from the editor closes it
    });
    ShowBoard(*Grid1, rows, board);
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

#include "editor/editor_form.h"

#include <QLocale>
#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "editor/print_listing.h"
#include "platform/clock_timer.h"
#include "platform/guard.h"
#include "platform/look.h"
#include "platform/palette.h"
#include "store/text.h"

namespace tolvek {

namespace {

// What each box holds, as the user knows it; box 0 is the hidden day number.
const char* const kBoxNames[7] = {"day number", "Month", "Day", "Warn", "Event", "Repeat", "Ann"};

// Widths of the grid's six columns: Month, Day, Warn, Event, Repeat, Ann.
constexpr int kColumnTwips[6] = {600, 575, 575, 4050, 665, 665};

// Rows of the grid as laid out: row 0 and one row for each of 299 records.
constexpr int kGridRows = 300;

std::string NumberText(std::int16_t value) { return DecimalText(value); }

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// What the boxes of the new entry hold, as a record: numbers 0, texts blank.
ReminderRecord NewEntryAsShown() {
  ReminderRecord r;
  r.event = FixedWidth<30>("");
  r.repeat = FixedWidth<2>("");
  return r;
}

// Another program changed the data file since the editor listed it; the
// rewrite wrote nothing.
struct FileChanged {
  StoreKind kind;
};

// The grid's texts of the numbers a record mostly holds (months, days,
// warnings, years), made once and then shared by every cell that shows them:
// a list of 10 000 records then makes a string for each event and little else.
QString NumberCell(std::int16_t value) {
  static constexpr int kShared = 2100;
  static std::vector<QString> shared(kShared);
  if (value < 0 || value >= kShared) return QString::number(value);
  QString& text = shared[static_cast<std::size_t>(value)];
  if (text.isNull()) text = QString::number(value);
  return text;
}

// A text field as its cell shows it: up to the first NUL, blanks trimmed.
template <std::size_t N>
QString FieldCell(const std::array<char, N>& field) {
  return FromRecordText(TrimmedView(FieldView(field)));
}

std::string BadNumberMessage(const std::string& name, const std::string& text) {
  const std::string shown = Trim(text);
  std::string message = shown.empty() ? "The " + name + " box is empty."
                                      : "The " + name + " box holds \"" + text +
                                            "\", which is not a number it can hold.";
  return message + "\n\nType a whole number from -32768 to 32767 in the " + name +
         " box (a fraction is rounded). Nothing was stored.";
}

std::string UnstorableMessage(const std::string& name, const std::vector<std::string>& chars) {
  std::string list;
  for (std::size_t i = 0; i < chars.size(); ++i)
    list += (i == 0 ? "" : i + 1 == chars.size() ? " and " : ", ") + ("\"" + chars[i] + "\"");
  return "The " + name + " box holds " + (chars.size() == 1 ? "a character" : "characters") +
         " that Tolvek cannot store: " + list +
         ".\n\nReminders are stored in the Western European character set (Windows-1252): "
         "letters with accents, the euro sign and the common punctuation, but no Cyrillic, "
         "Greek, Chinese or Japanese characters and no emoji. Change the text and try again. "
         "Nothing was stored.";
}

}  // namespace

const char* const kEditorHeading =
    " Mo    Day   Warn                           Event                              Repeat   Ann ";

std::array<QString, 6> RecordTexts(const ReminderRecord& r) {
  return {NumberCell(r.month),
          NumberCell(r.day),
          NumberCell(r.warn),
          FieldCell(r.event),
          FieldCell(r.repeat),
          NumberCell(r.ann)};
}

QString SpokenRecord(const ReminderRecord& r, std::int32_t rec_no, std::int32_t count) {
  const QString stored = count == 1 ? QStringLiteral("1 reminder stored")
                                    : QStringLiteral("%1 reminders stored").arg(count);
  if (rec_no > count) return QStringLiteral("New entry, the boxes are empty; ") + stored + ".";
  const std::array<QString, 6> texts = RecordTexts(r);
  QString date = r.month >= 1 && r.month <= 12
                     ? QLocale::c().monthName(r.month) + " " + texts[1]
                     : QStringLiteral("month %1 day %2").arg(texts[0], texts[1]);
  const QString repeat = texts[4] == "D"   ? QStringLiteral("daily")
                         : texts[4] == "W" ? QStringLiteral("weekly")
                         : texts[4] == "M" ? QStringLiteral("monthly")
                         : texts[4] == "A" ? QStringLiteral("annual")
                         : texts[4].isEmpty() ? QStringLiteral("once")
                                              : QStringLiteral("repeat ") + texts[4];
  QString spoken = QStringLiteral("Reminder %1 of %2: ").arg(rec_no).arg(count) + date + ", " +
                   (texts[3].isEmpty() ? QStringLiteral("no event text") : texts[3]) + ", " + repeat +
                   QStringLiteral(", warn %1 days").arg(texts[2]);
  if (r.ann != 0) spoken += ", year " + texts[5];
  return spoken + ".";
}

EditorForm::EditorForm(App& app)
    : Form(app, FormId::Editor, "Tolvek Change Form", 8310, 4785, kPaleYellow, kBlue,
           FontOf("MS Sans Serif", 24, true)) {
  // A fixed window with a title and a close box, and no minimise or maximise.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

  // The substitute face is narrower than the layout's: spread out a little,
  // the heading's words stand over the grid's columns and the boxes below.
  const Style heading{kDarkBlue, kWhite, "MS Sans Serif", 9.75, true, 0.58};
  const Style grid{kPaleYellow, kBlack, "MS Sans Serif", 9.75};
  const Style box{kWhite, kWindowText, "MS Sans Serif", 9.75};
  const Style button{kWindowBackground, kWindowText, "MS Sans Serif", 8.25};
  const Style serif_button{kWindowBackground, kWindowText, "MS Serif", 8.25};

  heading_label_ = new Label(this, kEditorHeading, 480, 120, 7455, 255, heading);
  heading_label_->setObjectName("heading_label");

  record_grid_ = new Grid(this, 120, 480, 7935, 2055, grid, kGridRows, 6);
  record_grid_->setObjectName("record_grid");
  record_grid_->setAccessibleName("Reminders");
  // A reader names the columns by the heading's words; the row below the
  // last record takes a new entry.
  record_grid_->SetColumnNames(0, {"Month", "Day", "Warn", "Event", "Repeat", "Ann"});
  record_grid_->SetEntryRows(1);
  // Tab leaves the grid for the next control instead of moving between cells.
  record_grid_->setTabKeyNavigation(false);
  record_grid_->on_click = [this] { Run([this] { GridClick(); }); };

  const int box_left[7] = {120, 480, 1080, 1680, 2280, 6360, 7080};
  const int box_width[7] = {240, 495, 495, 495, 3975, 615, 615};
  for (int i = 0; i < 7; ++i) {
    field_boxes_[i] = new TextBox(this, box_left[i], 2880, box_width[i], 360, box);
    field_boxes_[i]->setObjectName(QString("field_box_%1").arg(i));
    field_boxes_[i]->setAccessibleName(i == 0 ? QString("Day number") : QString(kBoxNames[i]));
  }
  // The text boxes take no more characters than their fields hold, so that
  // nothing typed is cut off unseen.
  field_boxes_[4]->setMaxLength(30);
  field_boxes_[5]->setMaxLength(2);
  // The day number passes through its box like the other fields, unseen.
  field_boxes_[0]->hide();
  field_boxes_[0]->setEnabled(false);
  field_boxes_[2]->setText(" ");
  field_boxes_[6]->setText(" ");

  add_button_ = new Button(this, "Add", 360, 3480, 855, 375, button);
  delete_button_ = new Button(this, "Delete", 1560, 3480, 855, 375, button);
  sort_button_ = new Button(this, "Sort", 2760, 3480, 855, 375, button);
  clock_label_ = new Label(this, "", 4200, 3480, 2055, 375,
                           Style{kPaleYellow, kRed, "MS Sans Serif", 13.5}, Qt::AlignCenter);
  return_button_ = new Button(this, "Return", 6480, 3480, 1455, 1095,
                              Style{kRed, kWindowText, "MS Sans Serif", 18});
  next_button_ = new Button(this, "Next", 360, 4200, 855, 375, button);
  previous_button_ = new Button(this, "Previous", 1560, 4200, 855, 375, serif_button);
  print_button_ = new Button(this, "Print", 2760, 4200, 855, 375, button);
  help_button_ = new Button(this, "Help", 4080, 4200, 855, 375, button);

  add_button_->setObjectName("add_button");
  delete_button_->setObjectName("delete_button");
  sort_button_->setObjectName("sort_button");
  clock_label_->setObjectName("clock_label");
  return_button_->setObjectName("return_button");
  next_button_->setObjectName("next_button");
  previous_button_->setObjectName("previous_button");
  print_button_->setObjectName("print_button");
  help_button_->setObjectName("help_button");

  add_button_->on_click = [this] { Run([this] { AddClick(); }); };
  delete_button_->on_click = [this] { Run([this] { DeleteClick(); }); };
  sort_button_->on_click = [this] { Run([this] { SortClick(); }); };
  // Return follows the file itself: without it, it still leaves.
  return_button_->on_click = [this] { Run([this] { ReturnClick(); }, false); };
  next_button_->on_click = [this] { Run([this] { NextClick(); }); };
  previous_button_->on_click = [this] { Run([this] { PreviousClick(); }); };
  print_button_->on_click = [this] { Run([this] { PrintClick(); }); };
  help_button_->on_click = [this] { Run([this] { HelpClick(); }, false); };

  clock_timer_ = new QTimer(this);
  clock_timer_->setObjectName("clock_timer");
  connect(clock_timer_, &QTimer::timeout, this, [this] { Tick(); });

  // The boxes from Month to Ann, then the commands, then the grid.
  QWidget* order[] = {field_boxes_[1], field_boxes_[2], field_boxes_[3], field_boxes_[4],
                      field_boxes_[5], field_boxes_[6], return_button_,  add_button_,
                      delete_button_,  next_button_,    previous_button_, print_button_,
                      sort_button_,    help_button_,    record_grid_};
  for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
}

void EditorForm::Run(const std::function<void()>& command, bool uses_file) {
  try {
    if (uses_file) app().data.FollowPath();
    command();
  } catch (const BadBox& bad) {
    SetHourglass(false);
    ReportBadBox(bad);
  } catch (const FileChanged& changed) {
    SetHourglass(false);
    ReportChangedFile(changed.kind);
  } catch (const StoreFailed& failed) {
    SetHourglass(false);
    app().Message(this, StoreFailedMessage(failed.error, DataFolder(), failed.kind, failed.replaced),
                  MessageButtons::Ok, MessageIcon::Critical);
  } catch (const FileError& error) {
    SetHourglass(false);
    if (error.kind() == FileError::Kind::Missing) ReportMissingFile();
    else
      app().Message(this, FileErrorMessage(error.InFolder(DataFolder())), MessageButtons::Ok,
                    MessageIcon::Critical);
  }
}

void EditorForm::ReportBadBox(const BadBox& bad) {
  app().Message(this, bad.what(), MessageButtons::Ok, MessageIcon::Warning);
  TextBox* box = field_boxes_[bad.box()];
  if (box->isVisible() && box->isEnabled()) box->setFocus(Qt::OtherFocusReason);
}

bool EditorForm::Typed() {
  try {
    return !(ReadFields() == loaded_shown_);
  } catch (const BadBox&) {
    return true;
  }
}

void EditorForm::ReportMissingFile() {
  const std::string folder = Quoted(DataFolder());
  if (Typed()) {
    app().Message(this,
                  "Another program has deleted \"" + std::string(kDataFile) + "\" from the folder " +
                      folder +
                      " while the editor was open, so nothing was stored. What you typed is still "
                      "in the boxes.\n\nPut the file back and try again, or press \"Return\": "
                      "Tolvek then starts a new \"" + kDataFile + "\" holding what you typed.",
                  MessageButtons::Ok, MessageIcon::Warning);
  } else {
    app().Message(this,
                  "Another program has deleted \"" + std::string(kDataFile) + "\" from the folder " +
                      folder +
                      " while the editor was open.\n\nPut the file back and try again, or press "
                      "\"Return\": Tolvek then starts a new, empty \"" + kDataFile + "\".",
                  MessageButtons::Ok, MessageIcon::Warning);
  }
}

void EditorForm::ReportChangedFile(StoreKind kind) {
  // The list shows the file as it is now, and the boxes stand for no record
  // of it: what they show is a new entry.
  try {
    record_count_ = std::max(app().data.Count(), 0);
    FillGrid();
  } catch (const FileError&) {
    // The list stays as it was; the change is what the user is told about.
  }
  record_no_ = record_count_ + 1;
  loaded_stored_ = ReminderRecord{};
  loaded_shown_ = NewEntryAsShown();
  record_grid_->MarkRow(0);
  const bool deleting = kind == StoreKind::Delete;
  app().Message(this,
                "Another program changed \"" + std::string(kDataFile) +
                    "\" while the editor was open, so nothing was " +
                    (deleting ? "deleted" : "stored") +
                    ". The list now shows the file as it is.\n\nWhat the boxes show is kept as a "
                    "new entry: \"Add\" adds it as a new reminder. To " +
                    (deleting ? "delete a reminder, pick it in the list and press \"Delete\" again."
                              : "change a reminder, pick it in the list and type the change again."),
                MessageButtons::Ok, MessageIcon::Warning);
}

void EditorForm::Load() {
  CentreOnScreen();
  record_no_ = 1;
  try {
    app().data.FollowPath();
    ListRecords();
  } catch (const FileError& error) {
    // Nothing of the editor shows: the main window stays as it is, and says
    // why in its own words.
    QWidget* main = app().forms.Get(FormId::Calendar);
    std::string text;
    if (error.kind() == FileError::Kind::Missing)
      text = "Another program has deleted \"" + std::string(kDataFile) + "\" from the folder " +
             Quoted(DataFolder()) +
             " since Tolvek listed its reminders, so the editor cannot open.\n\nPut the file back "
             "and press \"Edit\" again, or press \"EXIT\" and start Tolvek again to begin with a "
             "new, empty \"" + kDataFile + "\".";
    else
      text = FileErrorMessage(error.InFolder(DataFolder())) + "\n\nThe editor cannot open.";
    app().Message(main, text, MessageButtons::Ok, MessageIcon::Warning);
    app().forms.Unload(FormId::Editor);
    return;
  }
  StartClockTimer(*clock_timer_);
  SetHourglass(false);
  show();
  activateWindow();
  Run([this] { LoadRecord(); });
}

void EditorForm::LoadRecord() {
  const ReminderRecord r = app().data.Read(record_no_);
  loaded_stored_ = r;
  field_boxes_[0]->setText(QString::fromStdString(NumberText(r.day_no)));
  const std::array<QString, 6> texts = RecordTexts(r);
  for (int i = 0; i < 6; ++i) field_boxes_[i + 1]->setText(texts[i]);
  // What the boxes hold now, as a record: the record as the boxes show it.
  loaded_shown_ = ReadFields();
  // The grid marks the record the boxes stand for (none for the new entry),
  // so that a screen reader, and the eye, find it there.
  record_grid_->MarkRow(InNewEntry() ? 0 : record_no_);
  // Moving the focus in from elsewhere selects the box's whole text.
  field_boxes_[1]->setFocus(Qt::OtherFocusReason);
  // The boxes changed under the user's hands: a screen reader says to what.
  Announce(SpokenRecord(r, record_no_, record_count_));
}

ReminderRecord EditorForm::ReadFields() {
  auto number = [this](int i) {
    const std::string text = field_boxes_[i]->text().toStdString();
    const std::optional<std::int16_t> value = StrictInt16(text);
    if (!value) throw BadBox(i, BadNumberMessage(kBoxNames[i], text));
    return *value;
  };
  auto record_text = [this](int i) {
    const std::string utf8 = field_boxes_[i]->text().toStdString();
    const std::vector<std::string> outside = CharsOutsideCp1252(utf8);
    if (!outside.empty()) throw BadBox(i, UnstorableMessage(kBoxNames[i], outside));
    return Utf8ToCp1252(utf8);
  };
  ReminderRecord r;
  r.day_no = number(0);
  r.month = number(1);
  r.day = number(2);
  r.warn = number(3);
  r.event = FixedWidth<30>(record_text(4));
  r.repeat = FixedWidth<2>(record_text(5));
  r.ann = number(6);
  return r;
}

Expected EditorForm::LoadedAsListed() const { return Expected{listed_, record_no_, loaded_stored_}; }

void EditorForm::SaveIfChanged() {
  ReminderRecord r = ReadFields();
  if (r == loaded_shown_) return;
  ComputeDayNo(r, app().dates.leap_flag);
  // A reminder typed into the new entry becomes the record after the last
  // one, and counts, wherever the new entry stood: it writes over nothing.
  // A stored record is written over only where it still stands as loaded.
  // The file is written anew with the record in its slot, so that it is
  // stored whole or not at all.
  const bool new_entry = InNewEntry();
  const std::int32_t stored = app().data.Count();
  const std::int32_t slot = new_entry ? stored + 1 : record_no_;
  Rewrite plan;
  plan.order = RewriteOrder::Slots;
  plan.count = std::max(stored, slot);
  plan.instead[slot] = r;
  if (!new_entry) plan.expect = LoadedAsListed();
  const RewriteResult result = RewriteFile(plan);
  if (result.found == listed_) {
    ShowRow(slot, r);
    listed_ = result.written;
  } else {
    // A new entry added to a file another program changed: the list shows
    // the file as it is now.
    FillGrid(result.now);
  }
  record_no_ = slot;
  record_grid_->SetRow(0);
}

void EditorForm::ShowRow(std::int32_t slot, const ReminderRecord& r) {
  if (record_grid_->Rows() <= slot + 1) record_grid_->SetRows(slot + 2);  // and the new entry's row below
  record_grid_->SetRow(slot);
  const std::array<QString, 6> cells = RecordTexts(r);
  for (int c = 0; c < 6; ++c) {
    record_grid_->SetCol(c);
    record_grid_->SetText(cells[c]);
  }
}

// The file read once, in one go, for the whole list.
void EditorForm::FillGrid() { FillGrid(app().data.ReadAll()); }

void EditorForm::FillGrid(const RecordSet& records) {
  Grid* grid = record_grid_;
  grid->SetCols(6);
  for (int c = 0; c < 6; ++c) grid->SetColWidth(c, kColumnTwips[c]);
  // Every record has its row, and the new entry the row below: the grid
  // grows past its laid-out rows.
  if (grid->Rows() < record_count_ + 2) grid->SetRows(record_count_ + 2);
  // The view hears of the new texts once, when the list is done.
  const Grid::BatchChange batch(*grid);
  RecordsFingerprint listed;
  for (std::int32_t slot = 1; slot <= record_count_; ++slot) {
    const ReminderRecord r = records.At(slot);
    listed.Add(r);
    ShowRow(slot, r);
  }
  listed_ = listed;
  // Rows below the last record show nothing, also when the file became
  // shorter than what was listed before.
  for (int row = record_count_ + 1; row < grid->Rows(); ++row) {
    bool filled = false;
    for (int c = 0; c < 6 && !filled; ++c) filled = !grid->CellText(row, c).isEmpty();
    if (!filled) continue;
    grid->SetRow(row);
    for (int c = 0; c < 6; ++c) {
      grid->SetCol(c);
      grid->SetText(QString());
    }
  }
  grid->SetRow(0);
}

void EditorForm::ListRecords() {
  record_count_ = std::max(app().data.Count(), 0);
  // An empty file opens on the new entry with no record; Add stores the first.
  FillGrid();
  record_no_ = record_count_ + 1;
}

void EditorForm::NextClick() {
  SaveIfChanged();
  if (record_no_ == record_count_) {
    app().Message(this, "There are no records greater than  " + std::to_string(record_count_) + ".");
  } else {
    ++record_no_;
  }
  LoadRecord();
}

void EditorForm::PreviousClick() {
  SaveIfChanged();
  if (record_no_ == 1) {
    app().Message(this, "There are no records less than 1.");
  } else {
    --record_no_;
  }
  LoadRecord();
}

void EditorForm::GridClick() {
  // Picking a record drops whatever was typed and not stored.
  record_no_ = record_grid_->Row();
  if (record_no_ <= 0) record_no_ = 1;
  LoadRecord();
}

void EditorForm::HelpClick() {
  if (help_requested) help_requested();
}

void EditorForm::ReturnClick() {
  const bool typed = Typed();
  // A box that holds no number is said first, before anything else happens.
  if (typed) ReadFields();
  DataFile& data = app().data;
  bool gone = false;
  try {
    data.FollowPath();
  } catch (const FileError& error) {
    if (error.kind() != FileError::Kind::Missing) throw;
    gone = true;
  }
  bool stored_typed = false;
  try {
    if (gone && typed) {
      StartNewFileOnReturn();
      stored_typed = true;
    } else if (typed) {
      SaveIfChanged();
    }
  } catch (const StoreFailed& failed) {
    if (failed.replaced) {
      // What was typed is stored; only its safety against a power cut is in doubt.
      app().Message(this, StoreFailedMessage(failed.error, DataFolder(), failed.kind, true),
                    MessageButtons::Ok, MessageIcon::Warning);
    } else {
      const MessageAnswer answer = app().Message(
          this,
          StoreFailedMessage(failed.error, DataFolder(), failed.kind, false) +
              "\n\nChoose OK to go back to the main window without storing: what you typed is "
              "then lost. Choose Cancel to stay in the editor.",
          MessageButtons::OkCancel, MessageIcon::Critical);
      if (answer != MessageAnswer::Ok) {
        SetHourglass(false);
        return;
      }
    }
  }
  if (gone) {
    app().Message(this,
                  "Another program deleted \"" + std::string(kDataFile) + "\" from the folder " +
                      Quoted(DataFolder()) + " while the editor was open. Tolvek starts a new " +
                      (stored_typed ? "\"" + std::string(kDataFile) +
                                          "\" there, holding the reminder in the boxes."
                                    : "empty \"" + std::string(kDataFile) + "\" there."),
                  MessageButtons::Ok, MessageIcon::Information);
  }
  LeaveForMainWindow();
}

void EditorForm::LeaveForMainWindow() {
  app().files.CloseAll();
  SetHourglass(true);
  if (return_requested) return_requested();
}

void EditorForm::StartNewFileOnReturn() {
  // The file is gone: the typed reminder becomes the only record of a new
  // one, written over nothing.
  ReminderRecord r = ReadFields();
  ComputeDayNo(r, app().dates.leap_flag);
  DataFile& data = app().data;
  data.Close();
  Rewrite plan;
  plan.order = RewriteOrder::Slots;
  plan.count = 1;
  plan.instead[1] = r;
  try {
    data.Reopen();  // made empty under the name
  } catch (const FileError& error) {
    throw StoreFailed{error, StoreKind::Store, false};
  }
  RewriteFile(plan);
}

void EditorForm::AddClick() {
  SetHourglass(true);
  // A stored record shown with changes keeps them, and the boxes become the
  // next record. Neither is written in place: both go into the sorted new
  // file, which replaces the data file in one step, so a failure on the way
  // stores neither and leaves the boxes as typed, to try again.
  const ReminderRecord r = ReadFields();
  // The file as it is now: another program may have changed it since the
  // list was filled. A new record is added to it as it is; a changed record
  // is stored only where it still stands as loaded.
  const std::int32_t stored = app().data.Count();
  Rewrite plan;
  plan.count = stored + 1;
  if (!InNewEntry() && !(r == loaded_shown_)) {
    plan.instead[record_no_] = r;
    plan.expect = LoadedAsListed();
  }
  plan.instead[stored + 1] = r;
  FillGrid(RewriteFile(plan).now);
  LoadRecord();
  SetHourglass(false);
}

bool EditorForm::FileAsListed() {
  const RecordSet records = app().data.ReadAll();
  return AsExpected(records, FingerprintOf(records), LoadedAsListed());
}

void EditorForm::DeleteClick() {
  SetHourglass(true);
  if (InNewEntry()) {
    SetHourglass(false);
    app().Message(this,
                  "The boxes show no stored reminder, so nothing was deleted.\n\n"
                  "Pick the reminder to delete in the list, or move to it with Next or "
                  "Previous, then press Delete.",
                  MessageButtons::Ok, MessageIcon::Information);
    return;
  }
  if (record_count_ == 1) {
    // Destroying the file takes every record in it: only the one listed.
    if (!FileAsListed()) throw FileChanged{StoreKind::Delete};
    const MessageAnswer answer =
        app().Message(this,
                      std::string("This is the last record in the file.  Deleting it will DESTROY") +
                          " the whole file." + " Record Editor will also be closed." +
                          " Choose OK to DESTROY file!",
                      MessageButtons::OkCancel, MessageIcon::Information, "About to DELETE file!");
    if (answer == MessageAnswer::Ok) {
      bool deleted = false;
      try {
        DataFile& data = app().data;
        data.Close();
        data.env().DeleteFile(data.path());
        deleted = true;
        data.env().SyncFolder(DataFolder());
      } catch (const FileError& error) {
        app().Message(this, StoreFailedMessage(error, DataFolder(), StoreKind::Delete, deleted),
                      MessageButtons::Ok, MessageIcon::Critical);
      }
    }
    app().forms.EndNow();
    return;
  }
  // The records after record_no_ move down one slot: the others go, in their
  // order, into the sorted new file, and so the file is one record shorter.
  Rewrite plan;
  plan.count = app().data.Count();
  plan.skip_slot = record_no_;
  plan.expect = LoadedAsListed();
  const RewriteResult result = RewriteFile(plan, StoreKind::Delete);
  // The row that falls out is blanked by the fill.
  FillGrid(result.now);
  LoadRecord();
  SetHourglass(false);
}

void EditorForm::SortClick() {
  SetHourglass(true);
  SaveIfChanged();
  FillGrid(SortFile().now);
  LoadRecord();
  SetHourglass(false);
}

void EditorForm::RefreshAfterFailure() {
  try {
    // The rewrite may have failed to open the new data file after it took
    // the old one's place.
    DataFile& data = app().data;
    if (!data.IsOpen()) data.Reopen();
    record_count_ = data.Count();
    FillGrid();
    record_no_ = record_count_ + 1;
    LoadRecord();
  } catch (const FileError&) {
    // The first failure is the one the user is told about.
  } catch (const BadBox&) {
  }
}

void EditorForm::PrintClick() {
  // The boxes keep standing for the record they show: printing moves nothing.
  PrintListing(app(), this, record_count_);
}

void EditorForm::Tick() {
  const DateTime now = app().services.clock->Now();
  clock_label_->setText(QString::fromStdString(ClockText(now)));
  ArmClockTimer(*clock_timer_, now);
}

RewriteResult EditorForm::SortFile() {
  Rewrite plan;
  plan.count = app().data.Count();
  return RewriteFile(plan);
}

std::string EditorForm::DataFolder() const {
  // The folder is named in full should syncing it fail.
  std::string folder = std::filesystem::path(app().data.path()).parent_path().string();
  if (folder.empty()) folder = app().services.program_folder;
  if (folder.empty()) folder = ".";
  return folder;
}

RewriteResult EditorForm::RewriteFile(const Rewrite& plan, StoreKind kind) {
  // Day numbers follow the current year's leap day, also when the year turned
  // while the editor was open.
  app().dates.SetToday(*app().services.clock);
  RewriteResult result;
  try {
    RewriteDataFile(app().data, plan, app().dates.leap_flag, DataFolder(), result);
  } catch (const RecordsChanged&) {
    throw FileChanged{kind};
  } catch (const FileError& error) {
    // Until the new file has taken the data file's place nothing changed:
    // the boxes stay as typed, to try again. After that, list what it holds.
    if (result.replaced) RefreshAfterFailure();
    throw StoreFailed{error, kind, result.replaced};
  }
  record_count_ = result.count;
  record_no_ = record_count_ + 1;
  return result;
}


}  // namespace tolvek

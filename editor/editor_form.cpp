#include "editor/editor_form.h"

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

QString NumberCell(std::int16_t value) { return QString::fromStdString(NumberText(value)); }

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
  return {NumberCell(r.Month),
          NumberCell(r.Day),
          NumberCell(r.Warn),
          FromRecordText(Trim(FieldText(r.Event))),
          FromRecordText(Trim(FieldText(r.Repeat))),
          NumberCell(r.Ann)};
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

  Label1 = new Label(this, kEditorHeading, 480, 120, 7455, 255, heading);
  Label1->setObjectName("Label1");

  Grid1 = new Grid(this, 120, 480, 7935, 2055, grid, kGridRows, 6);
  Grid1->setObjectName("Grid1");
  Grid1->setAccessibleName("Reminders");
  // Tab leaves the grid for the next control instead of moving between cells.
  Grid1->setTabKeyNavigation(false);
  Grid1->Click = [this] { Run([this] { GridClick(); }); };

  const int box_left[7] = {120, 480, 1080, 1680, 2280, 6360, 7080};
  const int box_width[7] = {240, 495, 495, 495, 3975, 615, 615};
  for (int i = 0; i < 7; ++i) {
    Fieldboxes[i] = new TextBox(this, box_left[i], 2880, box_width[i], 360, box);
    Fieldboxes[i]->setObjectName(QString("Fieldboxes%1").arg(i));
    Fieldboxes[i]->setAccessibleName(i == 0 ? QString("Day number") : QString(kBoxNames[i]));
  }
  // The text boxes take no more characters than their fields hold, so that
  // nothing typed is cut off unseen.
  Fieldboxes[4]->setMaxLength(30);
  Fieldboxes[5]->setMaxLength(2);
  // The day number passes through its box like the other fields, unseen.
  Fieldboxes[0]->hide();
  Fieldboxes[0]->setEnabled(false);
  Fieldboxes[2]->setText(" ");
  Fieldboxes[6]->setText(" ");

  AddRecord = new Button(this, "Add", 360, 3480, 855, 375, button);
  DeleteRecord = new Button(this, "Delete", 1560, 3480, 855, 375, button);
  ReCalc = new Button(this, "Sort", 2760, 3480, 855, 375, button);
  Label2 = new Label(this, "", 4200, 3480, 2055, 375, Style{kPaleYellow, kRed, "MS Sans Serif", 13.5},
                     Qt::AlignCenter);
  ExitButton = new Button(this, "Return", 6480, 3480, 1455, 1095,
                          Style{kRed, kWindowText, "MS Sans Serif", 18});
  Next = new Button(this, "Next", 360, 4200, 855, 375, button);
  Previous = new Button(this, "Previous", 1560, 4200, 855, 375, serif_button);
  Print = new Button(this, "Print", 2760, 4200, 855, 375, button);
  frmAbout = new Button(this, "Help", 4080, 4200, 855, 375, button);
  Get = new Button(this, "Show", 4800, 1920, 855, 375, button);
  Get->hide();

  AddRecord->setObjectName("AddRecord");
  DeleteRecord->setObjectName("DeleteRecord");
  ReCalc->setObjectName("ReCalc");
  Label2->setObjectName("Label2");
  ExitButton->setObjectName("ExitButton");
  Next->setObjectName("Next");
  Previous->setObjectName("Previous");
  Print->setObjectName("Print");
  frmAbout->setObjectName("frmAbout");
  Get->setObjectName("Get");

  AddRecord->Click = [this] { Run([this] { AddClick(); }); };
  DeleteRecord->Click = [this] { Run([this] { DeleteClick(); }); };
  ReCalc->Click = [this] { Run([this] { SortClick(); }); };
  ExitButton->Click = [this] { Run([this] { ReturnClick(); }, false); };
  Next->Click = [this] { Run([this] { NextClick(); }); };
  Previous->Click = [this] { Run([this] { PreviousClick(); }); };
  Print->Click = [this] { Run([this] { PrintClick(); }); };
  frmAbout->Click = [this] { Run([this] { HelpClick(); }, false); };
  Get->Click = [this] { Run([this] { GetStep(); }); };

  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  connect(Timer1, &QTimer::timeout, this, [this] { Tick(); });

  // The boxes from Month to Ann, then the commands, then the grid.
  QWidget* order[] = {Fieldboxes[1], Fieldboxes[2], Fieldboxes[3], Fieldboxes[4],
                      Fieldboxes[5], Fieldboxes[6], ExitButton,    AddRecord,
                      DeleteRecord,  Next,          Previous,      Print,
                      ReCalc,        frmAbout,      Grid1};
  for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
}

void EditorForm::Run(const std::function<void()>& command, bool uses_file) {
  try {
    const bool done = Guarded(app(), this, [&] {
      if (uses_file) app().data.FollowPath();
      command();
    });
    if (!done) SetHourglass(false);
  } catch (const BadBox& bad) {
    SetHourglass(false);
    ReportBadBox(bad);
  }
}

void EditorForm::ReportBadBox(const BadBox& bad) {
  app().Message(this, bad.what(), MessageButtons::Ok, MessageIcon::Warning);
  TextBox* box = Fieldboxes[bad.box()];
  if (box->isVisible() && box->isEnabled()) box->setFocus(Qt::OtherFocusReason);
}

void EditorForm::Load() {
  StartClockTimer(*Timer1);
  CentreOnScreen();
  RecNo = 1;
  Get->Click();
  app().forms.Unload(FormId::Calendar);
  SetHourglass(false);
  show();
  activateWindow();
  Run([this] { LoadRecord(); });
}

void EditorForm::LoadRecord() {
  const ReminderRecord& r = app().data.Read(RecNo);
  Fieldboxes[0]->setText(QString::fromStdString(NumberText(r.DayNo)));
  const std::array<QString, 6> texts = RecordTexts(r);
  for (int i = 0; i < 6; ++i) Fieldboxes[i + 1]->setText(texts[i]);
  // What the boxes hold now, as a record: the record as the boxes show it.
  app().data.SetLoadedRecord(ReadFields());
  // The grid marks the record the boxes stand for (none for the new entry),
  // so that a screen reader, and the eye, find it there.
  Grid1->MarkRow(InNewEntry() ? 0 : RecNo);
  // Moving the focus in from elsewhere selects the box's whole text.
  Fieldboxes[1]->setFocus(Qt::OtherFocusReason);
}

ReminderRecord EditorForm::ReadFields() {
  auto number = [this](int i) {
    const std::string text = Fieldboxes[i]->text().toStdString();
    const std::optional<std::int16_t> value = StrictInt16(text);
    if (!value) throw BadBox(i, BadNumberMessage(kBoxNames[i], text));
    return *value;
  };
  auto record_text = [this](int i) {
    const std::string utf8 = Fieldboxes[i]->text().toStdString();
    const std::vector<std::string> outside = CharsOutsideCp1252(utf8);
    if (!outside.empty()) throw BadBox(i, UnstorableMessage(kBoxNames[i], outside));
    return Utf8ToCp1252(utf8);
  };
  ReminderRecord r;
  r.DayNo = number(0);
  r.Month = number(1);
  r.Day = number(2);
  r.Warn = number(3);
  r.Event = FixedWidth<30>(record_text(4));
  r.Repeat = FixedWidth<2>(record_text(5));
  r.Ann = number(6);
  return r;
}

void EditorForm::SaveIfChanged() {
  DataFile& data = app().data;
  ReminderRecord r = ReadFields();
  if (r == data.LoadedRecord()) return;
  ComputeDayNo(r, app().dates.LeapFlag);
  // A reminder typed into the new entry becomes the record after the last
  // one, and counts, wherever the new entry stood. The file is written anew
  // with the record in its slot, so that it is stored whole or not at all.
  const std::int32_t stored = data.Count();
  const std::int32_t slot = InNewEntry() ? stored + 1 : RecNo;
  Rewrite plan;
  plan.order = RewriteOrder::Slots;
  plan.count = std::max(stored, slot);
  plan.instead[slot] = r;
  RewriteFile(plan);
  RecNo = slot;
  data.SetRecordBuffer(r);
  ShowRow(slot, r);
  Grid1->SetRow(0);
}

void EditorForm::ShowRow(std::int32_t slot, const ReminderRecord& r) {
  if (Grid1->Rows() <= slot) Grid1->SetRows(slot + 1);
  Grid1->SetRow(slot);
  const std::array<QString, 6> cells = RecordTexts(r);
  for (int c = 0; c < 6; ++c) {
    Grid1->SetCol(c);
    Grid1->SetText(cells[c]);
  }
}

void EditorForm::FillGrid() {
  Grid1->SetCols(6);
  for (int c = 0; c < 6; ++c) Grid1->SetColWidth(c, kColumnTwips[c]);
  // Every record has its row: the grid grows past its laid-out rows.
  if (Grid1->Rows() < RecCount + 1) Grid1->SetRows(RecCount + 1);
  for (RecNo = 1; RecNo <= RecCount; ++RecNo) ShowRow(RecNo, app().data.Read(RecNo));
  Grid1->SetRow(0);
}

void EditorForm::GetStep() {
  RecCount = app().data.Count();
  // An empty file opens on the new entry with no record; Add stores the first.
  if (RecCount < 0) RecCount = 0;
  FillGrid();
}

void EditorForm::NextClick() {
  SaveIfChanged();
  if (RecNo == RecCount) {
    app().Message(this, "There are no records greater than  " + std::to_string(RecCount) + ".");
  } else {
    ++RecNo;
  }
  LoadRecord();
}

void EditorForm::PreviousClick() {
  SaveIfChanged();
  if (RecNo == 1) {
    app().Message(this, "There are no records less than 1.");
  } else {
    --RecNo;
  }
  LoadRecord();
}

void EditorForm::GridClick() {
  // Picking a record drops whatever was typed and not stored.
  RecNo = Grid1->Row();
  if (RecNo <= 0) RecNo = 1;
  LoadRecord();
}

void EditorForm::HelpClick() { app().forms.Show(FormId::About); }

void EditorForm::ReturnClick() {
  // Only a change to store needs the file; without one, Return leaves even
  // when another program deleted it.
  if (!(ReadFields() == app().data.LoadedRecord())) {
    app().data.FollowPath();
    SaveIfChanged();
  }
  app().files.CloseAll();
  SetHourglass(true);
  // The main window's load opens the data file afresh and unloads the editor.
  app().forms.Show(FormId::Calendar);
}

void EditorForm::AddClick() {
  const DataFile& data = app().data;
  SetHourglass(true);
  // A stored record shown with changes keeps them, and the boxes become the
  // next record. Neither is written in place: both go into the sorted new
  // file, which replaces the data file in one step, so a failure on the way
  // stores neither and leaves the boxes as typed, to try again.
  const ReminderRecord r = ReadFields();
  // The file as it is now: another program may have changed it since the
  // list was filled.
  const std::int32_t stored = app().data.Count();
  Rewrite plan;
  plan.count = stored + 1;
  if (!InNewEntry() && !(r == data.LoadedRecord())) plan.instead[RecNo] = r;
  plan.instead[stored + 1] = r;
  RewriteFile(plan);
  FillGrid();
  LoadRecord();
  SetHourglass(false);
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
  if (RecCount == 1) {
    const MessageAnswer answer =
        app().Message(this,
                      std::string("This is the last record in the file.  Deleting it will DESTROY") +
                          " the whole file." + " Record Editor will also be closed." +
                          " Choose OK to DESTROY file!",
                      MessageButtons::OkCancel, MessageIcon::Information, "About to DELETE file!");
    if (answer == MessageAnswer::Ok) {
      Guarded(app(), this, [this] {
        DataFile& data = app().data;
        data.Close();
        data.env().DeleteFile(data.path());
        data.env().SyncFolder(DataFolder());
      });
    }
    app().forms.EndNow();
    return;
  }
  // The records after RecNo move down one slot: the others go, in their
  // order, into the sorted new file, and so the file is one record shorter.
  const std::int32_t old_count = RecCount;
  Rewrite plan;
  plan.count = app().data.Count();
  plan.skip_slot = RecNo;
  RewriteFile(plan);
  Grid1->SetRow(old_count);
  for (int c = 0; c < 6; ++c) {
    Grid1->SetCol(c);
    Grid1->SetText(QString());
  }
  FillGrid();
  LoadRecord();
  SetHourglass(false);
}

void EditorForm::SortClick() {
  SetHourglass(true);
  SaveIfChanged();
  SortFile();
  FillGrid();
  LoadRecord();
  SetHourglass(false);
}

void EditorForm::RefreshAfterFailure() {
  try {
    // The rewrite may have failed to open the new data file after it took
    // the old one's place.
    DataFile& data = app().data;
    if (!data.IsOpen()) data.Reopen();
    RecCount = data.Count();
    FillGrid();
    LoadRecord();
  } catch (const FileError&) {
    // The first failure is the one the user is told about.
  } catch (const BadBox&) {
  }
}

void EditorForm::PrintClick() {
  // The boxes keep standing for the record they show: printing moves nothing.
  PrintListing(app(), this, RecCount);
}

void EditorForm::Tick() {
  const DateTime now = app().services.clock->Now();
  Label2->setText(QString::fromStdString(ClockText(now)));
  ArmClockTimer(*Timer1, now);
}

void EditorForm::SortFile() {
  Rewrite plan;
  plan.count = app().data.Count();
  RewriteFile(plan);
}

std::string EditorForm::DataFolder() const {
  // The folder is named in full should syncing it fail.
  std::string folder = std::filesystem::path(app().data.path()).parent_path().string();
  if (folder.empty()) folder = app().services.program_folder;
  if (folder.empty()) folder = ".";
  return folder;
}

void EditorForm::RewriteFile(const Rewrite& plan) {
  // Day numbers follow the current year's leap day, also when the year turned
  // while the editor was open.
  app().dates.UpdateLeapFlag(*app().services.clock);
  RewriteResult result;
  try {
    RewriteDataFile(app().data, plan, app().dates.LeapFlag, DataFolder(), result);
  } catch (const FileError&) {
    // Until the new file has taken the data file's place nothing changed:
    // the boxes stay as typed, to try again. After that, list what it holds.
    if (result.replaced) RefreshAfterFailure();
    throw;
  }
  RecCount = result.count;
  RecNo = RecCount + 1;
}

Form* MakeEditorForm(App& app) { return new EditorForm(app); }

}  // namespace tolvek

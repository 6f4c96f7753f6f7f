#include "editor/editor_form.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "editor/print_listing.h"
#include "platform/guard.h"
#include "platform/look.h"
#include "store/text.h"

namespace tolvek {

namespace {

constexpr std::uint32_t kPaleYellow = 0x0080FFFF;
constexpr std::uint32_t kBlue = 0x00FF0000;
constexpr std::uint32_t kDarkBlue = 0x00C00000;
constexpr std::uint32_t kWhite = 0x00FFFFFF;
constexpr std::uint32_t kBlack = 0x00000000;
constexpr std::uint32_t kRed = 0x000000FF;

// What each box holds, as the user knows it; box 0 is the hidden day number.
const char* const kBoxNames[7] = {"day number", "Month", "Day", "Warn", "Event", "Repeat", "Ann"};

// Widths of the grid's six columns: Month, Day, Warn, Event, Repeat, Ann.
constexpr int kColumnTwips[6] = {600, 575, 575, 4050, 665, 665};

// Rows of the grid as laid out: row 0 and one row for each of 299 records.
constexpr int kGridRows = 300;

std::string NumberText(std::int16_t value) { return DecimalText(value); }

std::string TrimmedField(const char* bytes, std::size_t size) {
  return Trim(FieldText(bytes, size));
}

}  // namespace

const char* const kEditorHeading =
    " Mo    Day   Warn                           Event                              Repeat   Ann ";

BadNumber::BadNumber(int box, std::string text)
    : std::runtime_error("box " + std::to_string(box) + " holds no number"),
      box_(box),
      text_(std::move(text)) {}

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
  ExitButton->Click = [this] { Run([this] { ReturnClick(); }); };
  Next->Click = [this] { Run([this] { NextClick(); }); };
  Previous->Click = [this] { Run([this] { PreviousClick(); }); };
  Print->Click = [this] { Run([this] { PrintClick(); }); };
  frmAbout->Click = [this] { Run([this] { HelpClick(); }); };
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

void EditorForm::Run(const std::function<void()>& command) {
  try {
    if (!Guarded(app(), this, command)) SetHourglass(false);
  } catch (const BadNumber& bad) {
    SetHourglass(false);
    ReportBadNumber(bad);
  }
}

void EditorForm::ReportBadNumber(const BadNumber& bad) {
  const std::string name = kBoxNames[bad.box()];
  const std::string shown = Trim(bad.text());
  std::string text = shown.empty() ? "The " + name + " box is empty."
                                   : "The " + name + " box holds \"" + bad.text() +
                                         "\", which is not a number it can hold.";
  text += "\n\nType a whole number from -32768 to 32767 in the " + name +
          " box (a fraction is rounded). Nothing was stored.";
  app().Message(this, text, MessageButtons::Ok, MessageIcon::Warning);
  TextBox* box = Fieldboxes[bad.box()];
  if (box->isVisible() && box->isEnabled()) box->setFocus(Qt::OtherFocusReason);
}

void EditorForm::Load() {
  Timer1->setInterval(10);
  Timer1->start();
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
  DateRules& rules = app().rules;
  app().files.ReadSlot(rules.FileNo, RecNo, rules.RecordBuffer);
  const ReminderRecord& r = rules.RecordBuffer;
  Fieldboxes[0]->setText(QString::fromStdString(NumberText(r.DayNo)));
  Fieldboxes[1]->setText(QString::fromStdString(NumberText(r.Month)));
  Fieldboxes[2]->setText(QString::fromStdString(NumberText(r.Day)));
  Fieldboxes[3]->setText(QString::fromStdString(NumberText(r.Warn)));
  Fieldboxes[4]->setText(FromRecordText(TrimmedField(r.Event.data(), r.Event.size())));
  Fieldboxes[5]->setText(FromRecordText(TrimmedField(r.Repeat.data(), r.Repeat.size())));
  Fieldboxes[6]->setText(QString::fromStdString(NumberText(r.Ann)));
  ReadFields();
  rules.LoadedRecord = rules.RecordBuffer;
  // The grid marks the record the boxes stand for (none for the new entry),
  // so that a screen reader, and the eye, find it there.
  Grid1->MarkRow(InNewEntry() ? 0 : RecNo);
  // Moving the focus in from elsewhere selects the box's whole text.
  Fieldboxes[1]->setFocus(Qt::OtherFocusReason);
}

void EditorForm::ReadFields() {
  auto number = [this](int i) {
    const std::string text = Fieldboxes[i]->text().toStdString();
    const std::optional<std::int16_t> value = StrictInt16(text);
    if (!value) throw BadNumber(i, text);
    return *value;
  };
  // Converted whole before anything is taken over, so a box without a number
  // leaves RecordBuffer as it was.
  ReminderRecord r;
  r.DayNo = number(0);
  r.Month = number(1);
  r.Day = number(2);
  r.Warn = number(3);
  r.Event = FixedWidth<30>(ToRecordText(Fieldboxes[4]->text()));
  r.Repeat = FixedWidth<2>(ToRecordText(Fieldboxes[5]->text()));
  r.Ann = number(6);
  app().rules.RecordBuffer = r;
}

void EditorForm::SaveIfChanged() {
  DateRules& rules = app().rules;
  ReadFields();
  if (rules.RecordBuffer == rules.LoadedRecord) return;
  rules.ComputeDayNo();
  if (InNewEntry()) {
    // A reminder typed into the new entry becomes the record after the last
    // one, and counts, wherever the new entry stood.
    const std::int32_t slot = RecCount + 1;
    app().files.WriteSlot(rules.FileNo, slot, rules.RecordBuffer);
    RecCount = slot;
    RecNo = slot;
  } else {
    app().files.WriteSlot(rules.FileNo, RecNo, rules.RecordBuffer);
  }
  ShowRow(RecNo);
  Grid1->SetRow(0);
}

void EditorForm::ShowRow(std::int32_t slot) {
  const ReminderRecord& r = app().rules.RecordBuffer;
  if (Grid1->Rows() <= slot) Grid1->SetRows(slot + 1);
  Grid1->SetRow(slot);
  const QString cells[6] = {
      QString::fromStdString(NumberText(r.Month)),
      QString::fromStdString(NumberText(r.Day)),
      QString::fromStdString(NumberText(r.Warn)),
      FromRecordText(TrimmedField(r.Event.data(), r.Event.size())),
      FromRecordText(TrimmedField(r.Repeat.data(), r.Repeat.size())),
      QString::fromStdString(NumberText(r.Ann)),
  };
  for (int c = 0; c < 6; ++c) {
    Grid1->SetCol(c);
    Grid1->SetText(cells[c]);
  }
}

void EditorForm::FillGrid() {
  DateRules& rules = app().rules;
  Grid1->SetCols(6);
  Grid1->SetSelEndCol(5);
  Grid1->SetSelStartCol(0);
  Grid1->SetSelEndRow(RecCount);
  Grid1->SetSelStartRow(1);
  for (int c = 0; c < 6; ++c) Grid1->SetColWidth(c, kColumnTwips[c]);
  // Every record has its row: the grid grows past its laid-out rows.
  if (Grid1->Rows() < RecCount + 1) Grid1->SetRows(RecCount + 1);
  for (RecNo = 1; RecNo <= RecCount; ++RecNo) {
    app().files.ReadSlot(rules.FileNo, RecNo, rules.RecordBuffer);
    ShowRow(RecNo);
  }
  Grid1->SetRow(0);
}

void EditorForm::GetStep() {
  RecCount = app().files.RecordCount(app().rules.FileNo);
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
  SaveIfChanged();
  app().files.CloseAll();
  SetHourglass(true);
  // The main window's load opens the data file afresh and unloads the editor.
  app().forms.Show(FormId::Calendar);
}

void EditorForm::AddClick() {
  DateRules& rules = app().rules;
  SetHourglass(true);
  // A stored record shown with changes keeps them, and the boxes become the
  // next record. Neither is written in place: both go into the sorted new
  // file, which replaces the data file in one step, so a failure on the way
  // stores neither and leaves the boxes as typed, to try again.
  std::map<std::int32_t, ReminderRecord> instead;
  ReadFields();
  if (!InNewEntry() && !(rules.RecordBuffer == rules.LoadedRecord)) instead[RecNo] = rules.RecordBuffer;
  instead[RecCount + 1] = rules.RecordBuffer;
  const std::int32_t old_count = RecCount;
  try {
    SortInto(RecCount + 1, 0, instead);
  } catch (const FileError&) {
    // Once the new file has taken the data file's place, list what it holds.
    if (RecCount != old_count) RefreshAfterFailure();
    throw;
  }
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
        DateRules& rules = app().rules;
        app().files.Close(rules.FileNo);
        app().files.Delete(rules.DataPath);
      });
    }
    app().forms.EndNow();
    return;
  }
  // The records after RecNo move down one slot: the sort writes the others,
  // in their order, into the new file, and so the file is one record shorter.
  const std::int32_t old_count = RecCount;
  try {
    SortInto(old_count, RecNo);
  } catch (const FileError&) {
    // Until the new file has taken the data file's place nothing changed:
    // the record stays shown, to try again.
    if (RecCount != old_count) RefreshAfterFailure();
    throw;
  }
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
  try {
    SortFile();
  } catch (const FileError&) {
    RefreshAfterFailure();
    throw;
  }
  FillGrid();
  LoadRecord();
  SetHourglass(false);
}

void EditorForm::RefreshAfterFailure() {
  try {
    // The sort may have failed to open the new data file after it took the
    // old one's place.
    DateRules& rules = app().rules;
    if (!app().files.IsOpen(rules.FileNo)) app().files.Open(rules.FileNo, rules.DataPath);
    FillGrid();
    LoadRecord();
  } catch (const FileError&) {
    // The first failure is the one the user is told about.
  } catch (const BadNumber&) {
  }
}

void EditorForm::PrintClick() {
  // The boxes keep standing for the record they show: printing moves nothing.
  PrintListing(app(), this, RecCount);
}

void EditorForm::Tick() {
  Label2->setText(QString::fromStdString(ClockText(app().services.clock->Now())));
}

void EditorForm::SortFile() { SortInto(RecCount, 0); }

void EditorForm::SortInto(std::int32_t count, std::int32_t skip_slot,
                          const std::map<std::int32_t, ReminderRecord>& instead) {
  DateRules& rules = app().rules;
  FileTable& files = app().files;
  Env& env = files.env();
  // Day numbers follow the current year's leap day, also when the year turned
  // while the editor was open.
  rules.UpdateLeapFlag();

  const std::filesystem::path data_path(rules.DataPath);
  // The folder is named in full should flushing it fail.
  std::string folder = data_path.parent_path().string();
  if (folder.empty()) folder = app().services.program_folder;
  if (folder.empty()) folder = ".";
  const std::string work = (data_path.parent_path() / kSortWorkName).string();

  // Slots already written out (and the one being deleted). The data file
  // itself is only read: it keeps the old records until the new file,
  // complete on disk, takes its place.
  std::vector<bool> taken(static_cast<std::size_t>(count) + 1, false);
  if (skip_slot >= 1 && skip_slot <= count) taken[skip_slot] = true;

  const std::int16_t TempNo = files.OpenRecordFile(rules.TempPath);
  std::unique_ptr<RandomFile> out;
  bool replaced = false;
  try {
    // Opened empty: whatever an interrupted sort left under this name is
    // never taken for data.
    out = env.CreateFile(work);
    std::int32_t OutSlot = 1;
    ReminderRecord last;
    auto write_out = [&] {
      files.WriteSlot(TempNo, OutSlot, rules.RecordBuffer);
      const RecordBytes bytes = EncodeRecord(rules.RecordBuffer);
      out->WriteAt(static_cast<std::uint64_t>(OutSlot - 1) * kRecordLength, bytes.data(),
                   bytes.size());
      last = rules.RecordBuffer;
      ++OutSlot;
    };
    auto read = [&](std::int32_t slot) {
      const auto given = instead.find(slot);
      if (given != instead.end()) rules.RecordBuffer = given->second;
      else files.ReadSlot(rules.FileNo, slot, rules.RecordBuffer);
      rules.ComputeDayNo();
    };

    // Selection: each pass takes the smallest day number of 998 or less that
    // is left, the last slot of equal ones. Once the running minimum is 0 a
    // pass looks no further, so records of day number 0 keep their order.
    for (;;) {
      std::int16_t SortMin = 998;
      std::int32_t SortSlot = 0;
      for (std::int32_t i = 1; i <= count && SortMin != 0; ++i) {
        if (taken[i]) continue;
        read(i);
        if (rules.RecordBuffer.DayNo <= SortMin) {
          SortMin = rules.RecordBuffer.DayNo;
          SortSlot = i;
        }
      }
      if (SortSlot == 0) break;
      read(SortSlot);
      write_out();
      taken[SortSlot] = true;
    }
    // Day numbers above 998 follow, each once, in slot order.
    for (std::int32_t i = 1; i <= count; ++i) {
      if (taken[i]) continue;
      read(i);
      write_out();
      taken[i] = true;
    }
    const std::int32_t sorted = OutSlot - 1;

    out->Sync();
    out.reset();
    env.RenameFile(work, rules.DataPath);
    replaced = true;
    RecCount = sorted;
    files.Close(rules.FileNo);
    rules.FileNo = files.OpenRecordFile(rules.DataPath);
    env.SyncFolder(folder);
    files.Close(TempNo);
    RecNo = RecCount + 1;
    rules.RecordBuffer = last;
  } catch (...) {
    out.reset();
    if (files.IsOpen(TempNo)) files.Close(TempNo);
    if (!replaced) {
      try {
        if (env.FileExists(work)) env.DeleteFile(work);
      } catch (const FileError&) {
        // The leftover is never read; the first failure is the one reported.
      }
    }
    throw;
  }
}

Form* MakeEditorForm(App& app) { return new EditorForm(app); }

}  // namespace tolvek

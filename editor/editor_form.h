// The record editor "Tolvek Change Form": a grid of every stored reminder,
// seven field boxes for one record, and the commands that move between
// records, store changes, add, delete, sort and print them.
//
// The editor keeps no list of reminders: every command works on the open
// data file one slot at a time, and before it does, follows the name to
// whatever file another program may have put in its place.
#pragma once

#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include "editor/file_rewrite.h"
#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "store/record.h"

namespace tolvek {

// A box whose text the record cannot hold: the message that says so, and
// the box that gets the focus to put it right.
class BadBox : public std::runtime_error {
 public:
  BadBox(int box, std::string message) : std::runtime_error(std::move(message)), box_(box) {}
  int box() const { return box_; }

 private:
  int box_;
};

// The six texts a record shows as, in the boxes and in a grid row: Month,
// Day, Warn, Event and Repeat (trimmed), Ann.
std::array<QString, 6> RecordTexts(const ReminderRecord& record);

// The heading over the grid, 92 characters, its words over the columns.
extern const char* const kEditorHeading;

class EditorForm : public Form {
 public:
  explicit EditorForm(App& app);

  // The editor's load: count and list the records, close the main window,
  // show the editor and load the new entry.
  void Load() override;

  // --- controls ---
  Label* Label1 = nullptr;      // column heading
  Grid* Grid1 = nullptr;        // every record, slot r in row r
  std::array<TextBox*, 7> Fieldboxes{};  // DayNo (hidden), Month, Day, Warn, Event, Repeat, Ann
  Button* AddRecord = nullptr;
  Button* DeleteRecord = nullptr;
  Button* ReCalc = nullptr;     // "Sort"
  Label* Label2 = nullptr;      // clock
  Button* ExitButton = nullptr; // "Return"
  Button* Next = nullptr;
  Button* Previous = nullptr;
  Button* Print = nullptr;
  Button* frmAbout = nullptr;   // "Help"
  Button* Get = nullptr;        // never visible; its click is the Get step
  QTimer* Timer1 = nullptr;

  // --- state ---
  std::int32_t RecNo = 1;     // the slot the boxes stand for
  std::int32_t RecCount = 0;  // records in the data file

  // Whether the boxes stand for no stored record (the new entry).
  bool InNewEntry() const { return RecNo > RecCount; }

  // --- shared procedures ---
  // Shows slot RecNo in the boxes and makes it the loaded record: from
  // records when the command has the file's records at hand, else read from
  // the file.
  void LoadRecord(const RecordSet* records = nullptr);
  // The record the boxes hold. Throws BadBox for a numeric box that holds no
  // number, and for a text box with characters a record cannot hold.
  ReminderRecord ReadFields();
  // Stores the boxes when they differ from the loaded record. A new entry is
  // stored as the record after the last one and counted.
  void SaveIfChanged();
  // Fills grid rows 1..RecCount from records, the file as the command read
  // or wrote it; leaves RecNo at RecCount + 1.
  void FillGrid(const RecordSet& records);
  // Rewrites the data file in ascending day-number order; returns the file
  // as written.
  RecordSet SortFile();
  // The data file's folder, in full.
  std::string DataFolder() const;

  // --- commands (the clicks) ---
  void GetStep();
  void NextClick();
  void PreviousClick();
  void GridClick();
  void HelpClick();
  void ReturnClick();
  void AddClick();
  void DeleteClick();
  void SortClick();
  void PrintClick();
  void Tick();

 private:
  // Runs a command so that a failed file operation or a box the record
  // cannot take ends in a clear message, with the pointer back to the arrow.
  // A command that works on the data file first follows its name to the file
  // that has it now.
  void Run(const std::function<void()>& command, bool uses_file = true);
  void ReportBadBox(const BadBox& bad);
  // Shows record r in grid row `slot`, growing the grid.
  void ShowRow(std::int32_t slot, const ReminderRecord& r);
  // Writes the data file anew by plan from the records the command read (see
  // editor/file_rewrite.h); RecCount follows the new file once it has taken
  // the old one's place. Returns the new file as written.
  RecordSet RewriteFile(const RecordSet& read, const Rewrite& plan);
  // After a failed Add, Delete or Sort: list and load what the file holds.
  void RefreshAfterFailure();
};

Form* MakeEditorForm(App& app);

}  // namespace tolvek

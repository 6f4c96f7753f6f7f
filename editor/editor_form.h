// The record editor "Tolvek Change Form": a grid of every stored reminder,
// seven field boxes for one record, and the commands that move between
// records, store changes, add, delete, sort and print them.
//
// The editor keeps no list of reminders: every command works on the open
// data file one slot at a time through the shared RecordBuffer.
#pragma once

#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/grid.h"

namespace tolvek {

// A numeric box whose text is not a number the record can hold.
class BadNumber : public std::runtime_error {
 public:
  BadNumber(int box, std::string text);
  int box() const { return box_; }
  const std::string& text() const { return text_; }

 private:
  int box_;
  std::string text_;
};

// The heading over the grid, 92 characters, its words over the columns.
extern const char* const kEditorHeading;

// Name of the working file the sort writes before it replaces the data file.
inline constexpr const char* kSortWorkName = "Tolvek.Dat.new";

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
  // Shows slot RecNo in the boxes and makes it the loaded record.
  void LoadRecord();
  // The boxes into RecordBuffer; throws BadNumber for a numeric box that
  // holds no number.
  void ReadFields();
  // Stores the boxes when they differ from the loaded record. A new entry is
  // stored as the record after the last one and counted.
  void SaveIfChanged();
  // Fills grid rows 1..RecCount from the file; leaves RecNo at RecCount + 1.
  void FillGrid();
  // Rewrites the data file in ascending day-number order.
  void SortFile();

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
  // Runs a command so that a failed file operation or a box without a number
  // ends in a clear message, with the pointer back to the arrow.
  void Run(const std::function<void()>& command);
  void ReportBadNumber(const BadNumber& bad);
  // Shows slot `slot` (RecordBuffer) in grid row `slot`, growing the grid.
  void ShowRow(std::int32_t slot);
  // Sorts slots 1..count of the data file, leaving out skip_slot (0: none),
  // into a new data file that replaces the old one in one step. A slot with
  // an entry in `instead` is taken from there, not from the file: so Add
  // stores a change and a new record both or neither.
  void SortInto(std::int32_t count, std::int32_t skip_slot,
                const std::map<std::int32_t, ReminderRecord>& instead = {});
  // After a failed Add, Delete or Sort: list and load what the file holds.
  void RefreshAfterFailure();
};

Form* MakeEditorForm(App& app);

}  // namespace tolvek

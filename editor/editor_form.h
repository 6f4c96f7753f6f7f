// The record editor, the window "Tolvek Change Form": a grid of every stored
// reminder, seven field boxes for one record, and the commands that move
// between records, store changes, add, delete, sort and print them.
//
// The editor keeps no list of reminders: every command works on the open
// data file, and before it does, follows the name to whatever file another
// program may have put in its place. What it keeps between commands is only
// enough to tell that the file changed: a fingerprint of the records it
// listed and the record it loaded. It never writes over, or deletes, a
// record that another program put there since.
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
#include "platform/guard.h"
#include "store/record.h"

namespace tolvek {

// A store that failed on a file operation: the failure, and whether the new
// file had already taken the data file's place.
struct StoreFailed {
  FileError error;
  StoreKind kind;
  bool replaced;
};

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

// What a screen reader is told when record rec_no of count comes into the
// boxes: its number, date, event, repeat, warning and year, or that the boxes
// are empty for a new entry when rec_no is past the last record.
QString SpokenRecord(const ReminderRecord& record, std::int32_t rec_no, std::int32_t count);

// The heading over the grid, 92 characters, its words over the columns.
extern const char* const kEditorHeading;

// The editor window, "Tolvek Change Form".
class EditorForm : public Form {
 public:
  explicit EditorForm(App& app);

  // The editor's load: count and list the records, show the editor and
  // load the new entry. When the data file cannot be listed (another
  // program deleted it, say), the main window says why and stays; the
  // editor unloads itself without ever showing.
  void Load() override;

  // --- requests, answered by the navigator ---
  std::function<void()> help_requested;    // "Help"
  // "Return", once the change is stored and every file closed.
  std::function<void()> return_requested;

  // --- controls ---
  Label* heading_label_ = nullptr;  // the column heading over the grid
  Grid* record_grid_ = nullptr;     // every record, slot r in row r
  // day_no (hidden), Month, Day, Warn, Event, Repeat, Ann.
  std::array<TextBox*, 7> field_boxes_{};
  Button* add_button_ = nullptr;
  Button* delete_button_ = nullptr;
  Button* sort_button_ = nullptr;
  Label* clock_label_ = nullptr;
  Button* return_button_ = nullptr;
  Button* next_button_ = nullptr;
  Button* previous_button_ = nullptr;
  Button* print_button_ = nullptr;
  Button* help_button_ = nullptr;
  QTimer* clock_timer_ = nullptr;

  // --- state ---
  std::int32_t record_no_ = 1;     // the slot the boxes stand for
  std::int32_t record_count_ = 0;  // records in the data file

  // Whether the boxes stand for no stored record (the new entry).
  bool InNewEntry() const { return record_no_ > record_count_; }

  // --- shared procedures ---
  // Shows slot record_no_ in the boxes and makes it the loaded record.
  void LoadRecord();
  // The record the boxes hold. Throws BadBox for a numeric box that holds no
  // number, and for a text box with characters a record cannot hold.
  ReminderRecord ReadFields();
  // Stores the boxes when they differ from the loaded record. A new entry is
  // stored as the record after the last one and counted. A stored record is
  // written over only while the file still holds the records listed and, in
  // its slot, the record loaded (see RecordsChanged).
  void SaveIfChanged();
  // Fills grid rows 1..record_count_ from the file and notes what it listed.
  void FillGrid();
  // The same from records this command already holds (the file it just
  // wrote), without reading the file again.
  void FillGrid(const RecordSet& records);
  // Rewrites the data file in ascending day-number order.
  RewriteResult SortFile();
  // The data file's folder, in full.
  std::string DataFolder() const;

  // --- commands (the clicks) ---
  // Counts the records and lists them: the first step of the editor's load.
  void ListRecords();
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
  // Whether the boxes differ from the record loaded into them (a box that
  // holds no number counts as a change).
  bool Typed();
  // Shows record r in grid row `slot`, growing the grid.
  void ShowRow(std::int32_t slot, const ReminderRecord& r);
  // Writes the data file anew by plan (see editor/file_rewrite.h); record_count_
  // follows the new file once it has taken the old one's place. Throws
  // StoreFailed for a failed file operation, RecordsChanged as the rewrite.
  RewriteResult RewriteFile(const Rewrite& plan, StoreKind kind = StoreKind::Store);
  // What a rewrite that writes over or leaves out record record_no_ expects.
  Expected LoadedAsListed() const;
  // After a failed Add, Delete or Sort: list and load what the file holds.
  void RefreshAfterFailure();
  // Another program changed the file since it was listed: nothing was
  // written. Lists the file as it is, keeps what the boxes show as a new
  // entry, and says so.
  void ReportChangedFile(StoreKind kind);
  // Another program deleted the data file: says so, in the editor.
  void ReportMissingFile();
  // Return with no data file any more and a reminder typed: a new data file
  // is started, holding it. Throws StoreFailed.
  void StartNewFileOnReturn();
  // Whether the file still holds the records listed, and in slot record_no_ the
  // record loaded; reads it whole.
  bool FileAsListed();
  // Leaves the editor for the main window, which is loaded afresh.
  void LeaveForMainWindow();

  // The records as the last fill of the grid read them (or as the editor's
  // own last store left them).
  RecordsFingerprint listed_;
  // The record the boxes were loaded from, as stored, and the boxes'
  // content as a record right after loading it, to tell a change.
  ReminderRecord loaded_stored_;
  ReminderRecord loaded_shown_;
};

}  // namespace tolvek

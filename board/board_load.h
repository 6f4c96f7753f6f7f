// What the main window's load does with the data file, without the window:
// one read of the whole file, the roll-forward and the collection of the due
// board from the same records in memory, and, when any record moved, the
// file written anew by safe replacement. The window, the benchmarks and the
// fuzz target all load through here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "board/due_board.h"
#include "store/clock.h"
#include "store/data_file.h"
#include "store/date_context.h"

namespace tolvek {

// Reads of a file that another program changes while the load works on it,
// before the load gives up storing what moved.
inline constexpr int kLoadAttempts = 3;

struct LoadedFile {
  // The due occurrences of the records as they stand after the roll-forward:
  // what the board shows, whether or not the moved records were stored.
  DueTable due;
  std::int32_t records = 0;  // whole records read
  std::int32_t moved = 0;    // records the roll-forward moved on
  // Why the moved records could not be stored; the file then holds the
  // records as they were (unless the replacement had happened: `replaced`),
  // and they move at the next load.
  std::optional<FileError> store_error;
  // Another program changed the file each time it was read: the moved
  // records were not stored, its file stays as it left it.
  bool kept_changing = false;
  bool replaced = false;  // the moved records took the data file's place
};

// The load's work on the data file open on data. dates must be today's (the
// month view's redraw leaves them so), current_year today's year. folder is
// the data file's folder, named in full should syncing it fail.
//
// Reads the file in one go (DataFile::ReadAll), rolls every record to its
// next occurrence and collects the due board in the same pass. When nothing
// moved, nothing is written. When records moved, the whole new file replaces
// the data file (DataFile::Replace: a new file, synced, renamed over the data
// file, the folder synced), so that a power cut at any point leaves the old
// records or the new ones, each whole; that happens only if the data file is
// still the one read, and otherwise the load reads it again, rolls and
// collects anew (kLoadAttempts times at most).
//
// Throws FileError when the file cannot be read. A failure to store the
// moved records does not throw: it is in store_error (or kept_changing), and
// the board is there all the same.
LoadedFile LoadDataFile(DataFile& data, const DateContext& dates, const DateTime& today,
                        const std::string& folder);

}  // namespace tolvek

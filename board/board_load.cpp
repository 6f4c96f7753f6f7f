/*
 * Rolls the records forward and collects the board in one pass, then replaces the file only if
 * something moved. Finding the file changed restarts the loop, so counts and board come from the
 * latest read. Failures to store end up in the result; a failed read throws.
 */
#include "board/board_load.h"

#include "board/roll_forward.h"

namespace tolvek {

LoadedFile LoadDataFile(DataFile& data, const DateContext& dates, const DateTime& today,
                        const std::string& folder) {
  LoadedFile out;
  for (int attempt = 1;; ++attempt) {
    RecordSet records = data.ReadAll();
    DueCollector collect(dates, today.year);
    out.records = records.Count();
    out.moved = RollForward(records, dates, today, [&collect](const ReminderRecord& r) { collect.Add(r); });
    out.due = collect.Take();
    if (out.moved == 0) return out;

    // Copied out first, because the call's arguments have no fixed order of evaluation and
    // TakeBytes gives the records' bytes away.
    const FileIdentity read_from = records.identity();
    ReplaceProgress progress;
    try {
      data.Replace(read_from, std::move(records).TakeBytes(), folder, progress);
      out.replaced = true;
      return out;
    } catch (const DataFileChanged&) {
      // Another program wrote the file after it was read: its records are
      // the ones to move on and show.
      if (attempt == kLoadAttempts) {
        out.kept_changing = true;
        return out;
      }
    } catch (const FileError& error) {
      out.store_error = error;
      out.replaced = progress.replaced;
      return out;
    }
  }
}

}  // namespace tolvek

#include "editor/file_rewrite.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "store/date_context.h"

namespace tolvek {
namespace {

// The order in which the slots go into the new file.
std::vector<std::int32_t> SortedSlots(const Rewrite& plan,
                                      const std::function<ReminderRecord(std::int32_t)>& read) {
  const std::int32_t count = plan.count;
  std::vector<bool> taken(static_cast<std::size_t>(count) + 1, false);
  if (plan.skip_slot >= 1 && plan.skip_slot <= count) taken[plan.skip_slot] = true;
  std::vector<std::int32_t> order;
  if (plan.order == RewriteOrder::Slots) {
    for (std::int32_t i = 1; i <= count; ++i)
      if (!taken[i]) order.push_back(i);
    return order;
  }
  // Selection: each pass takes the smallest day number of 998 or less that
  // is left, the last slot of equal ones. Once the running minimum is 0 a
  // pass looks no further, so records of day number 0 keep their order. Each
  // record's day number is taken once: the passes work on those numbers.
  std::vector<std::int16_t> day_nos(static_cast<std::size_t>(count) + 1, 0);
  for (std::int32_t i = 1; i <= count; ++i)
    if (!taken[i]) day_nos[i] = read(i).DayNo;
  for (;;) {
    std::int16_t min = kLargestOrderedDayNo;
    std::int32_t pick = 0;
    for (std::int32_t i = 1; i <= count && min != 0; ++i) {
      if (taken[i]) continue;
      const std::int16_t day_no = day_nos[i];
      if (day_no <= min) {
        min = day_no;
        pick = i;
      }
    }
    if (pick == 0) break;
    order.push_back(pick);
    taken[pick] = true;
  }
  // Day numbers above 998 follow, each once, in slot order.
  for (std::int32_t i = 1; i <= count; ++i)
    if (!taken[i]) order.push_back(i);
  return order;
}

}  // namespace

void RewriteDataFile(DataFile& data, const Rewrite& plan, std::int16_t leap_flag,
                     const std::string& folder, RewriteResult& result) {
  result = RewriteResult{};
  FileTable& files = data.files();
  Env& env = data.env();
  const std::filesystem::path data_path(data.path());
  const std::string work = (data_path.parent_path() / kSortWorkName).string();
  const bool sorting = plan.order == RewriteOrder::DayNumbers;

  // A folder or data file this process may not change fails the store
  // before any file is touched, whatever the permission bits of the
  // working files would allow: a data file marked read-only is not replaced.
  env.CheckWritable(folder);
  env.CheckWritable(data.path());

  // The file's records, read once: the check, the order and the copy all
  // work on them, and they live only while this rewrite runs.
  const std::int32_t stored = data.Count();
  std::vector<ReminderRecord> records;
  records.reserve(static_cast<std::size_t>(std::max(stored, 0)));
  for (std::int32_t slot = 1; slot <= stored; ++slot) {
    records.push_back(data.Read(slot));
    result.found.Add(records.back());
  }
  if (plan.expect) {
    const Expected& expect = *plan.expect;
    const bool as_listed = result.found == expect.listed && expect.slot >= 1 &&
                           expect.slot <= stored &&
                           records[static_cast<std::size_t>(expect.slot) - 1] == expect.loaded;
    if (!as_listed) throw RecordsChanged();
  }

  auto read = [&](std::int32_t slot) {
    const auto given = plan.instead.find(slot);
    ReminderRecord r = given != plan.instead.end()         ? given->second
                       : slot >= 1 && slot <= stored ? records[static_cast<std::size_t>(slot) - 1]
                                                           : ReminderRecord{};
    if (sorting) ComputeDayNo(r, leap_flag);
    return r;
  };

  // "Tmp.Tmp" is still written by every sort, though nothing reads it back:
  // it has always been the sort's copy of the sorted records left beside the
  // data file, and users who keep it as the last sort's copy find it there.
  // The data file no longer passes through it; it is replaced from the
  // working file, which is complete and synced first.
  std::int16_t copy_no = 0;
  std::unique_ptr<RandomFile> out;
  try {
    if (sorting)
      copy_no = files.OpenRecordFile((data_path.parent_path() / kSortCopyName).string());
    // Opened empty: whatever an interrupted rewrite left under this name is
    // never taken for data.
    out = env.CreateFile(work);
    std::int32_t out_slot = 1;
    for (const std::int32_t slot : SortedSlots(plan, read)) {
      const ReminderRecord r = read(slot);
      if (copy_no) files.WriteSlot(copy_no, out_slot, r);
      const RecordBytes bytes = EncodeRecord(r);
      out->WriteAt(static_cast<std::uint64_t>(out_slot - 1) * kRecordLength, bytes.data(),
                   bytes.size());
      result.last = r;
      result.written.Add(r);
      ++out_slot;
    }
    out->Sync();
    out.reset();
    env.RenameFile(work, data.path());
    result.replaced = true;
    result.count = out_slot - 1;
    data.Close();
    data.Reopen();
    // The new name is durable only once the folder is.
    env.SyncFolder(folder);
    if (copy_no) files.Close(copy_no);
  } catch (...) {
    out.reset();
    if (copy_no && files.IsOpen(copy_no)) files.Close(copy_no);
    if (!result.replaced) {
      try {
        if (env.FileExists(work)) env.DeleteFile(work);
      } catch (const FileError&) {
        // The leftover is never read; the first failure is the one reported.
      }
    }
    throw;
  }
}

}  // namespace tolvek

#include "editor/file_rewrite.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

#include "editor/day_number_order.h"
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
  // The sort's order, from each record's day number, taken once.
  std::vector<SlotDayNo> entries;
  entries.reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 1; i <= count; ++i)
    if (!taken[i]) entries.push_back({i, read(i).day_no});
  return DayNumberOrder(entries);
}

}  // namespace

bool AsExpected(const RecordSet& records, const RecordsFingerprint& fingerprint,
                const Expected& expect) {
  return fingerprint == expect.listed && expect.slot >= 1 && expect.slot <= records.Count() &&
         records.At(expect.slot) == expect.loaded;
}

void RewriteDataFile(DataFile& data, const Rewrite& plan, std::int16_t leap_flag,
                     const std::string& folder, RewriteResult& result) {
  result = RewriteResult{};
  FileTable& files = data.files();
  Env& env = data.env();
  const std::filesystem::path data_path(data.path());
  const bool sorting = plan.order == RewriteOrder::DayNumbers;

  // A folder or data file this process may not change fails the store
  // before any file is touched, whatever the permission bits of the
  // working files would allow: a data file marked read-only is not replaced.
  env.CheckWritable(folder);
  env.CheckWritable(data.path());

  // The file's records, read once, in one go: the check, the order and the
  // new file all come from them, and they live only while this rewrite runs.
  const RecordSet records = data.ReadAll();
  result.found = FingerprintOf(records);
  if (plan.expect && !AsExpected(records, result.found, *plan.expect)) throw RecordsChanged();
  // The plan was made for the file as it was a moment before. A file that
  // has grown since would lose its last records, or have the record the
  // plan appends (its last slot, typed in) written over one nobody here has
  // seen.
  const bool appends = plan.instead.contains(plan.count) && !(plan.expect && plan.expect->slot == plan.count);
  if (records.Count() > plan.count || (appends && records.Count() >= plan.count)) throw RecordsChanged();

  auto read = [&](std::int32_t slot) {
    const auto given = plan.instead.find(slot);
    ReminderRecord r = given != plan.instead.end() ? given->second : records.At(slot);
    if (sorting) ComputeDayNo(r, leap_flag);
    return r;
  };

  // The new file, made in memory.
  const std::vector<std::int32_t> order = SortedSlots(plan, read);
  std::vector<std::uint8_t> bytes(order.size() * kRecordLength);
  for (std::size_t i = 0; i < order.size(); ++i) {
    result.last = read(order[i]);
    result.written.Add(result.last);
    const RecordBytes b = EncodeRecord(result.last);
    std::copy(b.begin(), b.end(), bytes.begin() + static_cast<std::ptrdiff_t>(i * kRecordLength));
  }

  // "Tmp.Tmp" is still written by every sort, though nothing reads it back:
  // it has always been the sort's copy of the sorted records left beside the
  // data file, and users who keep it as the last sort's copy find it there.
  // The data file no longer passes through it; it is replaced from the
  // working file, which is complete and synced first.
  if (sorting) {
    // Not even the copy is written when another program has changed the
    // file since it was read; Replace checks again at the last moment.
    if (!data.StillAsRead(records)) throw RecordsChanged();
    const std::int16_t copy_no =
        files.OpenRecordFile((data_path.parent_path() / kSortCopyName).string());
    try {
      files.WriteBytes(copy_no, 0, bytes.data(), bytes.size());
    } catch (...) {
      files.Close(copy_no);
      throw;
    }
    files.Close(copy_no);
  }

  result.count = static_cast<std::int32_t>(order.size());
  ReplaceProgress progress;
  try {
    result.now = data.Replace(records.identity(), std::move(bytes), folder, progress);
  } catch (...) {
    result.replaced = progress.replaced;
    throw;
  }
  result.replaced = true;
}

}  // namespace tolvek

#include "editor/file_rewrite.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

#include "store/date_context.h"

namespace tolvek {
namespace {

// Day numbers above it are not picked by the selection; they follow after.
constexpr std::int16_t kLargestSorted = 998;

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
  // pass looks no further, so records of day number 0 keep their order. The
  // passes work on the day numbers alone, taken once from each record.
  std::vector<std::int16_t> day_nos(static_cast<std::size_t>(count) + 1, 0);
  for (std::int32_t i = 1; i <= count; ++i)
    if (!taken[i]) day_nos[i] = read(i).DayNo;
  for (;;) {
    std::int16_t min = kLargestSorted;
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

void RewriteDataFile(DataFile& data, const RecordSet& read, const Rewrite& plan,
                     std::int16_t leap_flag, const std::string& folder, RewriteResult& result) {
  result = RewriteResult{};
  FileTable& files = data.files();
  const std::filesystem::path data_path(data.path());
  const bool sorting = plan.order == RewriteOrder::DayNumbers;

  auto record = [&](std::int32_t slot) {
    const auto given = plan.instead.find(slot);
    ReminderRecord r = given != plan.instead.end() ? given->second : read.At(slot);
    if (sorting) ComputeDayNo(r, leap_flag);
    return r;
  };

  // The new file, made in memory from the records read.
  const std::vector<std::int32_t> order = SortedSlots(plan, record);
  std::vector<std::uint8_t> bytes(order.size() * kRecordLength);
  for (std::size_t i = 0; i < order.size(); ++i) {
    result.last = record(order[i]);
    const RecordBytes b = EncodeRecord(result.last);
    std::copy(b.begin(), b.end(), bytes.begin() + static_cast<std::ptrdiff_t>(i * kRecordLength));
  }
  result.count = static_cast<std::int32_t>(order.size());

  // "Tmp.Tmp" is still written by every sort, though nothing reads it back:
  // it has always been the sort's copy of the sorted records left beside the
  // data file, and users who keep it as the last sort's copy find it there.
  // The data file no longer passes through it; it is replaced from the
  // working file, which is complete and synced first.
  // Nothing is written, the sort's copy included, for a file another program
  // has changed since the command read it; Replace checks again at the last
  // moment.
  if (!data.StillAsRead(read)) throw DataFileChanged(data.path());
  if (sorting) {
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

  ReplaceProgress progress;
  try {
    result.written = data.Replace(read.identity(), std::move(bytes), folder, progress);
  } catch (...) {
    result.replaced = progress.replaced;
    throw;
  }
  result.replaced = true;
  data.SetRecordBuffer(result.last);
}

}  // namespace tolvek

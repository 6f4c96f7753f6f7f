// The editor's way of changing the data file: the file is written anew, whole,
// under a working name beside it, made durable, and then put in the data
// file's place in one step. Add, Delete, Sort and the storing of a changed
// record all go this way, so that whatever happens on the way (a full disk,
// a crash, a power cut) the data file holds either every record as it was or
// every record as the command leaves it, never a mix or a part.
//
// No window is involved: the editor passes what the boxes hold.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "store/data_file.h"

namespace tolvek {

// The name the new file is written under before it replaces the data file.
inline constexpr const char* kSortWorkName = kDataWorkFile;

enum class RewriteOrder {
  Slots,       // slot by slot, as they stand
  DayNumbers,  // the sort: ascending day number, each day number computed afresh
};

// What a rewrite that writes over a stored record, or leaves one out, expects
// to find in the data file: the records as the editor listed them, and in
// slot the very record it loaded into its boxes.
struct Expected {
  RecordsFingerprint listed;
  std::int32_t slot = 0;
  ReminderRecord loaded;
};

// Whether records (whose fingerprint is given) are as expect says.
bool AsExpected(const RecordSet& records, const RecordsFingerprint& fingerprint,
                const Expected& expect);

// The data file is not as the rewrite expected: another program changed it.
// Nothing was written.
using RecordsChanged = DataFileChanged;

struct Rewrite {
  RewriteOrder order = RewriteOrder::DayNumbers;
  // Slots 1..count of the data file; a slot past its end reads as the empty
  // record, so Add passes one more than the file holds.
  std::int32_t count = 0;
  // A slot left out (Delete); 0 for none.
  std::int32_t skip_slot = 0;
  // Slots taken from here instead of the file: the record typed into the
  // boxes, stored together with the rest or not at all. Typed into the last
  // slot (and not expect's), it is appended: the file must still end before.
  std::map<std::int32_t, ReminderRecord> instead;
  // When set, checked against the file as read, before anything is written.
  std::optional<Expected> expect;
};

// How far a rewrite came; filled in as it goes, so that it also tells after
// a failure.
struct RewriteResult {
  bool replaced = false;   // the new file has taken the data file's place
  std::int32_t count = 0;  // records in the new file
  ReminderRecord last;     // the last record written
  RecordsFingerprint found;    // the data file's records as the rewrite read them
  RecordsFingerprint written;  // the records of the new file
  RecordSet now;               // the new file as written, once replaced
};

// Rewrites the data file by plan. leap_flag is the current year's, for the
// day numbers the sort computes. folder is the data file's folder, named in
// full should syncing it fail. The data file is read once, in one go; with
// plan.expect, what was read is checked first, and RecordsChanged thrown
// before anything is written when it differs. RecordsChanged is thrown too,
// with nothing written, when another program changes the file after it was
// read (the file's identity, DataFile::StillAsRead, checked before anything
// is written and again right before the replacement). On return the data file is
// open again on the new file and everything is on disk, synced. Throws
// FileError; until result.replaced the data file is as it was and the
// working file is gone.
void RewriteDataFile(DataFile& data, const Rewrite& plan, std::int16_t leap_flag,
                     const std::string& folder, RewriteResult& result);

}  // namespace tolvek

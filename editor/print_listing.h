// The editor's "Print": every stored reminder as a plain text listing on a
// fixed grid of character columns, a title and a heading line on page 1 and
// the heading again on every later page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms.h"
#include "platform/printer.h"
#include "store/record.h"

class QWidget;

namespace tolvek {

// Lines of a full page of the listing: page 1 holds 8 lines of title and
// heading and 49 records, every later page 5 lines of heading and 52 records.
inline constexpr int kListingPageLines = 57;

// The listing's name: its title, and the job's name in the print queue.
inline constexpr const char* kListingTitle = "Reminder Dates";

// The lines one record prints as (two when its Month runs past column 16).
std::vector<std::string> ListingRecordLines(const ReminderRecord& record);

// The listing as pages of text, one character a column. Pages break before
// records 50, 102, 154, 206 and every 52nd record after that; a record whose
// lines would pass lines_per_page goes to a new page as well. On a page that
// holds fewer than kListingPageLines lines, pages break only at the foot.
// Each page after the first starts with three empty lines, the heading line
// and an empty line.
std::vector<TextPage> LayoutListing(const std::vector<ReminderRecord>& records,
                                    int lines_per_page = kListingPageLines);

// Prints slots 1 to rec_count of the data file on
// the default printer, looked up now, with the hourglass on parent (when it
// is a window of ours). When no printer is there or printing fails, says so
// and offers to save the same listing as a PDF file. Reads the file only;
// leaves the record buffer and the loaded record as it found them.
void PrintListing(App& app, QWidget* parent, std::int32_t rec_count);

}  // namespace tolvek

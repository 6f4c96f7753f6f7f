// Runs a command of a window so that a failed file operation ends in a clear
// message to the user instead of an exception escaping into the event loop,
// and the messages that tell the user, in the user's terms, what failed.
#pragma once

#include <functional>
#include <string>

#include "platform/forms.h"
#include "store/env.h"

namespace tolvek {

// "Tolvek could not write the file "Tolvek.Dat".\n\nReason: No space left on device."
// A working file kept beside the data file ("Tmp.Tmp", the new data file
// before it takes the old one's place) is spoken of as its folder.
std::string FileErrorMessage(const FileError& error);

// Whether the error is the system's refusal to let this process change a
// file or folder (its permissions, a read-only file system).
bool IsPermissionError(const FileError& error);

// Tolvek cannot keep its reminders in folder: the folder, or the data file
// "Tolvek.Dat" in it, may not be changed (error says which, and why). Names
// it, says why and what to do; for the start, which ends after it.
std::string NotWritableAtStartMessage(const FileError& error, const std::string& folder);

// What a store was doing when it failed, for the words of its message.
enum class StoreKind { Store, Delete };

// A store (a changed or new reminder, Add, Delete, Sort) that failed: the
// folder or "Tolvek.Dat" named in the user's terms (never a working file),
// the reason, whether anything was stored, and what to do. replaced: the new
// file had already taken the data file's place when the failure came.
std::string StoreFailedMessage(const FileError& error, const std::string& folder, StoreKind kind,
                               bool replaced);

// Runs command; on a FileError shows FileErrorMessage under the application's
// title with the critical icon and returns false.
bool Guarded(App& app, QWidget* parent, const std::function<void()>& command);

}  // namespace tolvek

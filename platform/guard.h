// Runs a command of a window so that a failed file operation ends in a clear
// message to the user instead of an exception escaping into the event loop.
#pragma once

#include <functional>
#include <string>

#include "platform/forms.h"
#include "store/env.h"

namespace tolvek {

// "Tolvek could not write the file "Tolvek.Dat".\n\nReason: No space left on device."
std::string FileErrorMessage(const FileError& error);

// Runs command; on a FileError shows FileErrorMessage under the application's
// title with the critical icon and returns false.
bool Guarded(App& app, QWidget* parent, const std::function<void()>& command);

}  // namespace tolvek

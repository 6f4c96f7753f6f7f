#include "platform/guard.h"

namespace tolvek {

std::string FileErrorMessage(const FileError& error) {
  return "Tolvek could not " + error.operation() + " the file \"" + error.path() +
         "\".\n\nReason: " + error.reason() + ".";
}

bool Guarded(App& app, QWidget* parent, const std::function<void()>& command) {
  try {
    command();
    return true;
  } catch (const FileError& error) {
    app.Message(parent, FileErrorMessage(error), MessageButtons::Ok, MessageIcon::Critical);
    return false;
  }
}

}  // namespace tolvek

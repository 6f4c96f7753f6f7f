#include "platform/guard.h"

namespace tolvek {

std::string FileErrorMessage(const FileError& error) {
  // Operations on a folder name it themselves ("open the folder").
  const std::string& op = error.operation();
  const bool on_folder = op.size() >= 6 && op.compare(op.size() - 6, 6, "folder") == 0;
  std::string text = "Tolvek could not " + op + (on_folder ? " \"" : " the file \"") + error.path() +
                     "\".\n\nReason: " + error.reason() + ".";
  // The file was there when it was opened: something else took it away.
  if (op == "find")
    text += "\n\nAnother program has moved or deleted it since Tolvek opened it. Nothing was "
            "written; what you typed is still there.";
  return text;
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

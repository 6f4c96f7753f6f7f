// The program's side effects behind small seams: sound, message boxes,
// desktop notifications, ending the program, the program's folder. The program uses the real ones
// (MakeRealServices); tests put their own in place.
#pragma once

#include <memory>
#include <string>

#include "store/clock.h"
#include "store/env.h"

class QWidget;

namespace tolvek {

class PrintDialogs;  // platform/printer.h
class Notifier;      // platform/notifier.h

class Sound {
 public:
  virtual ~Sound() = default;
  // Starts playing a wave file and returns at once; failures stay silent.
  virtual void PlayAsync(const std::string& path) = 0;
};

enum class MessageButtons { Ok, OkCancel };
enum class MessageIcon { None, Information, Warning, Critical };
enum class MessageAnswer { Ok, Cancel };

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // Shows text under title and waits for the answer; closing counts as Cancel.
  virtual MessageAnswer Show(QWidget* parent, const std::string& text, const std::string& title,
                             MessageButtons buttons, MessageIcon icon) = 0;
};

class ProgramEnd {
 public:
  virtual ~ProgramEnd() = default;
  // The last window was unloaded: the program ends normally.
  virtual void Quit() = 0;
  // Ends at once, where the program stands: open files were closed by the
  // caller; no further handler runs.
  virtual void EndNow() = 0;
};

// Everything outside the program that it reaches.
struct Services {
  Env* env = nullptr;
  Clock* clock = nullptr;
  Sound* sound = nullptr;
  MessageBoxes* messages = nullptr;
  ProgramEnd* end = nullptr;
  std::string program_folder;  // the executable's own folder
  PrintDialogs* print_dialogs = nullptr;  // null: the real file dialog
  Notifier* notifier = nullptr;           // null: no desktop notifications
};

// The application's title, under which message boxes appear.
inline constexpr const char* kAppTitle = "Tolvek";

}  // namespace tolvek

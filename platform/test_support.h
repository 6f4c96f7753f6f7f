// Seams for tests: a fixed clock, a sound that only records what it was
// asked to play, message boxes answered from a script, an end of program that
// is only noted, and a fresh program folder of its own.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/forms.h"
#include "platform/services.h"
#include "store/clock.h"

namespace tolvek {

class RecordingSound : public Sound {
 public:
  void PlayAsync(const std::string& path) override { played.push_back(path); }
  std::vector<std::string> played;
};

struct ShownMessage {
  std::string text;
  std::string title;
  MessageButtons buttons;
  MessageIcon icon;
};

class ScriptedMessages : public MessageBoxes {
 public:
  MessageAnswer Show(QWidget*, const std::string& text, const std::string& title,
                     MessageButtons buttons, MessageIcon icon) override {
    shown.push_back({text, title, buttons, icon});
    if (answers.empty()) return MessageAnswer::Ok;
    const MessageAnswer a = answers.front();
    answers.pop_front();
    return a;
  }
  std::deque<MessageAnswer> answers;  // Ok once they run out
  std::vector<ShownMessage> shown;
};

class RecordingEnd : public ProgramEnd {
 public:
  void Quit() override { ++quits; }
  void EndNow() override { ++ended; }
  int quits = 0;
  int ended = 0;
};

// The same stand-ins on the real file system for a program folder the caller
// names: for the helper programs that tests start.
struct FolderServices {
  FolderServices(const std::string& folder, DateTime now) : clock(now) {
    services.env = &Env::Default();
    services.clock = &clock;
    services.sound = &sound;
    services.messages = &messages;
    services.end = &end;
    services.program_folder = folder;
  }
  FolderServices(const FolderServices&) = delete;
  FolderServices& operator=(const FolderServices&) = delete;

  FixedClock clock;
  RecordingSound sound;
  ScriptedMessages messages;
  RecordingEnd end;
  Services services;
};

// A complete test world in a temporary program folder, which is made the
// current directory.
class TestWorld {
 public:
  explicit TestWorld(DateTime now = DateTime{2026, 3, 10, 9, 5, 0}, Env* env = nullptr);
  ~TestWorld();

  const std::string& folder() const { return services.program_folder; }
  // Path of a file in the program folder.
  std::string PathOf(const std::string& name) const { return folder() + "/" + name; }

  FixedClock clock;
  RecordingSound sound;
  ScriptedMessages messages;
  RecordingEnd end;
  Services services;
  std::unique_ptr<App> app;
};

}  // namespace tolvek

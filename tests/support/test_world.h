// Seams for tests: a fixed clock, a sound that only records what it was
// asked to play, message boxes answered from a script, an end of program that
// is only noted, a fresh program folder of its own, stand-in windows, and the
// state the main window leaves for the other windows.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms.h"
#include "platform/services.h"
#include "store/clock.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_time.h"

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
  const QWidget* parent;  // the window it was shown over, for comparison only
};

class ScriptedMessages : public MessageBoxes {
 public:
  MessageAnswer Show(QWidget* parent, const std::string& text, const std::string& title,
                     MessageButtons buttons, MessageIcon icon) override {
    shown.push_back({text, title, buttons, icon, parent});
    if (on_show) on_show();
    if (answers.empty()) return MessageAnswer::Ok;
    const MessageAnswer a = answers.front();
    answers.pop_front();
    return a;
  }
  std::deque<MessageAnswer> answers;  // Ok once they run out
  std::function<void()> on_show;      // runs while a message shows
  std::vector<ShownMessage> shown;
};

class RecordingEnd : public ProgramEnd {
 public:
  void Quit() override { ++quits; }
  void EndNow() override { ++ended; }
  int quits = 0;
  int ended = 0;
};

// The stand-ins for a program folder the caller names, on the real file
// system or on env: for the helper programs that tests start, and under
// every test world.
struct FolderServices {
  FolderServices(const std::string& folder, DateTime now, Env* env = nullptr) : clock(now) {
    services.env = env ? env : &Env::Default();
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

// A complete test world: the stand-ins for a temporary program folder,
// which is made the current directory, and the program's state on them.
class TestWorld {
 public:
  explicit TestWorld(DateTime now = kTestNow, Env* env = nullptr);
  ~TestWorld();

  const std::string& folder() const { return services.program_folder; }
  // Path of a file in the program folder.
  std::string PathOf(const std::string& name) const { return temp.PathOf(name); }

  TempFolder temp;
  FolderServices seams;
  FixedClock& clock = seams.clock;
  RecordingSound& sound = seams.sound;
  ScriptedMessages& messages = seams.messages;
  RecordingEnd& end = seams.end;
  Services& services = seams.services;
  std::unique_ptr<App> app;
};

// A stand-in window with nothing on it: made, loaded, shown and unloaded by
// the registry like any window; on_load runs at each of its loads.
class ProbeWindow : public Form {
 public:
  using OnLoad = std::function<void(App&)>;
  ProbeWindow(App& app, FormId id, OnLoad on_load = {});
  void Load() override;

 private:
  OnLoad on_load_;
};

// Registers a stand-in window for id.
void RegisterProbe(App& app, FormId id, ProbeWindow::OnLoad on_load = {});

// What the main window's load leaves for the editor and the help window: the
// date context for today, as the month view's redraw leaves it, and the data
// file open afresh in the current folder, opened the way the main window
// opens it.
void LeaveMainWindowState(App& app);

// A stand-in main window: its load leaves that state and unloads the
// editor, as the real one does when the editor returns to it.
void RegisterProbeMain(App& app);

}  // namespace tolvek

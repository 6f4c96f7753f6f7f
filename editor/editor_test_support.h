// What the editor's tests share: the events of records, and an editor opened
// on a prepared program folder with a stand-in main window.
#pragma once

#include <QtTest>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editor/editor_form.h"
#include "platform/test_support.h"
#include "store/fault_env.h"
#include "store/record.h"
#include "store/test_records.h"
#include "store/text.h"

namespace tolvek::editor_test {

inline std::string EventOf(const ReminderRecord& r) { return Trim(FieldText(r.Event)); }

inline std::vector<std::string> Events(const std::vector<ReminderRecord>& records) {
  std::vector<std::string> out;
  for (const ReminderRecord& r : records) out.push_back(EventOf(r));
  return out;
}

// A stand-in for the main window: its load opens the data file on a fresh
// number and unloads the editor, as the real one does.
class ProbeMain : public Form {
 public:
  explicit ProbeMain(App& app) : Form(app, FormId::Calendar, "main", 1500, 1500, 0, 0, QFont()) {}
  void Load() override {
    App& a = app();
    a.data.Open("Tolvek.Dat");
    a.forms.Unload(FormId::Editor);
  }
};

class ProbeHelp : public Form {
 public:
  explicit ProbeHelp(App& app) : Form(app, FormId::About, "help", 1500, 1500, 0, 0, QFont()) {}
};

// A program folder holding a data file, the shared values the main window's
// load sets, and the editor opened on it.
struct EditorWorld {
  explicit EditorWorld(const std::vector<ReminderRecord>& records = {},
                       DateTime now = DateTime{2026, 3, 10, 9, 5, 0})
      : fault(Env::Default()), world(now, &fault) {
    std::filesystem::current_path(world.folder());
    WriteFileBytes(DataPath(), EncodeRecords(records));
  }

  App& app() { return *world.app; }
  std::string DataPath() const { return world.PathOf("Tolvek.Dat"); }
  std::string TempFile() const { return world.PathOf("Tmp.Tmp"); }
  std::vector<ReminderRecord> Stored() const { return ReadRecords(DataPath()); }

  // The data file open as the main window leaves it, then "Edit".
  EditorForm* Open() {
    App& a = app();
    a.forms.Register(FormId::Editor, MakeEditorForm);
    a.forms.Register(FormId::Calendar, [](App& x) { return new ProbeMain(x); });
    a.forms.Register(FormId::About, [](App& x) { return new ProbeHelp(x); });
    a.dates.UpdateLeapFlag(*a.services.clock);
    a.data.Open("Tolvek.Dat");
    a.forms.Show(FormId::Editor);
    editor = a.forms.As<EditorForm>(FormId::Editor);
    if (editor && !QTest::qWaitForWindowActive(editor)) qWarning("the editor never became active");
    return editor;
  }

  // Writes to files from now on are counted.
  void CountWrites() { fault.CountOnly(unsigned(FileOp::Write)); }
  int Writes() const { return fault.count(); }

  // Sets the boxes 1..6 as if typed.
  void Type(const QStringList& texts) {
    for (int i = 0; i < texts.size(); ++i) editor->Fieldboxes[i + 1]->setText(texts[i]);
  }
  QStringList Boxes() const {
    QStringList out;
    for (int i = 1; i < 7; ++i) out << editor->Fieldboxes[i]->text();
    return out;
  }

  FaultEnv fault;
  TestWorld world;
  EditorForm* editor = nullptr;
};

}  // namespace tolvek::editor_test

// The editor opened on a prepared program folder, with a stand-in main
// window and help window: for the editor's tests and its helper program.
#pragma once

#include <QtTest>
#include <string>
#include <vector>

#include "editor/editor_form.h"
#include "store/fault_env.h"
#include "store/record.h"
#include "tests/support/records.h"
#include "tests/support/test_world.h"

namespace tolvek::editor_test {

// The real editor beside a stand-in main window and help window; its
// "Help" and "Return" lead where the program's navigator leads them.
inline void RegisterEditorWithProbes(App& app) {
  app.forms.Register(FormId::Editor, [](App& a) {
    auto* editor = new EditorForm(a);
    editor->help_requested = [&a] { a.forms.Show(FormId::About); };
    editor->return_requested = [&a] { a.forms.Show(FormId::Calendar); };
    return editor;
  });
  RegisterProbeMain(app);
  RegisterProbe(app, FormId::About);
}

// A program folder holding a data file, the shared values the main window's
// load sets, and the editor opened on it.
struct EditorWorld {
  explicit EditorWorld(const std::vector<ReminderRecord>& records = {},
                       DateTime now = kTestNow)
      : fault(Env::Default()), world(now, &fault) {
    WriteFileBytes(DataPath(), EncodeRecords(records));
  }

  App& app() { return *world.app; }
  std::string DataPath() const { return world.PathOf(kDataFile); }
  std::string TempFile() const { return world.PathOf("Tmp.Tmp"); }
  std::vector<ReminderRecord> Stored() const { return ReadRecords(DataPath()); }

  // The data file open as the main window leaves it, then "Edit".
  EditorForm* Open() {
    App& a = app();
    RegisterEditorWithProbes(a);
    LeaveMainWindowState(a);
    a.forms.Show(FormId::Editor);
    a.forms.Unload(FormId::Calendar);  // "Edit" closes the main window
    editor = a.forms.As<EditorForm>(FormId::Editor);
    if (editor && !QTest::qWaitForWindowActive(editor)) qWarning("the editor never became active");
    return editor;
  }

  // Writes to files from now on are counted.
  void CountWrites() { fault.CountOnly(unsigned(FileOp::Write)); }
  int Writes() const { return fault.count(); }

  // Sets the boxes 1..6 as if typed.
  void Type(const QStringList& texts) {
    for (int i = 0; i < texts.size(); ++i) editor->field_boxes_[i + 1]->setText(texts[i]);
  }
  QStringList Boxes() const {
    QStringList out;
    for (int i = 1; i < 7; ++i) out << editor->field_boxes_[i]->text();
    return out;
  }

  FaultEnv fault;
  TestWorld world;
  EditorForm* editor = nullptr;
};

}  // namespace tolvek::editor_test

// Test helper: opens the editor on the data file of the folder it is given,
// says "ready", waits for a line on its input, runs "Sort" and says "done".
// The crash test attaches a tracer in between, so that only the sort's own
// file operations are counted.
#include <QApplication>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "tests/support/editor_world.h"

using namespace tolvek;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 64;
  }
  QApplication qt(argc, argv);
  std::filesystem::current_path(argv[1]);

  FolderServices seams(argv[1], kTestNow);
  ScriptedMessages& messages = seams.messages;
  App app(seams.services);
  editor_test::RegisterEditorWithProbes(app);
  LeaveMainWindowState(app);
  app.forms.Show(FormId::Editor);
  auto* editor = app.forms.As<EditorForm>(FormId::Editor);
  if (!editor) return 3;

  std::cout << "ready" << std::endl;
  std::string line;
  std::getline(std::cin, line);
  editor->sort_button_->click();
  for (const ShownMessage& m : messages.shown) std::cerr << m.text << "\n";
  if (!messages.shown.empty()) return 2;
  std::cout << "done" << std::endl;
  app.forms.DestroyAll();
  app.files.CloseAll();
  return 0;
}

#include "tests/support/test_world.h"

#include <QFont>
#include <filesystem>
#include <utility>

namespace tolvek {

TestWorld::TestWorld(DateTime now, Env* env) : seams(temp.path(), now, env) {
  app = std::make_unique<App>(services);
  std::filesystem::current_path(services.program_folder);
}

TestWorld::~TestWorld() {
  // Windows go first, while the files and the App they refer to still exist.
  app->forms.DestroyAll();
  app->files.CloseAll();
  app.reset();
}

ProbeWindow::ProbeWindow(App& app, FormId id, OnLoad on_load)
    : Form(app, id, "probe", 1500, 1500, 0, 0, QFont()), on_load_(std::move(on_load)) {}

void ProbeWindow::Load() {
  if (on_load_) on_load_(app());
}

void RegisterProbe(App& app, FormId id, ProbeWindow::OnLoad on_load) {
  // Captured by value, since the registry can make the window after this call has returned.
  app.forms.Register(id, [id, on_load](App& a) { return new ProbeWindow(a, id, on_load); });
}

void LeaveMainWindowState(App& app) {
  app.dates.SetToday(*app.services.clock);
  OpenProgramDataFile(app.data);
}

void RegisterProbeMain(App& app) {
  // Opens the data file only; the date context stays as it was.
  RegisterProbe(app, FormId::Calendar, [](App& a) {
    OpenProgramDataFile(a.data);
    a.forms.Unload(FormId::Editor);
  });
}

}  // namespace tolvek

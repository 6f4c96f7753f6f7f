#include "platform/test_support.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace tolvek {

TestWorld::TestWorld(DateTime now, Env* env) : clock(now) {
  // mkdtemp replaces the X's in place, so pattern then holds the real folder name.
  std::string pattern = (std::filesystem::temp_directory_path() / "tolvek-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  services.env = env ? env : &Env::Default();
  services.clock = &clock;
  services.sound = &sound;
  services.messages = &messages;
  services.end = &end;
  services.program_folder = pattern;
  app = std::make_unique<App>(services);
  std::filesystem::current_path(services.program_folder);
}

TestWorld::~TestWorld() {
  app->forms.DestroyAll();
  app->files.CloseAll();
  app.reset();
  std::error_code ignored;
  // Steps out of the folder before deleting it; errors are dropped.
  std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
  std::filesystem::remove_all(services.program_folder, ignored);
}

}  // namespace tolvek

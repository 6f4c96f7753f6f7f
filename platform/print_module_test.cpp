// The print module is loaded only from the program's own build: a module of
// another build, or one that does not say which build it comes from, is
// refused with a reason the user can act on, and its entry is never called.
#include <gtest/gtest.h>

#include "platform/printer.h"

namespace tolvek {
namespace {

TEST(PrintModule, LoadsOnlyAModuleOfTheProgramsOwnBuild) {
  const struct {
    const char* what;
    std::string path;
    bool loads;
    const char* reason;  // a part of the reason given when it does not load
  } cases[] = {
      {"the module of this build", TOLVEK_PRINT_MODULE, true, ""},
      {"a module of another build", TOLVEK_OTHER_BUILD_MODULE, false,
       "comes from another build of Tolvek (3.5-0123456789abcdef) than the program ("},
      {"a module that does not say", TOLVEK_UNNAMED_BUILD_MODULE, false,
       "comes from an older build of Tolvek than the program"},
      {"no module", "/nonexistent/tolvek-print.so", false, "could not be loaded"},
  };
  for (const auto& c : cases) {
    const PrintModule module = LoadPrintModule(c.path);
    EXPECT_EQ(module.print != nullptr, c.loads) << c.what;
    if (c.loads) {
      EXPECT_EQ(module.error, "") << c.what;
      continue;
    }
    EXPECT_NE(module.error.find("Tolvek's print support (tolvek-print.so) "), std::string::npos)
        << c.what << ": " << module.error;
    EXPECT_NE(module.error.find(c.reason), std::string::npos) << c.what << ": " << module.error;
  }
}

}  // namespace
}  // namespace tolvek

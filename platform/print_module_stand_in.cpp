// A stand-in for the print module of another build (TOLVEK_STAND_IN_BUILD),
// or of a build from before modules said which build they come from (without
// it), for print_module_test. Its entry must never be called.
#include <cstdlib>

#ifdef TOLVEK_STAND_IN_BUILD
extern "C" __attribute__((visibility("default"))) const char* TolvekPrintModuleBuild() {
  return TOLVEK_STAND_IN_BUILD;
}
#endif

extern "C" __attribute__((visibility("default"))) void TolvekPrintOnDefaultPrinter(const void*,
                                                                                  const void*, void*) {
  std::abort();
}

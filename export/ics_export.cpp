/*
 * Loads the export module at run time, looks up its C entry point and lets it fill a string with
 * the calendar text. Failure to load or to find the entry becomes an exception.
 */
#include "export/ics_export.h"

#include <dlfcn.h>

#include <ctime>

namespace tolvek {

std::string BuildCalendarText(const std::string& module_folder, const std::vector<CalendarEvent>& events,
                              const std::string& stamp_utc) {
  using Entry = void (*)(const std::vector<CalendarEvent>*, const std::string*, std::string*);
  const std::string path = module_folder + "/" + kIcalModule;
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) throw std::runtime_error(::dlerror());
  auto entry = reinterpret_cast<Entry>(::dlsym(module, "TolvekCalendarText"));
  if (!entry) {
    // Copied before dlclose, which may overwrite or release the message that dlerror points to.
    const std::string reason = ::dlerror();
    ::dlclose(module);
    throw std::runtime_error(reason);
  }
  std::string text;
  entry(&events, &stamp_utc, &text);
  // The module stays loaded: the export is the last thing the process does.
  return text;
}

std::string StampNowUtc() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

}  // namespace tolvek

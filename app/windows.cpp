#include "app/windows.h"

#include <memory>

#include "app/navigator.h"

namespace tolvek {

void RegisterWindows(App& app) {
  auto navigator = std::make_shared<Navigator>(app);
  // Each window's maker holds the navigator: it lives as long as they do.
  for (FormId id : {FormId::Calendar, FormId::Editor, FormId::About})
    app.forms.Register(id, [navigator, id](App&) { return navigator->Make(id); });
}

}  // namespace tolvek

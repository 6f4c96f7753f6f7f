#include "help/about_form.h"

#include "platform/look.h"

namespace tolvek {

Form* MakeAboutForm(App& app) {
  return new Form(app, FormId::About, "About Tolvek", 8535, 5595, 0x0080FFFF, kWindowText, QFont());
}

}  // namespace tolvek

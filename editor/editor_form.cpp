#include "editor/editor_form.h"

#include "platform/look.h"

namespace tolvek {

Form* MakeEditorForm(App& app) {
  return new Form(app, FormId::Editor, "Tolvek Change Form", 8310, 4785, 0x0080FFFF, 0x00FF0000,
                  QFont());
}

}  // namespace tolvek

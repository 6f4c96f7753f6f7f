// The record editor "Tolvek Change Form".
#pragma once

#include "platform/forms.h"

namespace tolvek {

Form* MakeEditorForm(App& app);

}  // namespace tolvek

// The help window "About Tolvek".
#pragma once

#include "platform/forms.h"

namespace tolvek {

Form* MakeAboutForm(App& app);

}  // namespace tolvek

// Drawing a document of text pages on a paint device that pages: shared by
// the PDF writer and the print module (platform/print_module.cpp).
#pragma once

#include <QPagedPaintDevice>

#include "platform/printer.h"

namespace tolvek {

// Draws the pages on a device that is ready for painting.
PrintResult Render(QPagedPaintDevice& device, const TextDocument& document, const PageMaker& make_pages);

}  // namespace tolvek

// Fuzz target: the editor's strict number conversion and the character-set
// conversions, on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "store/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (const auto value = tolvek::StrictInt16(text)) {
    // An accepted number reads back as itself from its decimal text.
    if (tolvek::StrictInt16(tolvek::DecimalText(*value)) != value) std::abort();
  }
  (void)tolvek::LeadingNumberValue(text);
  (void)tolvek::LeadingInteger(text);
  // Every Windows-1252 text survives the trip through UTF-8.
  if (tolvek::Utf8ToCp1252(tolvek::Cp1252ToUtf8(text)) != text) std::abort();
  const std::string narrow = tolvek::Utf8ToCp1252(text);
  if (narrow.size() > text.size()) std::abort();
  return 0;
}

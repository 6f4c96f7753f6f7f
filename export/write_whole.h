// Writing a whole file so that it is never seen half-written: the bytes go
// into a new file beside it, made durable, then renamed over the name in one
// step, and the folder made durable. An export that fails leaves whatever
// file had the name as it was, and no file of its own behind.
#pragma once

#include <string>

#include "store/env.h"

namespace tolvek {

// Replaces (or creates) the file at path with bytes. Throws FileError naming
// the operation that failed; the file at path is then as it was and the
// temporary file is removed.
void WriteWholeFile(Env& env, const std::string& path, const std::string& bytes);

}  // namespace tolvek

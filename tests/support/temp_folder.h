// A fresh folder under the system's temporary folder, removed with
// everything in it when the object goes. Standard C++ only, so that the
// store's tests and the benchmarks use it as well.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace tolvek {

class TempFolder {
 public:
  explicit TempFolder(const std::string& stem = "tolvek-test") {
    std::string pattern = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    // A test that made the folder its current one must not keep it alive.
    if (std::filesystem::current_path(ignored) == path_)
      std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  // Path of a file in the folder.
  std::string PathOf(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace tolvek

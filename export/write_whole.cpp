#include "export/write_whole.h"

#include <unistd.h>

namespace tolvek {

void WriteWholeFile(Env& env, const std::string& path, const std::string& bytes) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // In the same folder, so that the rename is one step on one file system;
  // named by the process, so that two exports at once do not share it.
  const std::string temp = (slash == std::string::npos ? "" : path.substr(0, slash + 1)) + "." + name +
                           ".tolvek-" + std::to_string(::getpid()) + ".tmp";
  bool created = false;
  try {
    {
      std::unique_ptr<RandomFile> file = env.CreateFile(temp);
      created = true;
      file->WriteAt(0, bytes.data(), bytes.size());
      file->Sync();
    }
    env.RenameFile(temp, path);
    created = false;
    env.SyncFolder(folder);
  } catch (const FileError& error) {
    if (created) {
      try {
        env.DeleteFile(temp);
      } catch (const FileError&) {
        // The first failure is the one to report.
      }
    }
    // The temporary name and the folder mean less to the user than the file
    // asked for.
    throw FileError(error.kind(), path, error.error_number());
  }
}

}  // namespace tolvek

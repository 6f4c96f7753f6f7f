#include "platform/guard.h"

#include <cerrno>
#include <filesystem>

#include "store/data_file.h"

namespace tolvek {

namespace {

bool IsDataFile(const std::string& path) {
  return std::filesystem::path(path).filename() == kDataFile;
}

// Whether the error lies with the data file itself rather than with its
// folder: writing or opening "Tolvek.Dat" in place. Making, replacing and
// deleting files are the folder's business, whatever file they name.
bool OnDataFileItself(const FileError& error) {
  using Kind = FileError::Kind;
  if (!IsDataFile(error.path())) return false;
  switch (error.kind()) {
    case Kind::Open:
    case Kind::Write:
    case Kind::Sync:
    case Kind::NotWritable:
      return true;
    default:
      return false;
  }
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// A file the program keeps beside the data file for its own work (the new
// data file before it takes the old one's place, the sort's copy): the user
// never heard of it, and its folder is what the user can act on.
bool IsWorkingFile(const std::string& path) {
  const std::string name = std::filesystem::path(path).filename().string();
  return name == kSortCopyName || name == kDataWorkFile;
}

}  // namespace

std::string FileErrorMessage(const FileError& error) {
  std::string text;
  if (IsWorkingFile(error.path())) {
    const std::string folder = std::filesystem::path(error.path()).parent_path().string();
    text = "Tolvek could not write in its folder " + Quoted(folder.empty() ? "." : folder) +
           ".\n\nReason: " + error.reason() + ".";
  } else {
    // Operations on a folder name it themselves ("open the folder").
    text = "Tolvek could not " + error.operation() + (error.on_folder() ? " " : " the file ") +
           Quoted(error.path()) + ".\n\nReason: " + error.reason() + ".";
  }
  // The file was there when it was opened: something else took it away.
  if (error.kind() == FileError::Kind::Missing)
    text += "\n\nAnother program has moved or deleted it since Tolvek opened it.";
  return text;
}

bool IsPermissionError(const FileError& error) {
  const int e = error.error_number();
  return e == EACCES || e == EPERM || e == EROFS;
}

std::string NotWritableAtStartMessage(const FileError& error, const std::string& folder) {
  if (OnDataFileItself(error))
    return "Tolvek cannot write its reminder file " + Quoted(folder + "/" + kDataFile) +
           ".\n\nReason: " + error.reason() +
           ".\n\nTolvek keeps its reminders in this file, which must be writable. Make the file "
           "writable for you (it may be marked read-only), and start Tolvek again.";
  return "Tolvek cannot write in its folder " + Quoted(folder) + ".\n\nReason: " + error.reason() +
         ".\n\nTolvek keeps its reminders in the folder it runs from, which must be writable. "
         "Make this folder writable for you, or move Tolvek with its files into a folder you "
         "can write to, and start it again.";
}

std::string StoreFailedMessage(const FileError& error, const std::string& folder, StoreKind kind,
                               bool replaced) {
  const int e = error.error_number();
  const bool file_itself = OnDataFileItself(error);
  std::string head, advice;
  if (IsPermissionError(error)) {
    if (file_itself) {
      head = "Tolvek cannot write its reminder file " + Quoted(kDataFile) + " in the folder " +
             Quoted(folder) + ".";
      advice = "Make " + Quoted(kDataFile) +
               " writable for you (it may be marked read-only), then try again.";
    } else {
      head = "Tolvek cannot write in its folder " + Quoted(folder) + ".";
      advice = "Make this folder writable for you, or move Tolvek with its files into a folder "
               "you can write to, then try again.";
    }
  } else if (e == ENOSPC || e == EDQUOT) {
    head = "The disk that holds Tolvek's folder " + Quoted(folder) + " is full.";
    advice = "Make room on that disk, then try again.";
  } else {
    head = file_itself ? "Tolvek could not write its reminder file " + Quoted(kDataFile) +
                             " in the folder " + Quoted(folder) + "."
                       : "Tolvek could not store the reminders in its folder " + Quoted(folder) + ".";
    advice = "Check the disk, then try again.";
  }
  std::string outcome;
  if (replaced) {
    // The new file stands in the data file's place: the change is there, but
    // the folder could not be made durable.
    outcome = kind == StoreKind::Delete
                  ? "The reminder was deleted, but Tolvek could not make sure that this survives a "
                    "power cut."
                  : "The change was stored, but Tolvek could not make sure that it survives a "
                    "power cut.";
  } else {
    outcome = "Nothing was stored.";
    if (kind == StoreKind::Delete) outcome += " The reminder was not deleted.";
  }
  return head + "\n\nReason: " + error.reason() + ".\n\n" + outcome + " " + advice;
}

bool Guarded(App& app, QWidget* parent, const std::function<void()>& command) {
  try {
    command();
    return true;
  } catch (const FileError& error) {
    app.Message(parent, FileErrorMessage(error), MessageButtons::Ok, MessageIcon::Critical);
    return false;
  }
}

}  // namespace tolvek

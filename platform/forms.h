// Windows that are loaded, shown, hidden and unloaded by name, and the
// program's shared context.
//
// Showing a window that is not loaded loads it first: the window is created
// and its load sequence runs. Unloading destroys it; when that happens inside
// one of its own handlers, the handler finishes first and the window is
// deleted once control is back in the event loop. The program ends when the
// last window is unloaded.
#pragma once

#include <QAccessible>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "platform/services.h"
#include "platform/window_frame.h"
#include "store/data_file.h"
#include "store/date_context.h"
#include "store/file_table.h"

namespace tolvek {

enum class FormId { Calendar, Editor, About };

struct App;

class Form : public QWidget {
  // A class name of its own, by which assistive technology is told that a
  // form is a window (see forms.cpp).
  Q_OBJECT

 public:
  // How assistive technology announces the window when it opens: a frame
  // (an application's window) or a dialog.
  enum class Kind { Frame, Dialog };

  // A top-level window whose client area is width x height twips.
  Form(App& app, FormId id, const QString& caption, int width, int height, std::uint32_t back,
       std::uint32_t fore, const QFont& font);
  ~Form() override;

  FormId id() const { return id_; }
  App& app() const { return *app_; }
  Kind kind() const { return kind_; }

  // The window's load sequence; runs once, right after it is created.
  virtual void Load() {}

  // Centres the window on the screen by its outer size: the frame the window
  // manager puts around it included, also before it is first shown. When the
  // window manager tells the frame only after frame_wait, the window is
  // centred once more then, unless the user has moved it meanwhile.
  void CentreOnScreen(std::chrono::milliseconds frame_wait = kFrameWait);
  // Offers the maximise button. Maximised, the window fills the screen and
  // its controls keep their places, the back colour filling the rest;
  // otherwise it keeps its fixed size.
  void AllowMaximise();
  // The mouse pointer over the window: the hourglass or the default arrow.
  void SetHourglass(bool on);
  bool Hourglass() const { return hourglass_; }

  // Tells a screen reader what the window now shows when nothing it would
  // read by itself says so (the record that came into the boxes, the month
  // the calendar turned to): the text is presented as a notification of the
  // window, which screen readers speak at once. Nothing on the screen
  // changes. The last text stays readable for tests (LastAnnouncement).
  void Announce(const QString& text);
  const QString& LastAnnouncement() const { return announcement_; }

 protected:
  // Closing through the frame unloads the window.
  virtual void CloseRequested();
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void SetKind(Kind kind) { kind_ = kind; }

 private:
  // Places the client area so that the window with `frame` around it stands
  // in the middle of its screen.
  void PlaceInCentre(const QMarginsF& frame);

  App* app_;
  FormId id_;
  Kind kind_ = Kind::Frame;
  bool hourglass_ = false;
  QString announcement_;
  QAccessible::Id announcer_ = 0;  // the notification, as assistive technology knows it
  QSize fixed_size_;
  // While maximising is allowed, brings a window that is not maximised back
  // to its fixed size once a resize has settled.
  QTimer* keep_size_ = nullptr;
  // Where CentreOnScreen put the client area while the frame was still to
  // come, and whether the window has stood anywhere else since.
  std::optional<QPoint> centred_at_;
  bool moved_since_centred_ = false;
};

class Forms {
 public:
  using Factory = std::function<Form*(App&)>;

  explicit Forms(App& app) : app_(&app) {}

  void Register(FormId id, Factory factory) { factories_[id] = std::move(factory); }

  // The loaded window, or null.
  Form* Get(FormId id) const;
  template <class T>
  T* As(FormId id) const {
    return static_cast<T*>(Get(id));
  }
  bool IsLoaded(FormId id) const { return Get(id) != nullptr; }
  bool IsShown(FormId id) const;

  // Loads a window that is not loaded (runs its load sequence); returns it.
  Form* Load(FormId id);
  // Loads when needed, then makes the window visible and brings it to front.
  void Show(FormId id);
  void Hide(FormId id);
  // Destroys the window; nothing when it is not loaded.
  void Unload(FormId id);
  // Ends the program at once: closes every file, destroys every window and
  // runs no further handler.
  void EndNow();
  // Destroys every loaded window at once, running nothing; for tear-down.
  void DestroyAll();

  // How many load sequences each window has run, for tests and diagnostics.
  int LoadCount(FormId id) const;

 private:
  void Discard(Form* form);

  App* app_;
  std::map<FormId, Factory> factories_;
  std::map<FormId, QPointer<Form>> loaded_;
  std::map<FormId, int> load_counts_;
};

// What every window reaches: the seams, the open files, the data file, the
// date context and the other windows.
struct App {
  explicit App(Services& s) : services(s), files(*s.env), data(files), forms(*this) {}
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  Services& services;
  FileTable files;
  DataFile data;
  // Today's day number, the leap flag and the month lengths, as the month
  // view's last redraw left them.
  DateContext dates;
  Forms forms;
  // The lock on the program's folder that keeps a second copy away from the
  // data file; taken by the main window's first load, held for the whole run.
  std::unique_ptr<FileLock> instance_lock;

  // Shows a message under the application's title.
  MessageAnswer Message(QWidget* parent, const std::string& text,
                        MessageButtons buttons = MessageButtons::Ok,
                        MessageIcon icon = MessageIcon::None, const std::string& title = kAppTitle) {
    return services.messages->Show(parent, text, title, buttons, icon);
  }
};

}  // namespace tolvek

// Desktop notifications: a short message in the desktop's own corner, shown
// by the freedesktop notification service (org.freedesktop.Notifications on
// the session bus), whatever window is in view.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace tolvek {

class Notifier {
 public:
  virtual ~Notifier() = default;
  // Asks for one notification with summary and body (plain text) and
  // returns at once. activated runs, on the caller's thread, when the user
  // activates the notification (clicks it, or picks its default action).
  // With no notification service, or one that does not answer, nothing is
  // shown and nothing is said.
  virtual void Notify(const QString& summary, const QString& body,
                      std::function<void()> activated) = 0;
};

// The real service over D-Bus. Nothing waits for the bus: the connection
// and the call are made on a thread of their own, so a bus or a service
// that hangs delays no window. Without a session bus address in the
// environment nothing is tried (no bus is started on the program's behalf).
class DesktopNotifier : public QObject, public Notifier {
  Q_OBJECT

 public:
  // app_name and icon (a file path or an icon name) go with every
  // notification.
  DesktopNotifier(QString app_name, QString icon);
  ~DesktopNotifier() override;

  void Notify(const QString& summary, const QString& body,
              std::function<void()> activated) override;

  // The notification's body text for plain text: the service may read
  // markup, so the characters that start it are written as entities.
  static QString EscapedBody(const QString& text);

 private slots:
  void ActionInvoked(uint id, const QString& action);
  void Closed(uint id, uint reason);

 private:
  void Shown(uint id, std::function<void()> activated);

  // What the call's thread reaches of this object: nothing once it is gone.
  struct Link {
    std::mutex mutex;
    DesktopNotifier* owner = nullptr;
    bool listening = false;  // the service's signals are connected
  };

  QString app_name_;
  QString icon_;
  std::shared_ptr<Link> link_;
  // Activation of each notification shown and not yet closed, by its id.
  std::map<uint, std::function<void()>> activations_;
};

}  // namespace tolvek

#include "platform/notifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>
#include <QVariantMap>
#include <thread>

namespace tolvek {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
// How long the call waits for the service's answer, on its own thread.
constexpr int kAnswerMs = 10000;

// Whether the environment names a session bus. libdbus would otherwise try
// to start one of its own ("autolaunch") and leave it running.
bool SessionBusNamed() {
  if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return true;
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  return !runtime.isEmpty() && QFileInfo::exists(runtime + "/bus");
}

}  // namespace

DesktopNotifier::DesktopNotifier(QString app_name, QString icon)
    : app_name_(std::move(app_name)), icon_(std::move(icon)), link_(std::make_shared<Link>()) {
  link_->owner = this;
}

DesktopNotifier::~DesktopNotifier() {
  std::lock_guard<std::mutex> lock(link_->mutex);
  link_->owner = nullptr;
}

QString DesktopNotifier::EscapedBody(const QString& text) { return text.toHtmlEscaped(); }

void DesktopNotifier::Notify(const QString& summary, const QString& body,
                             std::function<void()> activated) {
  if (!SessionBusNamed()) return;
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "Notify");
  QVariantMap hints;
  hints.insert("urgency", QVariant::fromValue<uchar>(1));  // normal
  if (!icon_.isEmpty() && QFileInfo(icon_).isAbsolute()) hints.insert("image-path", icon_);
  call << app_name_ << uint(0) << icon_ << summary << EscapedBody(body)
       << QStringList{"default", "Open " + app_name_} << hints << int(-1);
  // The first use of the session bus connects to it, which waits for the
  // bus's answer; the call then waits for the service's. Both on a thread
  // of their own; the answer comes back to this object's thread.
  std::thread([link = link_, call, activated = std::move(activated)]() mutable {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    {
      std::lock_guard<std::mutex> lock(link->mutex);
      if (!link->owner) return;
      if (!link->listening) {
        bus.connect(kService, kPath, kInterface, "ActionInvoked", link->owner,
                    SLOT(ActionInvoked(uint, QString)));
        bus.connect(kService, kPath, kInterface, "NotificationClosed", link->owner,
                    SLOT(Closed(uint, uint)));
        link->listening = true;
      }
    }
    const QDBusMessage reply = bus.call(call, QDBus::Block, kAnswerMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return;
    const uint id = reply.arguments().constFirst().toUInt();
    std::lock_guard<std::mutex> lock(link->mutex);
    if (DesktopNotifier* owner = link->owner) {
      QMetaObject::invokeMethod(
          owner,
          [owner, id, activated = std::move(activated)]() mutable { owner->Shown(id, std::move(activated)); },
          Qt::QueuedConnection);
    }
  }).detach();
}

void DesktopNotifier::Shown(uint id, std::function<void()> activated) {
  if (activated) activations_[id] = std::move(activated);
}

void DesktopNotifier::ActionInvoked(uint id, const QString& action) {
  const auto it = activations_.find(id);
  if (it == activations_.end() || action != QLatin1String("default")) return;
  const std::function<void()> activated = it->second;
  activated();
}

void DesktopNotifier::Closed(uint id, uint) { activations_.erase(id); }

}  // namespace tolvek

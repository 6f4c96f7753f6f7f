/*
 * Makes the program's working services and hands them out as plain pointers. A private struct owns
 * the clock, sound player, message boxes, program end and notifier. The constructor builds it
 * first and then points the Services record at its members, so those pointers hold only while the
 * RealServices object lives. The application object must exist beforehand, because the program
 * folder is asked of it.
 */
#include "platform/real_services.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <cstdlib>

#include "platform/notifier.h"
#include "platform/pulse_sound.h"

namespace tolvek {
namespace {

class QtMessageBoxes : public MessageBoxes {
 public:
  MessageAnswer Show(QWidget* parent, const std::string& text, const std::string& title,
                     MessageButtons buttons, MessageIcon icon) override {
    QMessageBox box(parent);
    // A title and a close button; nothing to minimise or maximise.
    box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    box.setWindowTitle(QString::fromStdString(title));
    box.setText(QString::fromStdString(text));
    switch (icon) {
      case MessageIcon::None: box.setIcon(QMessageBox::NoIcon); break;
      case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
      case MessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
      case MessageIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    }
    if (buttons == MessageButtons::OkCancel) {
      box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
      box.setDefaultButton(QMessageBox::Ok);
      // Escape and the title bar's close button both act as Cancel here, while Enter picks OK.
      box.setEscapeButton(QMessageBox::Cancel);
    } else {
      box.setStandardButtons(QMessageBox::Ok);
    }
    return box.exec() == QMessageBox::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
  }
};

class ProcessEnd : public ProgramEnd {
 public:
  void Quit() override { QCoreApplication::quit(); }
  // Unlike Quit, which only asks the event loop to finish, this runs no destructors or exit
  // handlers and flushes no buffered output.
  void EndNow() override { std::_Exit(0); }
};

}  // namespace

struct RealServices::Impl {
  Impl(const QString& folder) : notifier("Tolvek", folder + "/tolvek.png") {}
  SystemClock clock;
  PulseSound sound;
  QtMessageBoxes messages;
  ProcessEnd end;
  DesktopNotifier notifier;
};

RealServices::RealServices()
    : impl_(std::make_unique<Impl>(QCoreApplication::applicationDirPath())) {
  services_.env = &Env::Default();
  services_.clock = &impl_->clock;
  services_.sound = &impl_->sound;
  services_.messages = &impl_->messages;
  services_.end = &impl_->end;
  services_.notifier = &impl_->notifier;
  services_.program_folder = QCoreApplication::applicationDirPath().toStdString();
}

// Defined here, where Impl is a complete type, as unique_ptr needs that to delete it.
RealServices::~RealServices() = default;

}  // namespace tolvek

#include "platform/qt_sound.h"

#include <QFileInfo>
#include <QMetaObject>
#include <QObject>
#include <QSoundEffect>
#include <QThread>
#include <QUrl>

namespace tolvek {

struct QtSound::Worker {
  QThread* thread = nullptr;
  QObject* context = nullptr;  // lives on the thread; play requests run there
};

QtSound::QtSound() : worker_(std::make_unique<Worker>()) {}

QtSound::~QtSound() {
  // The thread may sit in a blocked audio call; it is left to the end of the
  // process rather than waited for.
  if (worker_->thread) {
    worker_->thread->quit();
    worker_.release();
  }
}

void QtSound::PlayAsync(const std::string& path) {
  const QString file = QFileInfo(QString::fromStdString(path)).absoluteFilePath();
  if (!QFileInfo::exists(file)) return;  // no file: silence
  if (!worker_->thread) {
    worker_->thread = new QThread;
    worker_->thread->setObjectName("sound");
    worker_->context = new QObject;
    worker_->context->moveToThread(worker_->thread);
    worker_->thread->start();
  }
  QMetaObject::invokeMethod(
      worker_->context,
      [file, context = worker_->context] {
        auto* effect = new QSoundEffect(context);
        QObject::connect(effect, &QSoundEffect::statusChanged, effect, [effect] {
          if (effect->status() == QSoundEffect::Ready) effect->play();
          else if (effect->status() == QSoundEffect::Error) effect->deleteLater();
        });
        QObject::connect(effect, &QSoundEffect::playingChanged, effect, [effect] {
          if (!effect->isPlaying()) effect->deleteLater();
        });
        effect->setSource(QUrl::fromLocalFile(file));
      },
      Qt::QueuedConnection);
}

}  // namespace tolvek

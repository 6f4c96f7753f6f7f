#include "platform/forms.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include "platform/look.h"
#include "platform/window_frame.h"

namespace tolvek {

namespace {

// A plain top-level widget reads as a "filler" to a screen reader, which then
// neither announces the window when it opens nor tells its title. A form
// reads as a frame or a dialog instead, named by its caption; window
// activation is then reported the way screen readers listen for it.
//
// Its children are the controls the window shows: a control that is hidden
// is no part of what a screen reader walks.
class FormAccessible : public QAccessibleWidget {
 public:
  explicit FormAccessible(Form* form) : QAccessibleWidget(form) {}

  QAccessible::Role role() const override {
    const auto* form = static_cast<const Form*>(widget());
    return form->kind() == Form::Kind::Dialog ? QAccessible::Dialog : QAccessible::Window;
  }

  int childCount() const override { return static_cast<int>(Shown().size()); }

  QAccessibleInterface* child(int index) const override {
    const QList<QWidget*> shown = Shown();
    if (index < 0 || index >= shown.size()) return nullptr;
    return QAccessible::queryAccessibleInterface(shown[index]);
  }

  int indexOfChild(const QAccessibleInterface* child) const override {
    if (!child) return -1;
    return static_cast<int>(Shown().indexOf(qobject_cast<QWidget*>(child->object())));
  }

 private:
  QList<QWidget*> Shown() const {
    QList<QWidget*> shown;
    for (QObject* object : widget()->children()) {
      auto* w = qobject_cast<QWidget*>(object);
      if (w && !w->isWindow() && !w->isHidden()) shown.append(w);
    }
    return shown;
  }
};

// What Form::Announce presents: a notification of the window, named by the
// text, with no place on the screen and no place among the window's
// children, so that walking the window never meets it.
class Announcement : public QAccessibleInterface {
 public:
  explicit Announcement(Form* form) : form_(form) {}

  bool isValid() const override { return !form_.isNull(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return form_ ? form_->windowHandle() : nullptr; }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override {
    return form_ ? QAccessible::queryAccessibleInterface(form_.data()) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text t) const override {
    return form_ && t == QAccessible::Name ? form_->LastAnnouncement() : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override { return {}; }
  QAccessible::Role role() const override { return QAccessible::Notification; }
  QAccessible::State state() const override { return {}; }

 private:
  QPointer<Form> form_;
};

QAccessibleInterface* FormAccessibleFactory(const QString& class_name, QObject* object) {
  if (class_name != QLatin1String(Form::staticMetaObject.className()) || !object ||
      !object->isWidgetType())
    return nullptr;
  return new FormAccessible(static_cast<Form*>(object));
}

}  // namespace

Form::Form(App& app, FormId id, const QString& caption, int width, int height, std::uint32_t back,
           std::uint32_t fore, const QFont& font)
    : QWidget(nullptr), app_(&app), id_(id) {
  static const bool factory_installed = [] {
    QAccessible::installFactory(&FormAccessibleFactory);
    return true;
  }();
  (void)factory_installed;
  setWindowTitle(caption);
  fixed_size_ = QSize(Px(width), Px(height));
  setFixedSize(fixed_size_);
  setFont(font);
  SetColors(this, back, fore);
}

void Form::CentreOnScreen(std::chrono::milliseconds frame_wait) {
  // The window manager's frame is known only once asked for: a window placed
  // by its client area stands half a title bar low.
  const FrameAnswer answer = ExpectedFrame(this, frame_wait);
  PlaceInCentre(answer.frame);
  if (answer.late) {
    // A loaded machine's window manager may answer after the wait.
    // Not when the window has been moved meanwhile: the client area's place
    // tells (pos() is the frame's once there is one).
    centred_at_ = geometry().topLeft();
    moved_since_centred_ = false;
    WhenFrameArrives(this, [this](const QMarginsF& frame) {
      const bool moved = moved_since_centred_;
      centred_at_.reset();
      if (!moved) PlaceInCentre(frame);
    });
  }
}

void Form::PlaceInCentre(const QMarginsF& frame) {
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->geometry();
  const QSizeF outer = QSizeF(size()).grownBy(frame);
  // The client area's place; the window manager puts its frame around it.
  const QPointF client(area.x() + (area.width() - outer.width()) / 2 + frame.left(),
                       area.y() + (area.height() - outer.height()) / 2 + frame.top());
  setGeometry(QRect(client.toPoint(), size()));
}

void Form::AllowMaximise() {
  setMinimumSize(fixed_size_);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  if (!keep_size_) {
    keep_size_ = new QTimer(this);
    keep_size_->setSingleShot(true);
    // Long enough for the window manager's word that the window is
    // maximised to follow its new size.
    keep_size_->setInterval(150);
    connect(keep_size_, &QTimer::timeout, this, [this] {
      if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) && size() != fixed_size_)
        resize(fixed_size_);
    });
  }
}

void Form::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  if (centred_at_ && geometry().topLeft() != *centred_at_) moved_since_centred_ = true;
}

void Form::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (keep_size_) keep_size_->start();
}

void Form::SetHourglass(bool on) {
  hourglass_ = on;
  if (on) setCursor(Qt::WaitCursor);
  else unsetCursor();
}

void Form::Announce(const QString& text) {
  announcement_ = text;
  if (!QAccessible::isActive()) return;
  if (announcer_ == 0) announcer_ = QAccessible::registerAccessibleInterface(new Announcement(this));
  QAccessibleEvent shown(QAccessible::accessibleInterface(announcer_), QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
}

Form::~Form() {
  if (announcer_ != 0) QAccessible::deleteAccessibleInterface(announcer_);
}

void Form::CloseRequested() { app_->forms.Unload(id_); }

void Form::closeEvent(QCloseEvent* event) {
  // The window's fate is the registry's: unloading hides and deletes it.
  event->ignore();
  CloseRequested();
}

Form* Forms::Get(FormId id) const {
  const auto it = loaded_.find(id);
  return it == loaded_.end() ? nullptr : it->second.data();
}

bool Forms::IsShown(FormId id) const {
  const Form* form = Get(id);
  return form && form->isVisible();
}

Form* Forms::Load(FormId id) {
  if (Form* form = Get(id)) return form;
  Form* form = factories_.at(id)(*app_);
  loaded_[id] = form;
  ++load_counts_[id];
  form->Load();
  return Get(id);
}

void Forms::Show(FormId id) {
  Form* form = Load(id);
  if (!form) return;
  form->show();
  form->raise();
  form->activateWindow();
}

void Forms::Hide(FormId id) {
  if (Form* form = Get(id)) form->hide();
}

void Forms::Discard(Form* form) {
  for (QTimer* timer : form->findChildren<QTimer*>()) timer->stop();
  form->hide();
  form->deleteLater();
}

void Forms::Unload(FormId id) {
  Form* form = Get(id);
  loaded_.erase(id);
  if (!form) return;
  Discard(form);
  if (loaded_.empty()) app_->services.end->Quit();
}

void Forms::EndNow() {
  app_->files.CloseAll();
  auto windows = std::move(loaded_);
  loaded_.clear();
  for (auto& [id, form] : windows)
    if (form) Discard(form);
  app_->services.end->EndNow();
}

void Forms::DestroyAll() {
  auto windows = std::move(loaded_);
  loaded_.clear();
  for (auto& [id, form] : windows) delete form.data();
}

int Forms::LoadCount(FormId id) const {
  const auto it = load_counts_.find(id);
  return it == load_counts_.end() ? 0 : it->second;
}

}  // namespace tolvek

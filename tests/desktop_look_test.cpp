// The windows as a user meets them on a real X screen with a window manager:
// the buttons' faces, edges and focus marks and the year scroll bar read
// from screenshots of the screen, the frames' places read from the X server,
// the main window maximised and restored, keys and clicks sent through the X
// server, and the editor's heading measured against the grid's columns.
//
// desktop_look_test.sh starts the X screen and the window manager and runs
// this program on them.
#include <QtTest>

#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScreen>
#include <csignal>
#include <map>
#include <xcb/xcb.h>

#include "app/windows.h"
#include "board/calendar_form.h"
#include "editor/editor_form.h"
#include "help/about_form.h"
#include "platform/look.h"
#include "platform/palette.h"
#include "platform/real_services.h"
#include "tests/support/records.h"
#include "tests/support/test_world.h"

#include <QtGui/qguiapplication_platform.h>

using namespace tolvek;

namespace {

// --- the X server ---

xcb_connection_t* X() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

xcb_window_t Root() {
  return xcb_setup_roots_iterator(xcb_get_setup(X())).data->root;
}

// A rectangle of the X server's, in device pixels.
QRect XGeometry(xcb_window_t window) {
  xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(X(), xcb_get_geometry(X(), window), nullptr);
  if (!g) return {};
  xcb_translate_coordinates_reply_t* t = xcb_translate_coordinates_reply(
      X(), xcb_translate_coordinates(X(), window, Root(), 0, 0), nullptr);
  const QRect r(t ? t->dst_x - g->border_width : g->x, t ? t->dst_y - g->border_width : g->y,
                g->width + 2 * g->border_width, g->height + 2 * g->border_width);
  free(t);
  free(g);
  return r;
}

// The window manager's frame around a window, as the X server has it: the
// window's ancestor just below the root.
QRect NativeFrame(QWidget* window) {
  xcb_window_t w = static_cast<xcb_window_t>(window->winId());
  for (;;) {
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(X(), xcb_query_tree(X(), w), nullptr);
    if (!tree) return {};
    const xcb_window_t parent = tree->parent, root = tree->root;
    free(tree);
    if (parent == root || parent == XCB_WINDOW_NONE) break;
    w = parent;
  }
  return XGeometry(w);
}

xcb_atom_t Atom(const char* name) {
  xcb_intern_atom_reply_t* r =
      xcb_intern_atom_reply(X(), xcb_intern_atom(X(), false, std::strlen(name), name), nullptr);
  const xcb_atom_t atom = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
  free(r);
  return atom;
}

// What the window manager lets the user do with a window.
bool Allows(QWidget* window, const char* action) {
  xcb_get_property_reply_t* r = xcb_get_property_reply(
      X(), xcb_get_property(X(), false, static_cast<xcb_window_t>(window->winId()),
                            Atom("_NET_WM_ALLOWED_ACTIONS"), XCB_ATOM_ATOM, 0, 64),
      nullptr);
  bool found = false;
  if (r && r->format == 32) {
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(r));
    const xcb_atom_t wanted = Atom(action);
    for (int i = 0; i < xcb_get_property_value_length(r) / 4; ++i) found |= atoms[i] == wanted;
  }
  free(r);
  return found;
}

// The 32-bit values of a window's property, or none.
std::vector<std::uint32_t> Values(QWidget* window, const char* name) {
  const xcb_atom_t atom = Atom(name);
  xcb_get_property_reply_t* r = xcb_get_property_reply(
      X(), xcb_get_property(X(), false, static_cast<xcb_window_t>(window->winId()), atom,
                            XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
      nullptr);
  std::vector<std::uint32_t> values;
  if (r && r->format == 32) {
    const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(r));
    values.assign(v, v + xcb_get_property_value_length(r) / 4);
  }
  free(r);
  return values;
}

// What is wrong with the buttons a window asks the window manager for, in
// the Motif hints that most window managers follow: minimise and maximise
// never, closing only when `close`. Empty when nothing is.
QString ButtonHintsFault(QWidget* window, bool close) {
  enum : std::uint32_t { kFunctions = 1, kDecorations = 2 };  // which fields count
  enum : std::uint32_t { kFuncAll = 1, kFuncMinimise = 8, kFuncMaximise = 16, kFuncClose = 32 };
  enum : std::uint32_t { kDecorAll = 1, kDecorMinimise = 32, kDecorMaximise = 64 };
  const std::vector<std::uint32_t> hints = Values(window, "_MOTIF_WM_HINTS");
  const QString name = window->windowTitle() + ": ";
  if (hints.size() < 3) return name + "no Motif hints";
  const std::uint32_t flags = hints[0], functions = hints[1], decorations = hints[2];
  if (!(flags & kFunctions) || (functions & kFuncAll))
    return name + "asks for every function";
  if (functions & (kFuncMinimise | kFuncMaximise)) return name + "asks for minimising or maximising";
  if (bool(functions & kFuncClose) != close) return name + (close ? "cannot be closed" : "can be closed");
  if ((flags & kDecorations) && (decorations & (kDecorAll | kDecorMinimise | kDecorMaximise)))
    return name + "asks for a minimise or maximise button";
  if (Allows(window, "_NET_WM_ACTION_MAXIMIZE_HORZ")) return name + "can be maximised";
  return {};
}

// Where a frame's centre stands from the screen's, twice over: whole numbers
// for frames and screens of odd sizes.
QPoint CentreOffset(const QRect& frame, const QRect& screen) {
  return (frame.topLeft() * 2 + QPoint(frame.width(), frame.height())) -
         (screen.topLeft() * 2 + QPoint(screen.width(), screen.height()));
}

bool Centred(const QRect& frame, const QRect& screen) {
  const QPoint off = CentreOffset(frame, screen);
  return screen.contains(frame) && qAbs(off.x()) <= 2 && qAbs(off.y()) <= 2;
}

// Holds the window manager still while it lives, as a loaded machine does.
class WindowManagerHeld {
 public:
  explicit WindowManagerHeld(pid_t wm) : wm_(wm) { ::kill(wm_, SIGSTOP); }
  ~WindowManagerHeld() { Release(); }
  void Release() {
    if (wm_ > 0) ::kill(wm_, SIGCONT);
    wm_ = 0;
  }

 private:
  pid_t wm_;
};

// Keys and clicks as the user's, through the X server (XTEST).
void XDo(const QStringList& args) {
  QCOMPARE(QProcess::execute("xdotool", args), 0);
  QTest::qWait(150);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// --- pixels ---

double Ratio(QWidget* w) { return w->devicePixelRatioF(); }

// A control's place on the screen, in device pixels.
QRect DeviceRect(QWidget* w) {
  const double k = Ratio(w);
  const QPoint at = w->mapToGlobal(QPoint(0, 0));
  return QRect(qRound(at.x() * k), qRound(at.y() * k), qRound(w->width() * k),
               qRound(w->height() * k));
}

// What the screen shows, read back from the X server.
QImage Screenshot() {
  QTest::qWait(200);  // the last paints reach the screen
  return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
      QImage::Format_RGB32);
}

// The colour most pixels of r show.
QColor Mode(const QImage& image, const QRect& r) {
  std::map<QRgb, int> counts;
  const QRect clipped = r & image.rect();
  for (int y = clipped.top(); y <= clipped.bottom(); ++y)
    for (int x = clipped.left(); x <= clipped.right(); ++x) ++counts[image.pixel(x, y) | 0xFF000000u];
  QRgb best = 0;
  int most = -1;
  for (auto [rgb, n] : counts)
    if (n > most) best = rgb, most = n;
  return QColor::fromRgb(best);
}

QString Name(const QColor& c) { return c.name(); }

// Waits until a window is shown, framed by the window manager and active.
bool Settled(QWidget* window) {
  if (!QTest::qWaitForWindowExposed(window)) return false;
  window->activateWindow();
  if (!QTest::qWaitForWindowActive(window)) return false;
  return QTest::qWaitFor([window] { return NativeFrame(window).height() > DeviceRect(window).height(); });
}

Button* ButtonOf(QWidget* window, const QString& caption) {
  for (Button* b : window->findChildren<Button*>())
    if (b->text() == caption && b->isVisible()) return b;
  return nullptr;
}

}  // namespace

class DesktopLookTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TestWorld> world_;
  App* app_ = nullptr;

  CalendarForm* Main() const { return app_->forms.As<CalendarForm>(FormId::Calendar); }
  EditorForm* Editor() const { return app_->forms.As<EditorForm>(FormId::Editor); }
  AboutForm* About() const { return app_->forms.As<AboutForm>(FormId::About); }

  void Show(FormId id) {
    app_->forms.Show(id);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(Settled(app_->forms.Get(id)));
  }

  // The three windows in the order the user reaches them: main, help
  // (from the main window), editor; `visit` sees each while it is shown.
  void VisitWindows(const std::function<void(Form*)>& visit) {
    Show(FormId::Calendar);
    visit(Main());
    Show(FormId::About);
    visit(About());
    app_->forms.Unload(FormId::About);
    Show(FormId::Editor);
    visit(Editor());
  }

 private slots:
  void initTestCase() {
    if (!X()) QSKIP("needs an X server (run by desktop_look_test.sh)");
  }
  void init() {
    world_ = std::make_unique<TestWorld>(kTestNow);
    app_ = world_->app.get();
    RegisterWindows(*app_);
    WriteFileBytes(world_->PathOf("Tolvek.Dat"),
                   EncodeRecords({MakeRecord(3, 10, 0, "Water the plants", "A "),
                                  MakeRecord(3, 14, 7, "Dentist", "A ")}));
  }
  void cleanup() {
    world_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Each window's frame stands in the middle of the screen, also after the
  // editor and the help window came and went.
  void windowsAreCentredByTheirFrames() {
    const QRect screen = XGeometry(Root());
    int seen = 0;
    auto check = [&](Form* window) {
      const QRect frame = NativeFrame(window);
      const QString where = QString("%1: frame %2,%3 %4x%5 on %6x%7")
                                .arg(window->windowTitle()).arg(frame.x()).arg(frame.y())
                                .arg(frame.width()).arg(frame.height()).arg(screen.width())
                                .arg(screen.height());
      QVERIFY2(Centred(frame, screen), qPrintable(where));
      ++seen;
    };
    VisitWindows(check);
    Show(FormId::Calendar);  // loaded afresh from the editor
    check(Main());
    QCOMPARE(seen, 4);
  }

  // On a loaded machine the window manager may tell a window's frame only
  // after the wait for it: the window is centred again when it does, unless
  // the user has moved it meanwhile. The window manager is held still while
  // the window is placed and shown.
  void lateFrameCentresTheWindowOnceMore() {
    const pid_t wm = qEnvironmentVariableIntValue("TOLVEK_TEST_WM_PID");
    if (wm <= 0) QSKIP("needs the window manager's process id (run by desktop_look_test.sh)");
    const QRect screen = XGeometry(Root());
    const QPoint moved_by(40, 30);
    for (const bool user_moves : {false, true}) {
      Form form(*app_, FormId::About, "Late frame", 8535, 5595, kPaleYellow, kWindowText, QFont());
      WindowManagerHeld held(wm);
      form.CentreOnScreen(std::chrono::milliseconds(20));
      const QPoint placed = form.geometry().topLeft();  // by the client area alone
      form.show();
      if (user_moves) form.setGeometry(QRect(placed + moved_by, form.size()));
      held.Release();
      QVERIFY(Settled(&form));
      if (!user_moves) {
        QTRY_VERIFY2(Centred(NativeFrame(&form), screen),
                     qPrintable(QString("frame at %1,%2").arg(NativeFrame(&form).x()).arg(NativeFrame(&form).y())));
        // Qt hears of the move once the window manager has made it.
        QTRY_VERIFY(form.geometry().topLeft() != placed);
      } else {
        QTest::qWait(300);  // the frame's word has come and gone
        QCOMPARE(form.geometry().topLeft(), placed + moved_by);
      }
    }
  }

  // The help window has no control box, and a message box needs nothing to
  // minimise or maximise: both ask the window manager for no such buttons,
  // and neither can be maximised. (Openbox draws the minimise button on
  // every window that is not a menu or a toolbar all the same: it takes no
  // button away on a window's word.)
  void dialogsAskForNoMinimiseOrMaximiseButton() {
    Show(FormId::Calendar);
    Show(FormId::About);
    QString fault = ButtonHintsFault(About(), false);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));

    RealServices real;
    bool seen = false;
    QTimer::singleShot(0, [&] {
      // Within the message box's own event loop: it is shown already.
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      seen = Settled(box);
      fault = ButtonHintsFault(box, true);
      box->accept();
    });
    real.services().messages->Show(Main(), "A message", kAppTitle, MessageButtons::Ok,
                                   MessageIcon::Information);
    QVERIFY(seen);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
  }

  // Only the main window offers the maximise button. Maximised it fills the
  // screen, its controls where they were and its back colour in the rest;
  // restored, and after any other resize, it has its own size again.
  void mainWindowMaximisesAndComesBack() {
    VisitWindows([](Form* window) {
      QCOMPARE(Allows(window, "_NET_WM_ACTION_MAXIMIZE_HORZ"),
               window->id() == FormId::Calendar);
    });
    Show(FormId::Calendar);
    CalendarForm* main = Main();
    const QSize own = main->size();
    std::map<QWidget*, QRect> places;
    for (QWidget* child : main->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      places[child] = child->geometry();

    main->showMaximized();
    QTRY_VERIFY(main->windowState() & Qt::WindowMaximized);
    const QRect screen = XGeometry(Root());
    QTRY_COMPARE(NativeFrame(main), screen);
    QTRY_VERIFY(main->width() > own.width() && main->height() > own.height());
    for (auto [child, place] : places) QCOMPARE(child->geometry(), place);
    const QImage shot = Screenshot();
    const QRect client = DeviceRect(main);
    const double k = Ratio(main);
    const QRect rest(client.left() + qRound(own.width() * k) + 2,
                     client.top() + qRound(own.height() * k) + 2,
                     client.width() - qRound(own.width() * k) - 4,
                     client.height() - qRound(own.height() * k) - 4);
    QVERIFY(!rest.isEmpty());
    QCOMPARE(Name(Mode(shot, rest)), Name(ColorOf(kPaleYellow)));

    main->showNormal();
    QTRY_VERIFY(!(main->windowState() & Qt::WindowMaximized));
    QTRY_COMPARE(main->size(), own);
    // A resize that is not a maximise does not last.
    main->resize(own + QSize(60, 40));
    QTRY_COMPARE(main->size(), own + QSize(60, 40));
    QTRY_COMPARE(main->size(), own);
  }

  // Every command button shows its back colour exactly, as a flat face, with
  // a raised edge: light above, dark below that stands out from the face.
  void buttonFacesShowTheirColoursWithARaisedEdge() {
    const std::map<QString, std::map<QString, std::uint32_t>> faces = {
        {" Tolvek V3.6",
         {{"Help", kWindowBackground}, {"Edit", kWindowBackground}, {"EXIT", kDarkRed},
          {"Today", kButtonFace}, {"Dec", kWindowBackground}}},
        {"About Tolvek", {{"OK", kWindowBackground}}},
        {"Tolvek Change Form",
         {{"Return", kRed}, {"Add", kWindowBackground}, {"Previous", kWindowBackground}}},
    };
    int checked = 0;
    VisitWindows([&](Form* window) {
      if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
      const QImage shot = Screenshot();
      for (auto [caption, back] : faces.at(window->windowTitle())) {
        Button* button = ButtonOf(window, caption);
        QVERIFY2(button, qPrintable(caption));
        const QRect r = DeviceRect(button);
        const int edge = qCeil(3 * Ratio(button));
        const QColor face = Mode(shot, r.adjusted(edge + 1, edge + 1, -edge - 1, -edge - 1));
        QVERIFY2(face == ColorOf(back),
                 qPrintable(caption + ": face " + Name(face) + ", not " + Name(ColorOf(back))));
        // The lines of the edge, along the middle of the top and the bottom.
        double top_light = 0, bottom_dark = 1;
        QColor darkest;
        for (int i = 0; i < edge; ++i) {
          const auto line = [&](int y) { return Mode(shot, QRect(r.left() + edge, y, r.width() - 2 * edge, 1)); };
          top_light = std::max(top_light, Luminance(line(r.top() + i)));
          const QColor below = line(r.bottom() - i);
          if (Luminance(below) < bottom_dark) bottom_dark = Luminance(below), darkest = below;
        }
        QVERIFY2(top_light > bottom_dark, qPrintable(caption + ": no raised edge"));
        QVERIFY2(ContrastRatio(darkest, face) >= 3, qPrintable(caption + ": edge too faint"));
        ++checked;
      }
    });
    QCOMPARE(checked, 9);
  }

  // The focus mark shows on every button, at least 3:1 against its face, on
  // all four sides: also on the month buttons, which overlap each other.
  void focusMarkShowsOnEveryButton() {
    VisitWindows([](Form* window) {
      for (Button* button : window->findChildren<Button*>()) {
        if (!button->isVisible()) continue;
        if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
        // In front already, as the focus brings it: only the focus differs.
        button->raise();
        const QRect r = DeviceRect(button);
        const QImage before = Screenshot().copy(r);
        button->setFocus(Qt::TabFocusReason);
        const QImage after = Screenshot().copy(r);
        const QColor face = button->palette().color(QPalette::Button);
        // Inside the edge, which the black frame of the focused button moves
        // in by a line.
        const int edge = qCeil(3 * Ratio(button));
        int sides[4] = {0, 0, 0, 0};  // left, top, right, bottom
        for (int y = edge; y < r.height() - edge; ++y)
          for (int x = edge; x < r.width() - edge; ++x) {
            if (before.pixel(x, y) == after.pixel(x, y)) continue;
            const QColor mark = QColor::fromRgb(after.pixel(x, y));
            QVERIFY2(ContrastRatio(mark, face) >= 3,
                     qPrintable(button->text() + ": mark " + Name(mark) + " on " + Name(face)));
            if (x < r.width() / 4) ++sides[0];
            if (y < r.height() / 4) ++sides[1];
            if (x >= r.width() * 3 / 4) ++sides[2];
            if (y >= r.height() * 3 / 4) ++sides[3];
          }
        for (int side = 0; side < 4; ++side)
          QVERIFY2(sides[side] >= 4, qPrintable(button->text() + ": no mark on a side"));
      }
    });
  }

  // The year scroll bar's thumb stands out from its track, and pressing it
  // moves nothing; pressing the track beside it moves ten years.
  void yearScrollThumbStandsOutAndStaysPut() {
    Show(FormId::Calendar);
    ScrollBar* bar = Main()->Month().year_bar;
    const QRect at = DeviceRect(bar);
    const double k = Ratio(bar);
    auto device = [&](const QRect& r) {
      return QRect(at.left() + qRound(r.left() * k), at.top() + qRound(r.top() * k),
                   qRound(r.width() * k), qRound(r.height() * k));
    };
    const QRect thumb = device(bar->PartRect(QStyle::SC_ScrollBarSlider));
    const QRect groove = device(bar->PartRect(QStyle::SC_ScrollBarGroove));
    QVERIFY(thumb.height() >= 8);
    const bool room_above = thumb.top() - groove.top() > groove.bottom() - thumb.bottom();
    const QRect track = room_above ? QRect(groove.left(), groove.top(), groove.width(), thumb.top() - groove.top())
                                   : QRect(groove.left(), thumb.bottom() + 1, groove.width(), groove.bottom() - thumb.bottom());
    QVERIFY(track.height() >= 4);

    const QImage shot = Screenshot();
    const QColor thumb_face = Mode(shot, thumb.adjusted(3, 3, -3, -3));
    const QColor track_face = Mode(shot, track.adjusted(1, 1, -1, -1));
    QVERIFY2(ContrastRatio(thumb_face, track_face) >= 3,
             qPrintable("thumb " + Name(thumb_face) + " on track " + Name(track_face)));

    const int year = bar->value();
    auto press = [](const QPoint& p) {
      XDo({"mousemove", QString::number(p.x()), QString::number(p.y()), "click", "1"});
    };
    press(thumb.center());
    QCOMPARE(bar->value(), year);
    press(track.center());
    QCOMPARE(bar->value(), year + (room_above ? -10 : 10));
    QCOMPARE(Main()->Month().ShownYear(), bar->value());
  }

  // Enter and Space press the focused button in every window; in the help
  // window Enter answers "OK" wherever the focus is.
  void keysPressTheFocusedButton() {
    struct Step {
      FormId window;
      const char* control;  // a button's caption, or "text" for the help text
      const char* key;
      std::function<bool()> done;
    };
    const Step steps[] = {
        {FormId::Calendar, "Jan", "space", [this] { return Main()->Month().ShownMonth() == 1; }},
        {FormId::Calendar, "Help", "Return", [this] { return About() && About()->isVisible(); }},
        {FormId::About, "OK", "space", [this] { return !About() && Main()->isVisible(); }},
        {FormId::Calendar, "Edit", "KP_Enter", [this] { return Editor() && !Main(); }},
        {FormId::Editor, "Previous", "Return", [this] { return Editor()->record_no_ == 2; }},
        {FormId::Editor, "Previous", "space", [this] { return Editor()->record_no_ == 1; }},
        {FormId::Editor, "Help", "Return", [this] { return About() && About()->isVisible(); }},
        {FormId::About, "text", "Return", [this] { return !About() && Main() && !Editor(); }},
        {FormId::Calendar, "EXIT", "Return", [this] { return world_->end.ended == 1; }},
    };
    Show(FormId::Calendar);
    for (const Step& step : steps) {
      Form* window = app_->forms.Get(step.window);
      QVERIFY2(window, step.control);
      QVERIFY2(Settled(window), step.control);
      QWidget* control = QString(step.control) == "text" ? static_cast<QWidget*>(About()->help_text)
                                                        : ButtonOf(window, step.control);
      QVERIFY2(control, step.control);
      control->setFocus(Qt::TabFocusReason);
      QTRY_VERIFY(control->hasFocus());
      XDo({"key", "--clearmodifiers", step.key});
      QTRY_VERIFY2(step.done(), qPrintable(QString(step.control) + " " + step.key));
    }
  }

  // The heading's words start over the grid's columns and over the boxes
  // below, by the metrics of the font it is drawn in.
  void editorHeadingWordsStandOverTheirColumns() {
    Show(FormId::Calendar);
    Show(FormId::Editor);
    EditorForm* e = Editor();
    const QString text = e->heading_label_->text();
    QCOMPARE(text, QString(kEditorHeading));
    const QFontMetricsF metrics(e->heading_label_->font());
    const double origin = e->heading_label_->x() + e->heading_label_->contentsRect().left() + e->heading_label_->margin();
    Grid* grid = e->record_grid_;
    const char* words[] = {"Mo", "Day", "Warn", "Event", "Repeat", "Ann"};
    int from = 0;
    for (int c = 0; c < 6; ++c) {
      const int index = text.indexOf(words[c], from);
      from = index + 1;
      const double left = origin + metrics.horizontalAdvance(text.left(index));
      const int column = grid->viewport()->mapTo(e, QPoint(grid->columnViewportPosition(c), 0)).x();
      const int column_end = column + grid->columnWidth(c);
      TextBox* box = e->field_boxes_[c + 1];
      const QString where = QString("%1 at %2: column %3..%4, box %5..%6")
                                .arg(words[c]).arg(left).arg(column).arg(column_end)
                                .arg(box->x()).arg(box->x() + box->width());
      QVERIFY2(left >= column - 3 && left < column_end, qPrintable(where));
      QVERIFY2(left >= box->x() - 3 && left < box->x() + box->width(), qPrintable(where));
    }
  }
};

QTEST_MAIN(DesktopLookTest)
#include "desktop_look_test.moc"

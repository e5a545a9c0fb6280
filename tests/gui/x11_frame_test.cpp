// What an X11 window manager reads from the windows, on a real (virtual) display: the frame hints
// of the main window and of a box (no resizing, no maximising; for the main window no minimising
// either) and the main window's icon name, which a taskbar button shows.
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>
#include <array>
#include <cstdlib>
#include <memory>
#include <optional>

#include "WindowTestMain.h"
#include "app/Boxes.h"
#include "app/FixedFrame.h"
#include "app/Unit1.h"

namespace {

using Reply = std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)>;

// Returns the XCB connection that the Qt application itself uses; it exists only on the xcb
// platform, which initTestCase checks.
xcb_connection_t* Connection() { return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection(); }

xcb_atom_t Atom(const char* name) {
  xcb_connection_t* c = Connection();
  // Interns the atom with only_if_exists set to 0, so a missing atom is created rather than
  // returned as none; the call waits for the server's reply.
  const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(strlen(name)), name), nullptr), &std::free);
  // A failed request gives a null reply, which maps to XCB_ATOM_NONE.
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// Reads up to 1024 32-bit units from the start of the window's property, asking for type `type`;
// the caller owns the reply, freed with std::free, and it is null on error.
Reply Property(QWidget* window, const char* name, xcb_atom_t type) {
  xcb_connection_t* c = Connection();
  return Reply(
      xcb_get_property_reply(
          c, xcb_get_property(c, 0, static_cast<xcb_window_t>(window->winId()), Atom(name), type, 0, 1024), nullptr),
      &std::free);
}

std::optional<MotifHints> MotifHintsOf(QWidget* window) {
  const Reply reply = Property(window, "_MOTIF_WM_HINTS", Atom("_MOTIF_WM_HINTS"));
  // The value length is in bytes, so 12 bytes means three 32-bit words: flags, functions and
  // decorations, in that order.
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 12) return std::nullopt;
  const auto* value = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
  MotifHints hints;
  hints.flags = value[0];
  hints.functions = value[1];
  hints.decorations = value[2];
  return hints;
}

}  // namespace

class X11FrameTest : public QObject {
  Q_OBJECT

 public:
  explicit X11FrameTest(RecordingBoxes& boxes) : boxes_(boxes) {}

 private slots:
  void initTestCase();
  void mainWindow();
  void box();

 private:
  RecordingBoxes& boxes_;
};

void X11FrameTest::initTestCase() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) QSKIP("needs an X11 display (scripts/xvfb-test.sh)");
}

void X11FrameTest::mainWindow() {
  TForm1 form(boxes_);
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));

  const std::optional<MotifHints> hints = MotifHintsOf(&form);
  QVERIFY(hints.has_value());
  // Both low flag bits must be set, so the window manager reads the functions and decorations
  // fields that follow.
  QCOMPARE(hints->flags & 3U, 3U);
  QCOMPARE(hints->functions, MotifHints::kMove | MotifHints::kClose);
  QCOMPARE(hints->decorations, MotifHints::kBorder | MotifHints::kTitle | MotifHints::kMenu);

  const Reply iconName = Property(&form, "_NET_WM_ICON_NAME", Atom("UTF8_STRING"));
  QVERIFY(iconName);
  const QString name = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(iconName.get())),
                                         xcb_get_property_value_length(iconName.get()));
  QCOMPARE(name, QString::fromUtf8("Тривекта"));
}

void X11FrameTest::box() {
  TDialogBoxes boxes(QString::fromUtf8("Тривекта"));
  std::optional<MotifHints> hints;
  bool opened = false;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    opened = true;
    hints = MotifHintsOf(box);
    box->done(0);
  });
  boxes.ShowMessage(QString::fromUtf8("Не все поля заполнены!!!"));

  QVERIFY(opened);
  QVERIFY(hints.has_value());
  // Resizing and maximising must be absent both as functions and as decorations, while closing
  // must remain.
  QCOMPARE(hints->functions & (MotifHints::kResize | MotifHints::kMaximize), 0U);
  QCOMPARE(hints->decorations & (MotifHints::kResizeHandle | MotifHints::kMaximizeButton), 0U);
  QVERIFY(hints->functions & MotifHints::kClose);
}

int main(int argc, char* argv[]) { return RunWindowTest<X11FrameTest>(argc, argv); }

#include "x11_frame_test.moc"

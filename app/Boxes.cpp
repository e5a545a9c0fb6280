#include "app/Boxes.h"

#include <cxxabi.h>

#include <QApplication>
#include <QScreen>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "app/FixedFrame.h"
#include "base/exception.h"
#include "numtext/errors.h"
#include "numtext/faults.h"

namespace {

// QMessageBox sizes itself to its text only when it is shown, after QDialog has placed it, so
// it would sit off centre; it is centred here once its size is known. Until the box is mapped its
// own frame is unknown (its position is then its client area's), so the frame of the window that
// has the focus stands in for it, as QDialog does.
class CentredBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    QRect outer(QPoint(), size());
    QPoint clientOffset;
    const QWidget* active = QApplication::activeWindow();
    if (active != nullptr && active != this && frameGeometry() == geometry()) {
      outer.adjust(0, 0, active->frameGeometry().width() - active->width(),
                   active->frameGeometry().height() - active->height());
      clientOffset = active->geometry().topLeft() - active->frameGeometry().topLeft();
    }
    outer.moveCenter(screen()->availableGeometry().center());
    move(outer.topLeft() + clientOffset);
    AnnounceFixedFrame(this);
  }
};

// What the box shows of a text. A message can quote a pasted field of any length, and laying out
// a megabyte of text would hold the program for many seconds, while no screen shows more than a
// few thousand characters of it: a longer text keeps its beginning and its end, with "…" between.
QString ShownText(const QString& text) {
  constexpr qsizetype kMaxShownText = TDialogBoxes::kMaxShownText;
  if (text.size() <= kMaxShownText) return text;
  const qsizetype head = kMaxShownText / 2;
  return text.first(head) + QChar(0x2026) + text.last(kMaxShownText - head - 1);
}

// A text that can wrap anywhere: a run of more than kLongRun characters without a blank (a pasted
// field, say) gets a zero-width space after each character. The box wraps its text at most at
// half the screen's width, but only at break opportunities; without them it would grow as wide
// as the screen and still cut the run off, "…" and end included.
QString Breakable(const QString& text) {
  constexpr qsizetype kLongRun = 30;
  QString out;
  out.reserve(text.size() * 2);
  qsizetype runStart = 0;
  for (qsizetype i = 0; i <= text.size(); ++i) {
    if (i < text.size() && !text[i].isSpace()) continue;
    const QStringView run = QStringView(text).sliced(runStart, i - runStart);
    if (run.size() > kLongRun) {
      for (const QChar c : run) {
        out += c;
        if (!c.isHighSurrogate()) out += QChar(0x200B);
      }
    } else {
      out += run;
    }
    if (i < text.size()) out += text[i];
    runStart = i + 1;
  }
  return out;
}

void ShowBox(QMessageBox::Icon icon, const QString& title, const QString& text) {
  // No parent: the box belongs to the application, is centred on the screen and, run with
  // exec(), blocks input to every window until it is closed.
  CentredBox box(icon, title, Breakable(ShownText(text)), QMessageBox::NoButton);
  // A plain text button: the standard OK button carries an icon in some desktop styles.
  QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
  box.setDefaultButton(ok);
  box.setEscapeButton(ok);
  // A message may quote a field's text, which can hold anything pasted: show it as it is.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

// The error's class name: our own classes name themselves, others by their C++ type.
QString KindOf(const std::exception& error) {
  if (const auto* own = dynamic_cast<const base::Exception*>(&error)) return QString::fromLatin1(own->ClassName());
  int status = 0;
  const std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(typeid(error).name(), nullptr, nullptr, &status), &std::free);
  return QString::fromLatin1(status == 0 && name ? name.get() : typeid(error).name());
}

QString BoxText(const std::exception& error) { return QString::fromStdString(numtext::ErrorBoxText(error.what())); }

}  // namespace

void TBoxes::ShowException(const std::exception& error) {
  ShowError(BoxText(error));
  numtext::ResetFloatingPoint();
}

void TDialogBoxes::ShowMessage(const QString& text) { ShowBox(QMessageBox::NoIcon, title_, text); }

void TDialogBoxes::ShowError(const QString& text) { ShowBox(QMessageBox::Critical, title_, text); }

void ShowStartupError(const std::exception& error) {
  const QString module = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
  ShowBox(QMessageBox::Critical, QStringLiteral("Application Error"),
          QStringLiteral("Exception %1 in module %2.\n%3").arg(KindOf(error), module, BoxText(error)));
}

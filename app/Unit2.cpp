#include "app/Unit2.h"

#include <QFont>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>

#include "app/build_settings.h"

namespace {

// "MS Sans Serif", regular, 11 px; Liberation Sans where the desktop lacks it.
QFont WindowFont() {
  QFont font;
  font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
  font.setPixelSize(11);
  font.setWeight(QFont::Normal);
  font.setItalic(false);
  return font;
}

// Static texts keep their designed place and height and size their width to the text, so a
// substitute face or a long credit line never cuts a text off. Text is drawn from the top left,
// shown as written (never read as markup), on the window's own background.
QLabel* StaticText(QWidget* parent, const char* name, int left, int top, const QString& text) {
  constexpr int kHeight = 17;  // designed height of every static text: 13 px text + 4
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setText(text);
  label->setGeometry(left, top, label->sizeHint().width(), kHeight);
  return label;
}

}  // namespace

TForm2::TForm2(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QStringLiteral("О программе"));  // not displayed: there is no title bar
  setFont(WindowFont());
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);  // a window is otherwise painted with the Window colour
  setWindowModality(Qt::ApplicationModal);
  // A fixed place on the screen, wherever the main window stands; moving it here also keeps
  // QDialog from centring it over its parent when shown.
  move(412, 241);
  setFixedSize(264, 237);

  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setTextFormat(Qt::PlainText);
  Label1->move(56, 8);
  StaticText2 = StaticText(this, "StaticText2", 24, 32, QStringLiteral("Программа решает систему из трех"));
  StaticText8 = StaticText(this, "StaticText8", 24, 48, QStringLiteral("уравнений  с не нулевыми"));
  StaticText9 = StaticText(this, "StaticText9", 168, 48, QStringLiteral("коэффициентами"));
  StaticText7 = StaticText(this, "StaticText7", 24, 64, QStringLiteral("используя схему Гаусса."));
  StaticText3 = StaticText(this, "StaticText3", 24, 96, QStringLiteral("Вычисления производятся с "));
  StaticText6 = StaticText(this, "StaticText6", 24, 112, QStringLiteral("точностью до 0.0001"));
  StaticText5 = StaticText(this, "StaticText5", 24, 128, QStringLiteral("Выводится подробная расчетная таблица"));
  StaticText4 = StaticText(this, "StaticText4", 24, 144, QStringLiteral("и ответ с учетом невязок."));

  Button1 = new QPushButton(QStringLiteral("OK"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setGeometry(96, 176, 75, 25);
  connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);

  StaticText1 = StaticText(this, "StaticText1", 64, 208, QString::fromUtf8(trivekta::kCreditLine));

  // The only control that takes the focus; it has it whenever the window is shown.
  Button1->setFocus();

  FormCreate();
}

void TForm2::Button1Click() { close(); }

void TForm2::FormCreate() {
  Label1->setText(QStringLiteral("\"Тривекта\" "));
  Label1->adjustSize();
}

// Escape would close a Qt dialog; this window closes only with its OK button.
void TForm2::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Cancel)) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

#include "app/Unit1.h"

#include <QEvent>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QToolTip>

#include "app/Application.h"
#include "app/Boxes.h"
#include "app/Edit.h"
#include "app/FieldFilter.h"
#include "app/FixedFrame.h"
#include "app/Image.h"
#include "app/Jpeg.h"
#include "app/StringGrid.h"
#include "app/Unit2.h"
#include "app/build_settings.h"
#include "base/exception.h"
#include "widgets/LinkLabel.h"

namespace {

// Fonts, by pixel height at 96 dpi. The faces the design names come first; the fallbacks have
// the same heights and styles and are installed with the program's dependencies.
QFont WindowFont(int pixels = 11, bool bold = false) {
  QFont font(QStringList{QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

// The table's and the fields' face. The design's face first; its stand-in is the narrow cut of
// Liberation Sans (Debian: fonts-liberation), whose digits are narrow enough that the widest text
// a solve writes, "-1,23457E0308", fits a 64-px cell after its 2-px indent at 11 px (62 px free).
// Inked widths of that text at 11 px: Liberation Sans Narrow 61, Nimbus Sans Narrow 61, PT Sans
// Narrow 59, Roboto Condensed 64, Liberation Sans 75, DejaVu Sans Condensed 75, DejaVu Sans 84.
QFont TableFont() {
  QFont font(QStringList{QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans Narrow")});
  font.setPixelSize(11);
  return font;
}

// The answer's comic face must draw Cyrillic ("ОТВЕТ:"), or the heading would mix two families;
// Fantasque Sans Mono is a comic-style face that has it (Debian: fonts-fantasque-sans).
QFont AnswerFont(bool underline) {
  QFont font(QStringList{QStringLiteral("Comic Sans MS"), QStringLiteral("Fantasque Sans Mono")});
  font.setPixelSize(19);
  font.setBold(true);
  font.setUnderline(underline);
  return font;
}

// A label that sizes itself to its text, as labels of the design do.
QLabel* NewLabel(QWidget* parent, const char* name, int left, int top, const QString& text, const QFont& font) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  label->setFont(font);
  label->move(left, top);
  label->adjustSize();
  return label;
}

void SetLabelText(QLabel* label, const std::string& text) {
  label->setText(QString::fromStdString(text));
  label->adjustSize();
}

QPushButton* NewButton(QWidget* parent, const char* name, const QRect& geometry, const QString& text) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QLatin1String(name));
  button->setGeometry(geometry);
  // Enter on a focused button clicks it, as Space does, also outside a dialog.
  button->setAutoDefault(true);
  return button;
}

TImage* NewImage(QWidget* parent, const char* name, const QRect& geometry, const QPixmap& picture) {
  auto* image = new TImage(parent);
  image->setObjectName(QLatin1String(name));
  image->setGeometry(geometry);
  image->SetPicture(picture);
  return image;
}

QByteArray ReadResource(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw base::Exception("Cannot read the resource " + path.toStdString());
  return file.readAll();
}

// The fields' places (left, top, width; all 21 px high), row by row: equation i fills ai1, ai2,
// ai3 and bi from left to right.
struct FieldPlace {
  int left;
  int top;
  int width;
};
constexpr std::array<FieldPlace, entry::kFieldCount> kFieldPlaces = {{
    {128, 128, 49},
    {216, 128, 41},
    {296, 128, 49},
    {384, 128, 49},
    {128, 184, 49},
    {216, 184, 41},
    {296, 184, 49},
    {384, 184, 49},
    {128, 248, 49},
    {216, 248, 41},
    {296, 248, 49},
    {384, 248, 49},
}};
constexpr int kFieldHeight = 21;

// The element that field k (1 to 12) fills, as a screen reader names the field: "a11" … "a13",
// "b1", "a21" … "b3". Equation i has the fields 4·(i − 1) + 1 to 4·i; the fourth is bi.
QString ElementName(int k) {
  const int equation = (k - 1) / 4 + 1;
  const int place = (k - 1) % 4 + 1;
  return place == 4 ? QStringLiteral("b%1").arg(equation) : QStringLiteral("a%1%2").arg(equation).arg(place);
}

}  // namespace

TForm1::TForm1(TBoxes& boxes, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      boxes_(boxes) {
  setObjectName(QStringLiteral("Form1"));
  setFont(WindowFont());  // before the controls, which inherit it
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  setAutoFillBackground(true);
  setWindowIcon(QIcon(QStringLiteral(":/trivekta/icon.png")));
  // The name a taskbar button shows: the application title.
  if (const auto* application = qobject_cast<const TApplication*>(QCoreApplication::instance()))
    setWindowIconText(application->Title());
  // Client area 549 × 484, fixed; the frame's top-left corner at 261, 129 as designed.
  setFixedSize(549, 484);
  move(261, 129);

  CreateControls();
  SetTabOrder();
  ReadSeparator();

  // The first control in tab order that can take the focus, with its text selected, so that
  // typing replaces it.
  Edit[0]->setFocus();
  Edit[0]->selectAll();

  FormCreate();
}

TForm1::~TForm1() = default;

// Creation order is stacking order: labels and pictures first, beneath the fields, the buttons
// and the table, and the table above the fields and Button1.
void TForm1::CreateControls() {
  const QFont bold15 = WindowFont(15, true);
  const QString x1 = QStringLiteral("X1 +");
  const QString x2 = QStringLiteral("X2 +");
  const QString x3 = QStringLiteral("X3 =");

  // Fixed size, not sized to its text.
  Label1 = NewLabel(this, "Label1", 120, 56, QStringLiteral("Используя схему Гаусса решить  систему уравнений"),
                    WindowFont(11, true));
  Label1->setFixedSize(329, 13);
  Label2 = NewLabel(this, "Label2", 176, 128, x1, bold15);
  Label3 = NewLabel(this, "Label3", 256, 128, x2, bold15);
  Label4 = NewLabel(this, "Label4", 344, 128, x3, bold15);
  Image1 = NewImage(this, "Image1", {56, 110, 65, 177},
                    QPixmap::fromImage(DecodeJpeg(ReadResource(QStringLiteral(":/trivekta/brace.jpg")))));
  Image2 = NewImage(this, "Image2", {496, 424, 41, 41}, QPixmap(QStringLiteral(":/trivekta/logo.png")));
  Image2->setToolTip(QStringLiteral("О программе"));
  Image2->setAccessibleName(QStringLiteral("О программе"));  // a screen reader's name for the logo
  Label5 = NewLabel(this, "Label5", 176, 248, x1, bold15);
  Label6 = NewLabel(this, "Label6", 176, 184, x1, bold15);
  Label7 = NewLabel(this, "Label7", 256, 248, x2, bold15);
  Label8 = NewLabel(this, "Label8", 256, 184, x2, bold15);
  Label9 = NewLabel(this, "Label9", 344, 248, x3, bold15);
  Label10 = NewLabel(this, "Label10", 344, 184, x3, bold15);
  Label11 = NewLabel(this, "Label11", 208, 72, QStringLiteral(" с точностью до 0,0001"), WindowFont(11, true));
  Label12 = NewLabel(this, "Label12", 16, 392, QStringLiteral("ОТВЕТ:"), AnswerFont(true));
  Label13 = NewLabel(this, "Label13", 104, 440, QString(), AnswerFont(false));
  Label14 = NewLabel(this, "Label14", 104, 416, QString(), AnswerFont(false));
  Label15 = NewLabel(this, "Label15", 104, 392, QString(), AnswerFont(false));
  Label16 = NewLabel(this, "Label16", 496, 464, QString::fromUtf8(trivekta::kMakerMark), WindowFont());
  Label17 = NewLabel(this, "Label17", 16, 8, QStringLiteral("Расчетная таблица:"), WindowFont());
  for (QLabel* hidden : {Label12, Label13, Label14, Label15, Label17}) hidden->hide();

  LinkLabel1 = new TLinkLabel(this);
  LinkLabel1->setObjectName(QStringLiteral("LinkLabel1"));
  QFont linkFont = WindowFont();
  linkFont.setUnderline(true);
  LinkLabel1->setFont(linkFont);
  QPalette blue = LinkLabel1->palette();
  blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
  LinkLabel1->setPalette(blue);
  LinkLabel1->move(416, 8);
  LinkLabel1->setText(QString::fromUtf8(trivekta::kMakerUrl));
  LinkLabel1->SetLinkType(tLinkType::lthttp);
  LinkLabel1->SetHyperLink(QString::fromUtf8(trivekta::kMakerUrl));
  LinkLabel1->adjustSize();

  CreateFields();

  Button1 = NewButton(this, "Button1", {200, 320, 113, 25}, QStringLiteral("Решить систему"));
  StringGrid1 = new TStringGrid(this);
  StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
  StringGrid1->setAccessibleName(QStringLiteral("Расчетная таблица"));
  StringGrid1->setFont(TableFont());
  StringGrid1->move(16, 24);
  StringGrid1->hide();
  Button2 = NewButton(this, "Button2", {16, 360, 153, 25}, QStringLiteral("<-       ввести новые данные"));
  Button2->hide();

  connect(Button1, &QPushButton::clicked, this, &TForm1::Guarded<&TForm1::Button1Click>);
  connect(Button2, &QPushButton::clicked, this, &TForm1::Guarded<&TForm1::Button2Click>);
  connect(Image2, &TImage::Clicked, this, &TForm1::Guarded<&TForm1::Image2Click>);
}

void TForm1::CreateFields() {
  fieldFilter_ = new TFieldFilter(this);
  connect(fieldFilter_, &TFieldFilter::SeparatorDiscarded, this, &TForm1::FieldSeparatorDiscarded);
  // A field shows its selection only while it has the focus: in a window that is not active the
  // selection is drawn like plain text (Qt keeps it selected, so it is back on return).
  QPalette hiddenSelection = palette();
  hiddenSelection.setColor(QPalette::Inactive, QPalette::Highlight,
                           hiddenSelection.color(QPalette::Active, QPalette::Base));
  hiddenSelection.setColor(QPalette::Inactive, QPalette::HighlightedText,
                           hiddenSelection.color(QPalette::Active, QPalette::Text));
  for (std::size_t i = 0; i < Edit.size(); ++i) {
    const FieldPlace& place = kFieldPlaces[i];
    auto* field = new TEdit(QString::fromStdString(entry::kExampleSystem[i]), this);
    field->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
    field->setAccessibleName(ElementName(static_cast<int>(i) + 1));
    field->setGeometry(place.left, place.top, place.width, kFieldHeight);
    field->setFont(TableFont());  // the same face as the table, where the numbers reappear
    field->setPalette(hiddenSelection);
    field->installEventFilter(fieldFilter_);
    Edit[i] = field;
  }
}

// Tab order: the table (0, while it is shown), Edit1 … Edit12, Button1, Button2.
void TForm1::SetTabOrder() {
  QWidget* previous = StringGrid1;
  for (QLineEdit* field : Edit) {
    setTabOrder(previous, field);
    previous = field;
  }
  setTabOrder(previous, Button1);
  setTabOrder(Button1, Button2);
}

void TForm1::FormCreate() { setWindowTitle(QStringLiteral("Тривекта. Сверхточное решение систем уравнений.")); }

// The regional settings' decimal separator, by the one-character rule. The window's locale follows
// the system's, and Qt sends LocaleChange when either changes.
void TForm1::ReadSeparator() {
  separator_ = numtext::DecimalSeparator::FromLocaleText(locale().decimalPoint().toStdString());
  if (fieldFilter_ != nullptr) fieldFilter_->SetSeparator(separator_);
}

// The key stays discarded; a tooltip under the field says why.
void TForm1::FieldSeparatorDiscarded(QLineEdit* field) {
  QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())), SeparatorHint(separator_), field);
}

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  AnnounceFixedFrame(this);
}

void TForm1::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LocaleChange) ReadSeparator();
  QWidget::changeEvent(event);
}

template <void (TForm1::*Handler)()>
void TForm1::Guarded() {
  try {
    (this->*Handler)();
  } catch (const std::exception& error) {
    boxes_.ShowException(error);
  }
}

// The solve: the entry stage, then the table. An error stops it where it happens, with what was
// written so far left in view.
void TForm1::Button1Click() {
  entry::FieldTexts texts;
  for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = Edit[i]->text().toStdString();
  bool solved = false;
  try {
    // The fields go to the answer's hints once the solve has begun (the entry accepted them).
    solvedFields_ = texts;
    solved = solver::EnterAndSolve(calculation_, texts, separator_, this, &record_);
  } catch (...) {
    hints_.Update(*StringGrid1, record_);  // a stopped solve explains where it stopped
    hints_.MarkAnswersEarlier({Label15, Label14, Label13});
    MarkCopiedAnswerEarlier();
    throw;
  }
  if (!solved) {
    boxes_.ShowMessage(
        QString::fromUtf8(entry::kIncompleteMessage.data(), static_cast<qsizetype>(entry::kIncompleteMessage.size())));
    return;
  }
  hints_.Update(*StringGrid1, record_);
}

// After a stop the answer in view (if any) is an earlier solve's; a copy says so, and carries none
// when none is in view.
void TForm1::MarkCopiedAnswerEarlier() {
  QStringList appendix = StringGrid1->CopyAppendix();
  if (Label12->isHidden() || appendix.isEmpty()) {
    StringGrid1->SetCopyAppendix({});
    return;
  }
  const QString mark = TSolveHints::EarlierMark();
  if (!appendix.front().endsWith(mark)) appendix.front() += mark;
  StringGrid1->SetCopyAppendix(appendix);
}

// Back to the entry state. Nothing is cleared: fields, cells and answer keep their texts.
void TForm1::Button2Click() {
  for (QWidget* control :
       std::initializer_list<QWidget*>{StringGrid1, Button2, Label12, Label13, Label14, Label15, Label17})
    control->hide();
}

void TForm1::Image2Click() {
  if (about_ != nullptr) about_->exec();
}

void TForm1::ShowTable() {
  StringGrid1->show();
  Button2->show();
}

// The grid shows each cell as soon as the solver has written it, so after a fault it shows
// exactly the cells that the stopped solve reached.
void TForm1::CellWritten(int column, int row) {
  StringGrid1->SetCell(column, row, QString::fromStdString(calculation_.Cell(column, row)));
}

void TForm1::ShowAnswer(const solver::Answer& answer) {
  for (QLabel* label : {Label12, Label13, Label14, Label15, Label17}) label->show();
  SetLabelText(Label12, answer.heading);
  SetLabelText(Label13, answer.lines[2]);
  SetLabelText(Label14, answer.lines[1]);
  SetLabelText(Label15, answer.lines[0]);
  const QString exact = hints_.SetAnswerHints({Label15, Label14, Label13}, calculation_, solvedFields_, separator_);
  // A copy of the table carries the answer below it, in the order the window shows it.
  StringGrid1->SetCopyAppendix({Label12->text(), Label15->text(), Label14->text(), Label13->text(), exact});
}

// The key filter of the entry fields on a bare QLineEdit: which keys type, which are discarded,
// and which editing still works.
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QtTest>

#include "app/FieldFilter.h"

// Each test builds a new window holding one bare QLineEdit with a TFieldFilter on it. The rows
// judge the filter only by what the field ends up holding: its text, its selection and the
// clipboard.
class FieldFilterTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs before every row, so each row starts from a new field with a new filter and nothing left
  // to undo.
  void init();
  void cleanup();
  void keys_data();
  void keys();
  void inputMethodCommit_data();
  void inputMethodCommit();

 private:
  // The field and the filter are Qt children of this window, so field_ is a non-owning pointer
  // that is valid only between init and cleanup.
  std::unique_ptr<QWidget> window_;
  QLineEdit* field_ = nullptr;
};

void FieldFilterTest::init() {
  window_ = std::make_unique<QWidget>();
  field_ = new QLineEdit(window_.get());
  // The filter is parented to the window, not the field, so resetting window_ deletes the window,
  // the field and the filter together.
  field_->installEventFilter(new TFieldFilter(window_.get()));
  window_->show();
  QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  field_->setFocus();
  // Failing here at setup gives a clearer failure than a later text mismatch caused by key events
  // reaching a field without focus.
  QVERIFY(field_->hasFocus());
}

// Destroying the window is enough to clear all per-row state; the clipboard is the only thing
// shared between rows, and keys() resets it.
void FieldFilterTest::cleanup() { window_.reset(); }

// One row per key press. Each row gives the text and caret before the press, an optional
// select-all, the key code, the modifiers and the event's text, and then the text, selection and
// clipboard expected afterwards. The key code and text are separate columns, so a row can send
// what a layout really produces, such as a dead key's two characters under key code 0.
void FieldFilterTest::keys_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("cursor");
  QTest::addColumn<bool>("selectAll");
  // Key and modifiers are stored as int and cast back to Qt::Key and Qt::KeyboardModifiers in
  // keys(). This lets rows combine flags with | and pass raw codes.
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<QString>("typed");  // the key event's text
  QTest::addColumn<QString>("expectedText");
  QTest::addColumn<QString>("expectedSelection");
  QTest::addColumn<QString>("expectedClipboard");  // the clipboard holds "ab" before

  // Short names for the common modifiers; rarer combinations such as Keypad or Ctrl+Alt are
  // written out in their rows.
  const int none = Qt::NoModifier;
  const int ctrl = Qt::ControlModifier;
  const int shift = Qt::ShiftModifier;
  // Kept: the digits, "," and "-", from the main keys or the keypad.
  QTest::newRow("digit") << "12" << 2 << false << int(Qt::Key_5) << none << "5"
                         << "125"
                         << ""
                         << "ab";
  // The comma is kept as typed; the decimal point row below expects the opposite.
  QTest::newRow("comma") << "12" << 2 << false << int(Qt::Key_Comma) << none << ","
                         << "12,"
                         << ""
                         << "ab";
  // The caret is at 0, so the kept minus lands in front: "12" becomes "-12".
  QTest::newRow("minus") << "12" << 0 << false << int(Qt::Key_Minus) << none << "-"
                         << "-12"
                         << ""
                         << "ab";
  // The keypad flag must not change the outcome: the row expects the same result as a main-row
  // digit.
  QTest::newRow("keypad digit") << "12" << 2 << false << int(Qt::Key_7) << int(Qt::KeypadModifier) << "7"
                                << "127"
                                << ""
                                << "ab";
  // With all of "12" selected, the kept digit replaces the selection, leaving "9" and no
  // selection.
  QTest::newRow("typed digit replaces selection") << "12" << 2 << true << int(Qt::Key_9) << none << "9"
                                                  << "9"
                                                  << ""
                                                  << "ab";
  // AltGr arrives as Ctrl+Alt on Windows and types ordinary characters.
  QTest::newRow("AltGr digit") << "12" << 2 << false << int(Qt::Key_3) << int(Qt::ControlModifier | Qt::AltModifier)
                               << "3"
                               << "123"
                               << ""
                               << "ab";
  // A dead key followed by a digit types two characters; the digit still arrives.
  QTest::newRow("dead key and digit") << "12" << 2 << false << 0 << none << QString::fromUtf8("´4") << "124"
                                      << ""
                                      << "ab";

  // Discarded: every other typed character, control characters included.
  QTest::newRow("letter") << "12" << 2 << false << int(Qt::Key_A) << none << "a"
                          << "12"
                          << ""
                          << "ab";
  QTest::newRow("capital letter") << "12" << 2 << false << int(Qt::Key_E) << shift << "E"
                                  << "12"
                                  << ""
                                  << "ab";
  // The point is expected to be discarded even though the comma is kept.
  QTest::newRow("point") << "12" << 2 << false << int(Qt::Key_Period) << none << "."
                         << "12"
                         << ""
                         << "ab";
  QTest::newRow("plus") << "12" << 2 << false << int(Qt::Key_Plus) << shift << "+"
                        << "12"
                        << ""
                        << "ab";
  QTest::newRow("blank") << "12" << 2 << false << int(Qt::Key_Space) << none << " "
                         << "12"
                         << ""
                         << "ab";
  // The key is given as a raw code and the text as a Cyrillic letter; the row expects the field
  // unchanged.
  QTest::newRow("Cyrillic letter") << "12" << 2 << false << 0x424 << none << QString::fromUtf8("ф") << "12"
                                   << ""
                                   << "ab";
  // Backspace's text is the control character "\b", and the row expects it dropped: the caret sits
  // after "2", yet both digits remain.
  QTest::newRow("Backspace") << "12" << 2 << false << int(Qt::Key_Backspace) << none << "\b"
                             << "12"
                             << ""
                             << "ab";
  // Even with everything selected, Backspace removes nothing, and the selection "12" survives.
  QTest::newRow("Backspace on selection") << "12" << 2 << true << int(Qt::Key_Backspace) << none << "\b"
                                          << "12"
                                          << "12"
                                          << "ab";
  // Ctrl+Backspace carries a different control character as its text, and it is dropped in the
  // same way.
  QTest::newRow("Ctrl+Backspace") << "12" << 2 << false << int(Qt::Key_Backspace) << ctrl << "\x7f"
                                  << "12"
                                  << ""
                                  << "ab";
  // Enter's "\r" is expected to be discarded like any other control character.
  QTest::newRow("Enter") << "12" << 2 << false << int(Qt::Key_Return) << none << "\r"
                         << "12"
                         << ""
                         << "ab";
  // With "12" selected, Escape must leave both the text and the selection as they were.
  QTest::newRow("Escape") << "12" << 2 << true << int(Qt::Key_Escape) << none << "\x1b"
                          << "12"
                          << "12"
                          << "ab";
  // Ctrl+letter, with the text either as X11 gives it (the control code) or as a plain letter.
  QTest::newRow("Ctrl+V paste") << "12" << 2 << false << int(Qt::Key_V) << ctrl << "\x16"
                                << "12"
                                << ""
                                << "ab";
  // The same key and modifier as the row above, but with a plain "v" as text. Both forms must be
  // discarded, so neither pastes "ab".
  QTest::newRow("Ctrl+V paste, letter text") << "12" << 2 << false << int(Qt::Key_V) << ctrl << "v"
                                             << "12"
                                             << ""
                                             << "ab";
  // The clipboard still holds "ab" afterwards, so the selected "12" was not copied.
  QTest::newRow("Ctrl+C copy") << "12" << 2 << true << int(Qt::Key_C) << ctrl << "\x03"
                               << "12"
                               << "12"
                               << "ab";
  // Neither the text nor the clipboard changes, so nothing was cut.
  QTest::newRow("Ctrl+X cut") << "12" << 2 << true << int(Qt::Key_X) << ctrl << "\x18"
                              << "12"
                              << "12"
                              << "ab";
  // The selection is still empty afterwards, so select-all did not happen.
  QTest::newRow("Ctrl+A select all") << "12" << 2 << false << int(Qt::Key_A) << ctrl << "\x01"
                                     << "12"
                                     << ""
                                     << "ab";
  // The caret is at 0, where delete-to-end would clear the whole field; "12" must stay.
  QTest::newRow("Ctrl+K delete to end") << "12" << 0 << false << int(Qt::Key_K) << ctrl << "\x0b"
                                        << "12"
                                        << ""
                                        << "ab";
  // The field was filled by insert, so an undo would have removed "12"; the row expects it kept.
  QTest::newRow("Ctrl+Z undo") << "12" << 2 << false << int(Qt::Key_Z) << ctrl << "\x1a"
                               << "12"
                               << ""
                               << "ab";

  // Editing that types no character works as usual, paste included and unfiltered.
  QTest::newRow("Delete") << "12" << 0 << false << int(Qt::Key_Delete) << none << "\x7f"
                          << "2"
                          << ""
                          << "ab";
  // Starting from the caret after "2", Shift+Left selects that one character.
  QTest::newRow("Shift+Left selects") << "12" << 2 << false << int(Qt::Key_Left) << shift << ""
                                      << "12"
                                      << "2"
                                      << "ab";
  // The caret is at 2, so "ab" is appended to give "12ab". These letters would be dropped if
  // typed, so a paste is expected to skip the character check.
  QTest::newRow("Shift+Insert pastes unfiltered") << "12" << 2 << false << int(Qt::Key_Insert) << shift << ""
                                                  << "12ab"
                                                  << ""
                                                  << "ab";
  // With all selected, the cut empties the field and puts "12" on the clipboard in place of "ab".
  QTest::newRow("Shift+Delete cuts") << "12" << 2 << true << int(Qt::Key_Delete) << shift << ""
                                     << ""
                                     << ""
                                     << "12";
  // The copy leaves the text and selection as they were and replaces "ab" on the clipboard with
  // "12".
  QTest::newRow("Ctrl+Insert copies") << "12" << 2 << true << int(Qt::Key_Insert) << ctrl << ""
                                      << "12"
                                      << "12"
                                      << "12";
}

// Prepares the field from the row, sends one press-and-release, then compares all three results.
// sendKeyEvent is used so the event's text is exactly the row's string rather than one derived
// from the key code.
void FieldFilterTest::keys() {
  QFETCH(QString, text);
  QFETCH(int, cursor);
  QFETCH(bool, selectAll);
  QFETCH(int, key);
  QFETCH(int, modifiers);
  QFETCH(QString, typed);
  QFETCH(QString, expectedText);
  QFETCH(QString, expectedSelection);
  QFETCH(QString, expectedClipboard);

  // Setting the clipboard to "ab" first lets expectedClipboard tell a copy or cut (the clipboard
  // changed) apart from nothing happening (still "ab").
  QGuiApplication::clipboard()->setText(QStringLiteral("ab"));
  // Inserted rather than set, so that the field has something to undo.
  field_->clear();
  field_->insert(text);
  // insert leaves the caret at the end, so rows that need the caret at 0 rely on this call.
  field_->setCursorPosition(cursor);
  // Select-all comes after the caret move, so it is not undone by it.
  if (selectAll) field_->selectAll();

  // Click sends a press followed by a release, both with the same text and modifiers.
  QTest::sendKeyEvent(QTest::Click, field_, Qt::Key(key), typed, Qt::KeyboardModifiers(modifiers));

  QCOMPARE(field_->text(), expectedText);
  QCOMPARE(field_->selectedText(), expectedSelection);
  QCOMPARE(QGuiApplication::clipboard()->text(), expectedClipboard);
}

// Each row commits one string to a field already holding "12" and expects only the kept characters
// appended, in their original order.
void FieldFilterTest::inputMethodCommit_data() {
  QTest::addColumn<QString>("commit");
  QTest::addColumn<QString>("expectedText");

  QTest::newRow("digits") << "34"
                          << "1234";
  // From "3a,ф-9." the characters 3 , - 9 are kept and the letters and point are dropped, giving
  // "12" + "3,-9".
  QTest::newRow("mixed") << QString::fromUtf8("3a,ф-9.") << "123,-9";
  // With no character kept, the field stays exactly "12".
  QTest::newRow("nothing kept") << QString::fromUtf8("абв") << "12";
}

// Characters from an input method are filtered like typed ones.
void FieldFilterTest::inputMethodCommit() {
  QFETCH(QString, commit);
  QFETCH(QString, expectedText);

  // setText leaves the caret at the end, so the committed characters are appended.
  field_->setText(QStringLiteral("12"));
  // The event carries only a commit string and no preedit, and it is sent directly, so no real
  // input method is needed.
  QInputMethodEvent event;
  event.setCommitString(commit);
  QApplication::sendEvent(field_, &event);

  QCOMPARE(field_->text(), expectedText);
}

// QTEST_MAIN supplies main, including the application object that widgets and the clipboard need.
QTEST_MAIN(FieldFilterTest)
#include "field_filter_test.moc"

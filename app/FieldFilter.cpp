#include "app/FieldFilter.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "entry/entry.h"

namespace {

// The characters of `text` that the filter keeps.
QString Kept(const QString& text) {
  QString kept;
  for (const char32_t c : text.toUcs4())
    if (entry::KeyAccepted(c)) kept += QString::fromUcs4(&c, 1);
  return kept;
}

// What a key press types: nothing (an editing or caret key), or a text. Qt gives no text for
// Backspace, Enter and Escape on every platform, and on some gives a plain letter for
// Ctrl+letter, so those are named by key; they all type control characters, which the filter
// never keeps.
enum class Typed { Nothing, Refused, Text };

Typed Classify(const QKeyEvent& key) {
  switch (key.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return Typed::Nothing;  // focus navigation, not typing
    case Qt::Key_Backspace:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
      return Typed::Refused;
    default:
      break;
  }
  // Function, caret and editing keys sit from Key_Escape upwards; X11 gives Delete the text
  // "\x7f", which must not count as typed.
  if (key.key() >= Qt::Key_Escape && key.key() != Qt::Key_unknown) return Typed::Nothing;
  // Ctrl with a character key types a control code (Ctrl+C is 3, Ctrl+V 22). Ctrl+Alt is AltGr
  // on Windows, which types ordinary characters.
  const Qt::KeyboardModifiers modifiers = key.modifiers();
  if (modifiers.testFlag(Qt::ControlModifier) && !modifiers.testFlag(Qt::AltModifier)) return Typed::Refused;
  return key.text().isEmpty() ? Typed::Nothing : Typed::Text;
}

}  // namespace

QString SeparatorHint(numtext::DecimalSeparator separator) {
  if (separator == numtext::kComma) return QStringLiteral("Дробную часть отделяйте запятой");
  return QStringLiteral(
             "Дробную часть здесь отделяет «%1», а набрать можно только цифры, запятую и минус: "
             "дробное число вставьте (Shift+Insert)")
      .arg(QString::fromUtf8(separator.Text().data(), static_cast<qsizetype>(separator.Text().size())));
}

bool TFieldFilter::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::ShortcutOverride: {
      // A refused key stays with the field, so no shortcut elsewhere acts on it; the key press
      // that follows is then discarded below.
      auto* key = static_cast<QKeyEvent*>(event);
      if (Classify(*key) != Typed::Refused) return false;
      key->accept();
      return true;
    }
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      switch (Classify(*key)) {
        case Typed::Nothing:
          return false;
        case Typed::Refused:
          key->accept();
          return true;
        case Typed::Text:
          break;
      }
      const QString kept = Kept(key->text());
      if (kept == key->text()) return false;
      // One key can type several characters (a dead key followed by another); the kept ones
      // still arrive, as they would one by one.
      key->accept();
      auto* field = qobject_cast<QLineEdit*>(watched);
      if (field != nullptr && !kept.isEmpty()) field->insert(kept);
      const QString separator =
          QString::fromUtf8(separator_.Text().data(), static_cast<qsizetype>(separator_.Text().size()));
      if (field != nullptr && (key->text().contains(QLatin1Char('.')) || key->text().contains(separator)))
        emit SeparatorDiscarded(field);
      return true;
    }
    case QEvent::InputMethod: {
      auto* input = static_cast<QInputMethodEvent*>(event);
      const QString kept = Kept(input->commitString());
      if (kept != input->commitString())
        input->setCommitString(kept, input->replacementStart(), input->replacementLength());
      return false;
    }
    default:
      return false;
  }
}

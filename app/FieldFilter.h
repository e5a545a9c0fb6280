// TFieldFilter: the key filter of the twelve entry fields. One instance is installed on all of
// them; it lets a typed character through only if entry::KeyAccepted says so.
//
// A "typed character" is what a key press types, control characters included, so Backspace,
// Enter, Escape and Ctrl+letter keys are discarded like "a" or ".". Keys that type nothing
// (Delete, the caret keys, Shift+Insert, Shift+Delete, Ctrl+Insert) and the context menu reach
// the field unfiltered; Tab still moves the focus. Text committed by an input method is filtered
// character by character.
//
// A discarded "." or decimal separator is still discarded, but the filter tells of it
// (SeparatorDiscarded), so that the window can say by the field why nothing appeared.
#pragma once

#include <QObject>
#include <QString>

#include "numtext/separator.h"

class QKeyEvent;
class QLineEdit;

// What a student who typed "." or the separator reads by the field: with a decimal comma
// "Дробную часть отделяйте запятой"; with another separator, that it cannot be typed and how a
// fraction gets in all the same.
QString SeparatorHint(numtext::DecimalSeparator separator);

class TFieldFilter : public QObject {
  Q_OBJECT

 public:
  explicit TFieldFilter(QObject* parent) : QObject(parent) {}

  // The separator in force, which the window hands down when it reads it.
  void SetSeparator(numtext::DecimalSeparator separator) { separator_ = separator; }

 signals:
  // A key typed "." or the separator (other than the comma, which passes) into `field`, and the
  // filter discarded it.
  void SeparatorDiscarded(QLineEdit* field);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  numtext::DecimalSeparator separator_;
};

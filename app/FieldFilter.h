// TFieldFilter: the key filter of the twelve entry fields. One instance is installed on all of
// them; it lets a typed character through only if entry::KeyAccepted says so.
//
// A "typed character" is what a key press types, control characters included, so Backspace,
// Enter, Escape and Ctrl+letter keys are discarded like "a" or ".". Keys that type nothing
// (Delete, the caret keys, Shift+Insert, Shift+Delete, Ctrl+Insert) and the context menu reach
// the field unfiltered; Tab still moves the focus. Text committed by an input method is filtered
// character by character.
#pragma once

#include <QObject>

class QKeyEvent;

class TFieldFilter : public QObject {
  Q_OBJECT

 public:
  explicit TFieldFilter(QObject* parent) : QObject(parent) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

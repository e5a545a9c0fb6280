// A TBoxes that records what it would show instead of opening modal boxes, so no test can hang on
// a dialog. `whileOpen` runs at the moment a box would be on screen.
#pragma once

#include <QStringList>
#include <functional>

#include "app/Boxes.h"

class RecordingBoxes : public TBoxes {
 public:
  void ShowMessage(const QString& text) override {
    messages << text;
    if (whileOpen) whileOpen();
  }
  void ShowError(const QString& text) override {
    errors << text;
    if (whileOpen) whileOpen();
  }

  // Hands back what was recorded and forgets it, so a test's cleanup can insist that nothing
  // else was shown.
  QStringList TakeMessages() { return std::exchange(messages, {}); }
  QStringList TakeErrors() { return std::exchange(errors, {}); }

  QStringList messages;
  QStringList errors;
  std::function<void()> whileOpen;
};

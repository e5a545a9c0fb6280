// TBoxes: the only two ways the program tells the user anything outside its windows, the message
// box and the error box. The windows and the application object talk to this interface, so the
// tests can put a recorder in place of real modal dialogs.
#pragma once

#include <QString>
#include <exception>

class TBoxes {
 public:
  virtual ~TBoxes() = default;

  // A modal box with the text, no icon and one OK button; returns when the user has closed it.
  virtual void ShowMessage(const QString& text) = 0;

  // A modal box with the stop icon; `text` is shown as given.
  virtual void ShowError(const QString& text) = 0;

  // The reaction to an error that has left an event handler: the error box with the message,
  // plus "." by the period rule, then the floating-point state of start-up again, so that a fault
  // leaves nothing behind for the next solve.
  void ShowException(const std::exception& error);
};

// The real boxes: QMessageBox, centred on the screen, captioned with the application title, with
// a fixed frame and a plain "OK" button.
class TDialogBoxes final : public TBoxes {
 public:
  // The most characters that a box shows of its text; the middle of a longer one is left out.
  static constexpr qsizetype kMaxShownText = 1000;

  explicit TDialogBoxes(QString title) : title_(std::move(title)) {}
  void ShowMessage(const QString& text) override;
  void ShowError(const QString& text) override;

 private:
  QString title_;
};

// The box for an error during start-up, before the event loop runs: titled "Application Error",
// with the stop icon, naming the kind of error and its message.
void ShowStartupError(const std::exception& error);

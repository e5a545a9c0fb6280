// Runs a modal show in a test without any risk of hanging it.
//
// `show` starts the modal show (exec(), or a handler that calls it). Once the modal loop runs,
// `whileOpen` looks at the windows and `close` tries to close the modal window. If that window is
// still open a moment later, a watchdog closes it, so a close that fails ends in a failed check,
// never in a loop that runs forever. Put no QVERIFY in the callbacks: record what they see and
// check it after the run.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <functional>

// How a modal run ended.
struct ModalRun {
  bool ranBeforeShowReturned = false;  // whileOpen ran inside the show: the show waited
  bool closedByWatchdog = false;       // `close` left the window open
};

inline ModalRun RunModal(QDialog& dialog, const std::function<void()>& show, const std::function<void()>& whileOpen,
                         const std::function<void()>& close) {
  constexpr int kWatchdogMs = 3000;  // far beyond what a click needs; only a broken close waits it out
  ModalRun run;
  QTimer watchdog;
  watchdog.setSingleShot(true);
  watchdog.setInterval(kWatchdogMs);
  QObject::connect(&watchdog, &QTimer::timeout, &dialog, [&dialog, &run] {
    if (!dialog.isVisible()) return;
    run.closedByWatchdog = true;
    dialog.done(QDialog::Rejected);
  });
  bool returned = false;
  QTimer::singleShot(0, &dialog, [&] {
    run.ranBeforeShowReturned = !returned;
    whileOpen();
    watchdog.start();
    close();
  });
  show();
  returned = true;
  // A show that did not wait gets its callbacks here; nothing may be left queued for a later test.
  QCoreApplication::processEvents();
  return run;
}

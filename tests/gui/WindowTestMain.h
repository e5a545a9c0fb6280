// The start of a main-window test program: the application as the program sets it up, with a
// RecordingBoxes in place of the modal boxes and the regional settings the program is made for
// (a decimal comma), whatever the machine's are.
#pragma once

#include <QLocale>
#include <QtTest>

#include "RecordingBoxes.h"
#include "app/Application.h"
#include "numtext/faults.h"

// Test is a QObject test class constructed from the RecordingBoxes.
template <class Test>
int RunWindowTest(int argc, char* argv[]) {
  numtext::ResetFloatingPoint();  // as start-up does: the solves run in the program's own state
  TApplication application(argc, argv);
  application.SetTitle(QStringLiteral("Тривекта"));
  RecordingBoxes boxes;
  application.SetBoxes(&boxes);
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  Test test(boxes);
  return QTest::qExec(&test, argc, argv);
}

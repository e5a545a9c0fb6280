// What every main-window test starts from: the main window as start-up builds it, with the About
// window behind its logo, and the check after each test that it left no message or error box it
// did not expect. A test class derives from QObject and this, and calls StartMainWindow from its
// init() slot and StopMainWindow from its cleanup() slot.
#pragma once

#include <QPushButton>
#include <QtTest>
#include <memory>

#include "RecordingBoxes.h"
#include "app/Unit1.h"
#include "app/Unit2.h"

class MainWindowFixture {
 protected:
  explicit MainWindowFixture(RecordingBoxes& boxes) : boxes_(boxes) {}

  void StartMainWindow() {
    form_ = std::make_unique<TForm1>(boxes_);
    about_ = std::make_unique<TForm2>();
    form_->SetAboutWindow(about_.get());
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  }

  void StopMainWindow() {
    about_.reset();
    form_.reset();
    boxes_.whileOpen = nullptr;
    QCOMPARE(boxes_.TakeMessages(), QStringList());
    QCOMPARE(boxes_.TakeErrors(), QStringList());
  }

  template <class Control>
  Control* Find(const QString& name) const {
    return form_->findChild<Control*>(name);
  }
  void ClickSolve() { QTest::mouseClick(Find<QPushButton>(QStringLiteral("Button1")), Qt::LeftButton); }

  RecordingBoxes& boxes_;
  std::unique_ptr<TForm1> form_;
  std::unique_ptr<TForm2> about_;
};

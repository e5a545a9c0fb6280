#include "cli/pdf_worksheet.h"

#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

#include <cstdio>
#include <memory>

namespace cli {

namespace {

// The offscreen platform's start-up remarks about the session (no XDG_RUNTIME_DIR in a batch
// job) say nothing about the worksheet; everything else Qt reports is passed on.
QtMessageHandler previousHandler = nullptr;
void DropSessionRemarks(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg && message.startsWith(QLatin1String("QStandardPaths:"))) return;
  if (previousHandler != nullptr)
    previousHandler(type, context, message);
  else
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

}  // namespace

std::string WritePdfWorksheet(const std::string& html, const std::string& path) {
  // Fonts and text layout need a GUI application; the offscreen platform needs no display.
  std::unique_ptr<QGuiApplication> app;
  if (QCoreApplication::instance() == nullptr) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    previousHandler = qInstallMessageHandler(DropSessionRemarks);
    static int argc = 1;
    static char name[] = "trivekta-table";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QGuiApplication>(argc, argv);
  }

  const QString fileName = QString::fromStdString(path);
  {
    // QPdfWriter reports nothing when it cannot open its file; find out first.
    QFile probe(fileName);
    if (!probe.open(QIODevice::WriteOnly)) return "cannot write '" + path + "': " + probe.errorString().toStdString();
  }

  QPdfWriter writer(fileName);
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 15, 18, 15),
                                   QPageLayout::Millimeter));
  writer.setTitle(QStringLiteral("Тривекта"));
  writer.setCreator(QStringLiteral("trivekta-table"));

  QTextDocument document;
  QFont font(QStringLiteral("Liberation Sans"), 10);
  font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
  document.setDefaultFont(font);
  document.setHtml(QString::fromStdString(html));
  document.print(&writer);
  return {};
}

}  // namespace cli

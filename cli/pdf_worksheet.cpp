#include "cli/pdf_worksheet.h"

#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QAbstractTextDocumentLayout>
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

std::string WritePdfWorksheet(const PdfPageSource& nextPage, int fd) {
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

  QFile file;
  if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) return file.errorString().toStdString();
  {
    // The first page is asked for before the writer starts: its first sheet takes the page's
    // orientation.
    PdfPage page;
    bool more = nextPage(page);
    const auto layout = [](bool landscape) {
      return QPageLayout(QPageSize(QPageSize::A4), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                         QMarginsF(18, 15, 18, 12), QPageLayout::Millimeter);
    };
    QPdfWriter writer(&file);
    writer.setPageLayout(layout(more && page.landscape));
    writer.setTitle(QStringLiteral("Тривекта"));
    writer.setCreator(QStringLiteral("trivekta-table"));

    QFont font(QStringLiteral("Liberation Sans"), 10);
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont footerFont = font;
    footerFont.setPointSize(8);

    QPainter painter;
    if (!painter.begin(&writer)) return "the PDF writer cannot start";
    // Each sheet: the page's text above a footer line with the sheet's number.
    const double millimetre = writer.resolution() / 25.4;
    int sheet = 0;
    for (; more; more = nextPage(page)) {
      // A new sheet takes the layout set before it is begun.
      if (sheet > 0) writer.setPageLayout(layout(page.landscape));
      const QSizeF area(writer.width(), writer.height() - 6 * millimetre);
      // The page's size before the text, which is then not laid out again for a new width; no undo
      // history for a document that nobody edits.
      QTextDocument document;
      document.setUndoRedoEnabled(false);
      document.documentLayout()->setPaintDevice(&writer);
      document.setDefaultFont(font);
      document.setPageSize(area);
      document.setHtml(QString::fromStdString(page.html));
      for (int part = 0; part < document.pageCount(); ++part) {
        if (sheet++ > 0) writer.newPage();
        painter.save();
        painter.translate(0, -part * area.height());
        document.drawContents(&painter, QRectF(QPointF(0, part * area.height()), area));
        painter.restore();
        painter.setFont(footerFont);
        painter.drawText(QRectF(0, area.height(), area.width(), writer.height() - area.height()),
                         Qt::AlignHCenter | Qt::AlignBottom, QString::number(sheet));
      }
      // A write error shows at once on a full disk or past a size limit: stop there.
      if (file.error() != QFileDevice::NoError) break;
    }
    painter.end();
  }
  if (!file.flush() || file.error() != QFileDevice::NoError) return file.errorString().toStdString();
  return {};
}

}  // namespace cli

// "Imprimer" on a real CUPS queue: cups_print.sh starts a private cupsd whose default printer
// is CUPS-PDF, and this program prints the lap times report as a user does; the PDF that the
// printer writes must hold the page that was previewed, with its title where the page puts it.

#include "app/mainwindow.h"
#include "app/reportpreview.h"
#include "app/reportwindow.h"
#include "tests/testsupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

#include <gtest/gtest.h>

namespace tarvane {
namespace {

QSet<QString> pdfsIn(const QString& folder) {
    const QStringList names = QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    return QSet<QString>(names.begin(), names.end());
}

// The PDF that appears in `folder` and is not in `before`, once it is whole; empty after the
// deadline.
QString awaitNewPdf(const QString& folder, const QSet<QString>& before, QDeadlineTimer deadline) {
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents();
        for (const QString& name : pdfsIn(folder) - before) {
            const QString path = QDir(folder).filePath(name);
            const qint64 size = QFileInfo(path).size();
            QThread::msleep(500);
            if (size > 0 && size == QFileInfo(path).size() &&
                test::readAll(path).right(1024).contains("%%EOF"))
                return path;
        }
        QThread::msleep(200);
    }
    return {};
}

QString pdfText(const QString& path) {
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    if (!reader.waitForFinished(30000))
        return {};
    return QString::fromUtf8(reader.readAllStandardOutput());
}

TEST(CupsPrint, ImprimerSendsThePreviewedPageToTheDefaultPrinter) {
    const QString queue = qEnvironmentVariable("TARVANE_CUPS_QUEUE");
    const QString out = qEnvironmentVariable("TARVANE_CUPS_OUT");
    if (queue.isEmpty() || out.isEmpty())
        GTEST_SKIP() << "run by cups_print.sh, which starts the private CUPS queue";
    // Never a page on a real printer: the default must be the test's own queue.
    ASSERT_EQ(QPrinterInfo::defaultPrinterName(), queue);

    ScriptedUserInterface ui;
    MainWindow window(&ui);
    window.openLog(test::realData(QStringLiteral("tianma1.log.txt")));
    ASSERT_GT(window.store().PointCount, 0);
    ui.inputAnswers = {QStringLiteral("Tianma"), QStringLiteral("3 juin")};
    auto* lapTimes = window.findChild<QPushButton*>(QStringLiteral("Command6"));
    ASSERT_NE(lapTimes, nullptr);
    lapTimes->click();
    auto* report = window.findChild<ReportWindow*>(QStringLiteral("imprime"));
    ASSERT_NE(report, nullptr);
    ASSERT_NE(report->preview()->document(), nullptr);
    const int pages = report->preview()->document()->GetNumPages();

    const QSet<QString> before = pdfsIn(out);
    ui.transcript.clear();
    report->printButton()->click();
    EXPECT_TRUE(ui.saveDialogs.empty()) << "with a printer, Imprimer prints instead of saving";
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join('\n').toStdString();

    const QString pdf = awaitNewPdf(out, before, QDeadlineTimer(120000));
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF arrived in " << out.toStdString() << " within two minutes";
    const QString text = pdfText(pdf);
    QFile::remove(pdf);

    // One A4 page per page of the document, the title's left edge at 60 mm, centred on 15 mm.
    EXPECT_EQ(text.count(QStringLiteral("<page ")), pages);
    const auto page =
        QRegularExpression(QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\"")).match(text);
    ASSERT_TRUE(page.hasMatch()) << text.left(500).toStdString();
    const double mmPerPoint = 25.4 / 72;
    EXPECT_NEAR(page.captured(1).toDouble() * mmPerPoint, 210, 1);
    EXPECT_NEAR(page.captured(2).toDouble() * mmPerPoint, 297, 1);
    const auto title = QRegularExpression(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" "
                                                         "xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">Tianma</word>"))
                           .match(text);
    ASSERT_TRUE(title.hasMatch()) << text.left(2000).toStdString();
    EXPECT_NEAR(title.captured(1).toDouble() * mmPerPoint, 60, 0.5);
    EXPECT_NEAR((title.captured(2).toDouble() + title.captured(3).toDouble()) / 2 * mmPerPoint, 15, 1);
    // The answers and the table came along: the date, the heads and the deceleration line.
    EXPECT_TRUE(text.contains(QStringLiteral(">juin</word>")));
    EXPECT_TRUE(text.contains(QStringLiteral(">Vmax(km/h)</word>")));
    EXPECT_TRUE(text.contains(QStringLiteral(">Décélération</word>")));
    report->close();
}

} // namespace
} // namespace tarvane

// Printing through the module opened by name at its first use.

#include "platform/app/Printing.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

TEST(Printing, TheModuleOpensAndPrintsAPageToAFile)
{
    QString error;
    const kwvd::PrintingSupport* printing = kwvd::Printing(&error);
    ASSERT_NE(printing, nullptr) << error.toStdString();
    EXPECT_EQ(kwvd::Printing(), printing) << "opened once and kept";

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pdf = folder.filePath(QStringLiteral("page.pdf"));
    std::unique_ptr<QPrinter> printer = printing->MakePrinter();
    ASSERT_NE(printer, nullptr);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdf);
    EXPECT_EQ(printing->OutputFileName(*printer), pdf);
    EXPECT_TRUE(printing->PaperRect(*printer).contains(printing->PageRect(*printer)));
    EXPECT_FALSE(printing->PrinterExists(QStringLiteral("kwvd-no-such-printer")));

    QPainter painter;
    ASSERT_TRUE(painter.begin(printer.get()));
    painter.drawText(QPoint(100, 100), QStringLiteral("page"));
    ASSERT_TRUE(painter.end());
    QFile written(pdf);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.read(5), QByteArray("%PDF-"));
}

TEST(Printing, ThePagesChosenAreReadBack)
{
    const kwvd::PrintingSupport* printing = kwvd::Printing();
    ASSERT_NE(printing, nullptr);
    struct Case
    {
        QPrinter::PrintRange range;
        int from;
        int to;
        kwvd::PrintedPages expected;
    };
    const Case cases[] = {
        {QPrinter::AllPages, 0, 0, {false, 0, 0}},
        {QPrinter::PageRange, 2, 3, {true, 2, 3}},
        {QPrinter::PageRange, 4, 4, {true, 4, 4}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QPrinter> printer = printing->MakePrinter();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setPrintRange(c.range);
        printer->setFromTo(c.from, c.to);
        const kwvd::PrintedPages pages = printing->Pages(*printer);
        EXPECT_EQ(pages.range, c.expected.range) << c.from << ".." << c.to;
        EXPECT_EQ(pages.first, c.expected.first) << c.from << ".." << c.to;
        EXPECT_EQ(pages.last, c.expected.last) << c.from << ".." << c.to;
    }
}

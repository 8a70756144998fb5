#include "designer/document/DesignerDoc.h"
#include "designer/document/Page.h"
#include "designer/document/SpooledFile.h"
#include "designer/elements/FormBarcodeElement.h"
#include "designer/elements/FormConditionalElement.h"
#include "designer/elements/FormContainerElement.h"
#include "designer/elements/FormElement.h"
#include "designer/elements/FormImageElement.h"
#include "designer/elements/FormLoopElement.h"
#include "designer/elements/FormTextElement.h"
#include "designer/elements/FormVariableElement.h"
#include "designer/output/OutputDeviceManager.h"
#include "designer/resources/barcodes/Barcode.h"
#include "designer/resources/barcodes/BarcodeManager.h"
#include "designer/resources/fonts/FontManager.h"
#include "designer/shell/WVDDesignerApp.h"
#include "designer/shell/tests/AppTestEnvironment.h"
#include "designer/shell/tests/InProgramSupport.h"
#include "platform/framework/Collections.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <functional>
#include <set>

namespace {

const QString kSampleSpool = QStringLiteral(KWVD_SOURCE_DIR "/samples/sample-spool.txt");
const QString kSampleLogo = QStringLiteral(KWVD_SOURCE_DIR "/samples/acmelogo.png");

// A spooled file is opened exclusively, and tests run side by side: each
// reads its own copy of the sample.
QString CopyOfSampleSpool(const AppTestEnvironment& env)
{
    const QString copy = env.folder.filePath(QStringLiteral("sample-spool.txt"));
    QFile::remove(copy);
    EXPECT_TRUE(QFile::copy(kSampleSpool, copy));
    return copy;
}

QStringList PageLines(const CSpooledFile& file, int page)
{
    QStringList lines;
    if (const CStringArray* array = file.GetPage(page)) {
        for (int i = 0; i < array->GetSize(); ++i)
            lines << array->GetAt(i);
    }
    return lines;
}

// The company's logo the sample form prints: a cog and a spanner of our
// own drawing, black on white as a host printer takes it.
QImage SampleLogo()
{
    QImage logo(240, 120, QImage::Format_RGB32);
    logo.fill(Qt::white);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath cog;
    const QPointF centre(60, 60);
    for (int i = 0; i < 24; ++i) {
        const qreal radius = (i / 2) % 2 == 0 ? 50 : 38;
        const qreal angle = i * M_PI / 12;
        const QPointF point = centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
        if (i == 0)
            cog.moveTo(point);
        else
            cog.lineTo(point);
    }
    cog.closeSubpath();
    cog.addEllipse(centre, 16, 16);
    painter.fillPath(cog, Qt::black);
    painter.setPen(QPen(Qt::black, 16, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(130, 95), QPointF(205, 25));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QPointF(210, 20), 22, 22);
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(205, -5, 12, 26));
    return logo;
}

// The sample form over the sample spooled file: the company's name and
// logo, the invoice's head lines, the item lines repeated by a loop (drawn
// first, then moved into it), the total under a condition, the invoice
// number as a variable and as a barcode, and the printer it goes to.
void BuildSampleInvoice(CDesignerDoc& doc, const QString& spool, const QString& logo)
{
    using T = FormElementType;
    CDocChangeGuard change(&doc);
    ASSERT_TRUE(doc.GetSpooledFile()->ReadTextFile(spool));
    ASSERT_TRUE(doc.GetSpooledFile()->SetCurrentPage(1));
    doc.WvdName().SetValue(QStringLiteral("INVOICE"));
    doc.Description().SetValue(QStringLiteral("Invoice of Acme Parts"));
    // The host keeps the form's fonts as a group of this name.
    doc.FontGroupName().SetValue(QStringLiteral("ACMEFONT"));
    doc.GetOutputPage()->GetFontManager()->SetFontGroupName(QStringLiteral("ACMEFONT"));
    doc.GetOutputPage()->GetFontManager()->SetFontGroupDescription(QStringLiteral("Acme invoice fonts"));

    const CPage& in = *doc.GetSourcePage();
    const CPage& out = *doc.GetOutputPage();
    // Cells of the spooled page: columns and lines counted from 1.
    auto source = [&](int column, int line, int columns, int lines) {
        const int w = in.GetCellWidth();
        const int h = in.GetCellHeight();
        return kwvd::Rect((column - 1) * w, (line - 1) * h, (column - 1 + columns) * w, (line - 1 + lines) * h);
    };
    auto place = [&](int column, int line, int columns, int lines) {
        const int w = out.GetCellWidth();
        const int h = out.GetCellHeight();
        return kwvd::Rect((column - 1) * w, (line - 1) * h, (column - 1 + columns) * w, (line - 1 + lines) * h);
    };
    auto make = [&](int type, int side, const kwvd::Rect& rect, CFormElement* anchor, const char* description) {
        CFormElement* element = doc.CreateNewElement(type, side, rect, anchor);
        EXPECT_NE(element, nullptr) << description;
        if (element != nullptr) {
            element->SetAutoDescription(FALSE);
            CFormElement::SetDescription(QString::fromLatin1(description), element);
            element->Select(FALSE);
        }
        return element;
    };

    // The head: name and address from the report, the logo beside them.
    auto* name =
        static_cast<CFormTextElement*>(make(T::Text, PaneSide::Output, place(3, 2, 30, 2), nullptr, "Company name"));
    ASSERT_NE(name, nullptr);
    name->SetText(QStringLiteral("ACME PARTS LTD"));
    auto* image =
        static_cast<CFormImageElement*>(make(T::Image, PaneSide::Output, place(40, 1, 11, 4), nullptr, "Logo"));
    ASSERT_NE(image, nullptr);
    image->SetFixed(TRUE);
    image->SetImageName(logo);
    EXPECT_NE(image->GetImageIndex(), -1) << "the logo was loaded";
    make(T::Source, PaneSide::Input, source(2, 3, 36, 1), nullptr, "Company address");
    make(T::Source, PaneSide::Input, source(2, 6, 36, 2), nullptr, "Bill to");
    make(T::Source, PaneSide::Input, source(52, 2, 30, 2), nullptr, "Invoice and number");
    make(T::Source, PaneSide::Input, source(52, 6, 30, 1), nullptr, "Date");

    // The invoice number, named for the host and printed as a barcode.
    auto* number = static_cast<CFormVariableElement*>(
        make(T::Variable, PaneSide::Input, source(56, 3, 10, 1), nullptr, "Invoice number"));
    ASSERT_NE(number, nullptr);
    EXPECT_TRUE(number->SetName(QStringLiteral("INVNO")));
    ASSERT_EQ(doc.GetBarcodeManager()->Add(CBarcode(QStringLiteral("CODE39"))), 0);
    auto* barcode = static_cast<CFormBarcodeElement*>(
        make(T::Barcode, PaneSide::Input, source(56, 3, 10, 1), nullptr, "Invoice number barcode"));
    ASSERT_NE(barcode, nullptr);
    EXPECT_TRUE(barcode->SetBarcodeIndex(0) || barcode->GetBarcodeIndex() == 0);
    // Printed under the date, clear of the number it encodes.
    const kwvd::Rect under = place(58, 8, 1, 1);
    barcode->MoveDest(under.left, under.top, ElementMoveFlags::Left | ElementMoveFlags::Top, TRUE);
    EXPECT_EQ(barcode->GetDestRect().TopLeft(), under.TopLeft());

    // The item lines, drawn first and then moved into the loop that repeats
    // them down the page.
    make(T::Source, PaneSide::Input, source(2, 10, 80, 2), nullptr, "Column heads");
    CFormElement* items = make(T::Source, PaneSide::Input, source(2, 12, 80, 1), nullptr, "Item line");
    auto* loop = static_cast<CFormLoopElement*>(make(T::Loop, PaneSide::Input, source(1, 12, 82, 4), nullptr, "Items"));
    ASSERT_NE(items, nullptr);
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(loop->SetLoopMode(LoopMode::FixedHeight) || loop->GetLoopMode() == LoopMode::FixedHeight);
    EXPECT_TRUE(doc.MoveElement(loop, items, 1));

    // The totals, printed where the report has its TOTAL line.
    auto* total = static_cast<CFormConditionalElement*>(
        make(T::Conditional, PaneSide::Input, source(52, 20, 10, 1), nullptr, "Has a total"));
    ASSERT_NE(total, nullptr);
    EXPECT_TRUE(total->SetOperator(ConditionalOperator::Equal) || total->GetOperator() == ConditionalOperator::Equal);
    make(T::Source, PaneSide::Input, source(52, 18, 30, 3), total, "Totals");
    auto* thanks =
        static_cast<CFormTextElement*>(make(T::Text, PaneSide::Output, place(3, 24, 40, 1), total, "Thanks"));
    ASSERT_NE(thanks, nullptr);
    thanks->SetText(QStringLiteral("Thank you for your order."));

    doc.GetOutputDeviceManager()->AddDeviceByName(QStringLiteral("PRT01"), QStringLiteral("*SCS"));
}

// The README starts the designer on the sample document: it must open with
// the pages of the sample spooled file it was made from.
TEST(SampleDocument, OpensWithThePagesOfItsSpooledFile)
{
    AppTestEnvironment env;
    CWVDDesignerApp app(QuietEnvironment(env));
    ASSERT_TRUE(app.InitInstance({QStringLiteral("/NoSplash"), kSampleDocument}));
    CDesignerDoc* doc = app.GetDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(QFileInfo(doc->GetPathName()), QFileInfo(kSampleDocument));
    EXPECT_FALSE(doc->IsModified());

    CSpooledFile expected;
    ASSERT_TRUE(expected.ReadTextFile(CopyOfSampleSpool(env)));
    ASSERT_EQ(expected.GetPageCount(), 2);
    const CSpooledFile* held = doc->GetSpooledFile();
    ASSERT_NE(held, nullptr);
    ASSERT_EQ(held->GetPageCount(), expected.GetPageCount());
    for (int page = 1; page <= expected.GetPageCount(); ++page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(PageLines(*held, page), PageLines(expected, page));
    }
    EXPECT_TRUE(PageLines(*held, 1).join(u'\n').contains(QStringLiteral("NO. 004711")));
    EXPECT_GE(doc->GetElementList().GetCount(), 2);
}

// What the sample's two invoices must show, written out by hand: each on a
// page of its own, every line where its print control puts it, nothing
// printed over another line.
TEST(SampleSpooledFile, HoldsTwoInvoicesEachOnItsOwnPage)
{
    AppTestEnvironment env;
    CWVDDesignerApp app(QuietEnvironment(env));
    ASSERT_TRUE(app.InitInstance({QStringLiteral("/NoSplash")}));
    CSpooledFile file;
    ASSERT_TRUE(file.ReadTextFile(CopyOfSampleSpool(env)));
    ASSERT_EQ(file.GetPageCount(), 2);

    struct Line
    {
        int page;
        int number;
        const char* text; // blanks collapsed
    };
    const Line expected[] = {
        {1, 2, "ACME PARTS LTD INVOICE PAGE 1"},
        {1, 3, "12 HARBOUR ROAD, PORTSMOUTH NO. 004711"},
        {1, 6, "BILL TO: NORTHWIND TRADING DATE 03/04/25"},
        {1, 7, "4 MILL LANE, LEEDS"},
        {1, 10, "ITEM DESCRIPTION QTY UNIT PRICE AMOUNT"},
        {1, 12, "A-1001 HEX BOLT M8 X 40 200 0.12 24.00"},
        {1, 15, "C-0310 V-BELT A-42 4 6.10 24.40"},
        {1, 18, "SUBTOTAL 106.60"},
        {1, 19, "VAT 20% 21.32"},
        {1, 20, "TOTAL 127.92"},
        {2, 2, "ACME PARTS LTD INVOICE PAGE 1"},
        {2, 3, "12 HARBOUR ROAD, PORTSMOUTH NO. 004712"},
        {2, 6, "BILL TO: BLUE RIVER GARAGE DATE 03/04/25"},
        {2, 7, "22 STATION STREET, YORK"},
        {2, 13, "D-5510 AIR FILTER 5 7.75 38.75"},
        {2, 19, "VAT 20% 16.15"},
        {2, 20, "TOTAL 96.90"},
    };
    for (const Line& line : expected) {
        const QStringList page = PageLines(file, line.page);
        ASSERT_GT(page.size(), line.number) << "page " << line.page;
        EXPECT_EQ(page[line.number].simplified().toStdString(), line.text)
            << "page " << line.page << ", line " << line.number;
    }
    // The first and last lines that hold text, on both pages.
    for (int number = 1; number <= 2; ++number) {
        const QStringList page = PageLines(file, number);
        int first = -1;
        int last = -1;
        for (int i = 0; i < page.size(); ++i) {
            if (page[i].trimmed().isEmpty())
                continue;
            if (first < 0)
                first = i;
            last = i;
        }
        EXPECT_EQ(first, 2) << "page " << number;
        EXPECT_EQ(last, 20) << "page " << number;
    }
    app.ExitInstance();
}

// The committed sample is what our own code makes of the sample spooled
// file; KWVD_WRITE_SAMPLE=1 writes the rebuilt document over it.
TEST(SampleDocument, IsWhatOurCodeBuildsFromTheSpooledFile)
{
    AppTestEnvironment env;
    const bool writeSample = !qEnvironmentVariableIsEmpty("KWVD_WRITE_SAMPLE");
    const QString rebuilt = writeSample ? kSampleDocument : env.folder.filePath(QStringLiteral("sample.wvd"));
    const QString spool = writeSample ? kSampleSpool : CopyOfSampleSpool(env);
    const QString logo = writeSample ? kSampleLogo : env.folder.filePath(QStringLiteral("acmelogo.png"));
    ASSERT_TRUE(SampleLogo().save(logo));
    {
        CWVDDesignerApp app(QuietEnvironment(env));
        ASSERT_TRUE(app.InitInstance({QStringLiteral("/NoSplash")}));
        CDesignerDoc* doc = app.GetDocument();
        ASSERT_NE(doc, nullptr);
        BuildSampleInvoice(*doc, spool, logo);
        ASSERT_TRUE(doc->OnSaveDocument(rebuilt));
        app.ExitInstance();
    }

    struct Opened
    {
        QStringList page1;
        QStringList kinds;
    };
    auto open = [&](const QString& path) {
        Opened result;
        CWVDDesignerApp app(QuietEnvironment(env));
        EXPECT_TRUE(app.InitInstance({QStringLiteral("/NoSplash"), path}));
        if (CDesignerDoc* doc = app.GetDocument()) {
            result.page1 = PageLines(*doc->GetSpooledFile(), 1);
            for (CObject* object : doc->GetElementList())
                result.kinds << QString::number(static_cast<CFormElement*>(object)->GetType());
        }
        app.ExitInstance();
        return result;
    };
    const Opened committed = open(kSampleDocument);
    const Opened fresh = open(rebuilt);
    EXPECT_FALSE(committed.page1.isEmpty());
    EXPECT_EQ(committed.page1, fresh.page1);
    EXPECT_EQ(committed.kinds, fresh.kinds);
}

// The first start shows a finished form: every kind the sample is there to
// show, the logo found beside the document, a printer, and a JVX export.
TEST(SampleDocument, IsAFinishedInvoiceForm)
{
    AppTestEnvironment env;
    // The export translates its texts through the host library.
    CWVDDesignerApp::Environment withHost;
    withHost.serverLibraryFolders = QStringList{QStringLiteral(KWVD_MERROW2_DIR)};
    CWVDDesignerApp app(withHost);
    ASSERT_TRUE(app.InitInstance({QStringLiteral("/NoSplash"), kSampleDocument}));
    CDesignerDoc* doc = app.GetDocument();
    ASSERT_NE(doc, nullptr);

    std::multiset<int> kinds;
    std::function<void(const CObList&)> walk = [&](const CObList& list) {
        for (CObject* object : list) {
            auto* element = static_cast<CFormElement*>(object);
            kinds.insert(element->GetType());
            if (auto* container = dynamic_cast<CFormContainerElement*>(element))
                walk(container->GetChildList());
        }
    };
    walk(doc->GetElementList());
    using T = FormElementType;
    for (const int kind : {T::Text, T::Source, T::Loop, T::Conditional, T::Variable, T::Barcode, T::Image, T::Output})
        EXPECT_GE(kinds.count(kind), 1u) << FormElementType::DisplayName(kind).toStdString();

    const CFormLoopElement* loop = nullptr;
    const CFormImageElement* image = nullptr;
    for (CObject* object : doc->GetElementList()) {
        if (auto* found = dynamic_cast<CFormLoopElement*>(object))
            loop = found;
        if (auto* found = dynamic_cast<CFormImageElement*>(object))
            image = found;
    }
    ASSERT_NE(loop, nullptr);
    ASSERT_EQ(loop->GetChildList().GetCount(), 1);
    EXPECT_EQ(static_cast<CFormElement*>(loop->GetChildList().GetHead())->GetType(), int(T::Source));
    ASSERT_NE(image, nullptr);
    EXPECT_NE(image->GetImageIndex(), -1) << "the logo beside the document";
    EXPECT_GE(doc->GetOutputDeviceManager()->GetSlotCount(), 1);

    QString member;
    EXPECT_TRUE(doc->ExportJVXFile(env.folder.filePath(QStringLiteral("INVOICE.JVX")), member, 18));
    EXPECT_TRUE(QFileInfo(env.folder.filePath(QStringLiteral("INVOICE.JVX"))).size() > 0);
    EXPECT_TRUE(env.MessageTexts().isEmpty()) << env.MessageTexts().join(u'|').toStdString();
    app.ExitInstance();
}

} // namespace

// The device's numbers: positions an Address child may give, the numbered
// settings and the values stored as they come.

#include "designer/output/OutputDevice.h"
#include "designer/output/OutputDeviceStoring.h"

#include "designer/elements/FormOutputElement.h"
#include "designer/output/OutputDeviceTypeTable.h"
#include "platform/framework/Archive.h"
#include "platform/framework/Collections.h"

#include <QStringList>

#include <algorithm>
#include <climits>
#include <initializer_list>

// ---------------------------------------------------------------- address-bound positions

int COutputDevice::GetBoundPosition(int settingId, int& stored, int part)
{
    kwvd::Rect cells;
    if (!GetAddressCells(settingId, cells))
        return stored;
    stored = 0;
    switch (part) {
    case Line:
        return cells.top;
    case Column:
        return cells.left;
    default:
        return cells.Width();
    }
}

BOOL COutputDevice::SetBoundPosition(int settingId, int& stored, int part, int value, int maximum)
{
    kwvd::Rect cells;
    if (GetAddressCells(settingId, cells)) {
        switch (part) {
        case Line:
            if (cells.top == value && cells.bottom == value + 1)
                return FALSE;
            cells.top = value;
            cells.bottom = value + 1;
            break;
        case Column:
            if (cells.left == value)
                return FALSE;
            cells.Offset(value - cells.left, 0);
            break;
        default:
            if (cells.Width() == value)
                return FALSE;
            cells.right = cells.left + value;
            break;
        }
        SetAddressCells(settingId, cells);
        stored = 0;
        return TRUE;
    }
    return StoreInt(stored, value, 0, maximum);
}

int COutputDevice::GetFirstPageLine()
{
    return GetBoundPosition(AddressFieldCode::FirstPage, m_f.firstPageLine, Line);
}
int COutputDevice::GetFirstPageColumn()
{
    return GetBoundPosition(AddressFieldCode::FirstPage, m_f.firstPageColumn, Column);
}
int COutputDevice::GetFirstPageWidth()
{
    return GetBoundPosition(AddressFieldCode::FirstPage, m_f.firstPageWidth, Width);
}
int COutputDevice::GetDestinationLine()
{
    return GetBoundPosition(AddressFieldCode::Destination, m_f.destinationLine, Line);
}
int COutputDevice::GetDestinationColumn()
{
    return GetBoundPosition(AddressFieldCode::Destination, m_f.destinationColumn, Column);
}
int COutputDevice::GetDestinationWidth()
{
    return GetBoundPosition(AddressFieldCode::Destination, m_f.destinationWidth, Width);
}
BOOL COutputDevice::SetFirstPageLine(int v)
{
    return SetBoundPosition(AddressFieldCode::FirstPage, m_f.firstPageLine, Line, v, 999);
}
BOOL COutputDevice::SetFirstPageColumn(int v)
{
    return SetBoundPosition(AddressFieldCode::FirstPage, m_f.firstPageColumn, Column, v, 999);
}
BOOL COutputDevice::SetFirstPageWidth(int v)
{
    return SetBoundPosition(AddressFieldCode::FirstPage, m_f.firstPageWidth, Width, v, 999);
}
BOOL COutputDevice::SetDestinationLine(int v)
{
    return SetBoundPosition(AddressFieldCode::Destination, m_f.destinationLine, Line, v, 999);
}
BOOL COutputDevice::SetDestinationColumn(int v)
{
    return SetBoundPosition(AddressFieldCode::Destination, m_f.destinationColumn, Column, v, 999);
}
BOOL COutputDevice::SetDestinationWidth(int v)
{
    return SetBoundPosition(AddressFieldCode::Destination, m_f.destinationWidth, Width, v, 256);
}

// ---------------------------------------------------------------- numbers

int COutputDevice::LeadingInteger(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n
           && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n' || text[i] == u'\r' || text[i] == u'\v'
               || text[i] == u'\f'))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    long long value = 0;
    while (i < n && text[i] >= u'0' && text[i] <= u'9') {
        if (value <= INT_MAX)
            value = value * 10 + (text[i].unicode() - u'0');
        ++i;
    }
    if (negative)
        value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

BOOL COutputDevice::SetLPI(int value)
{
    if (value == m_f.linesPerInch || value < -1 || value > 15)
        return FALSE;
    int snapped = -1;
    if (value >= 0 && value <= 3)
        snapped = 3;
    else if (value <= 5 && value >= 4)
        snapped = 4;
    else if (value >= 6 && value <= 7)
        snapped = 6;
    else if (value == 8)
        snapped = 8;
    else if (value >= 9 && value <= 10)
        snapped = 9;
    else if (value >= 11)
        snapped = 12;
    m_f.linesPerInch = snapped;
    return TRUE;
}

BOOL COutputDevice::SetCPI(int value)
{
    if (value == m_f.charsPerInch || value < -1 || value > 20)
        return FALSE;
    int snapped = -1;
    if (value >= 0 && value <= 7)
        snapped = 5;
    else if (value >= 8 && value <= 11)
        snapped = 10;
    else if (value == 12)
        snapped = 12;
    else if (value >= 13 && value <= 14)
        snapped = 13;
    else if (value == 15)
        snapped = 15;
    else if (value >= 16 && value <= 17)
        snapped = 16;
    else if (value >= 18)
        snapped = 20;
    m_f.charsPerInch = snapped;
    return TRUE;
}

BOOL COutputDevice::SetLPIText(const QString& text)
{
    return SetLPI(text == kDoc ? -1 : LeadingInteger(text));
}

BOOL COutputDevice::SetCPIText(const QString& text)
{
    return SetCPI(text == kDoc ? -1 : LeadingInteger(text));
}

void COutputDevice::GetCPIText(QString& out)
{
    switch (m_f.charsPerInch) {
    case 5:
    case 10:
    case 12:
    case 15:
    case 18:
    case 20:
        out = QString::number(m_f.charsPerInch);
        return;
    case 13:
        out = QStringLiteral("13.3");
        return;
    case 16:
        out = QStringLiteral("16.7");
        return;
    default:
        m_f.charsPerInch = -1;
        out = kDoc;
        return;
    }
}

BOOL COutputDevice::SetPageHeight(const QString& text)
{
    return StoreInt(m_f.pageHeight, text.isEmpty() ? 0 : LeadingInteger(text), 0, 255);
}

BOOL COutputDevice::SetPageWidth(const QString& text)
{
    return StoreInt(m_f.pageWidth, text.isEmpty() ? 0 : LeadingInteger(text), 0, 374);
}

BOOL COutputDevice::SetStartLine(const QString& text)
{
    return StoreInt(m_f.startLine, text.isEmpty() ? 0 : LeadingInteger(text), 0, 999);
}

BOOL COutputDevice::SetNoPrintBorder(const QString& text)
{
    int value = 0;
    if (text == kDoc)
        value = -1;
    else if (!text.isEmpty())
        value = LeadingInteger(text);
    return StoreInt(m_f.noPrintBorder, value, -1, 2880);
}

void COutputDevice::RotationFromText(int type, const QString& text, int& rotation)
{
    rotation = OutputRotation::Document;
    if (type == OutputDeviceType::Scs) {
        if (text == QLatin1StringView("*AUTO"))
            rotation = OutputRotation::Auto;
        else if (text == QLatin1StringView("*DEVD"))
            rotation = OutputRotation::DeviceDefault;
        else if (text == QLatin1StringView("0"))
            rotation = OutputRotation::Portrait;
        else if (text == QLatin1StringView("90"))
            rotation = OutputRotation::Landscape;
        return;
    }
    if (text == QLatin1StringView("0"))
        rotation = OutputRotation::Portrait;
    else if (text == QLatin1StringView("1"))
        rotation = OutputRotation::Landscape;
}

BOOL COutputDevice::SetRotationText(const QString& text)
{
    int rotation = OutputRotation::Document;
    RotationFromText(m_f.type, text, rotation);
    if (rotation == m_f.rotation)
        return FALSE;
    if (m_f.type != OutputDeviceType::Scs && rotation != OutputRotation::Portrait
        && rotation != OutputRotation::Landscape && rotation != OutputRotation::Document)
        return FALSE;
    m_f.rotation = rotation;
    return TRUE;
}

void COutputDevice::GetRotationText(int& rotation, QString& out) const
{
    if (m_f.type == OutputDeviceType::Scs) {
        // By rotation code, Portrait to DeviceDefault.
        static const char* const texts[] = {"0", "90", "*AUTO", "*DEVD"};
        if (rotation >= OutputRotation::Portrait && rotation <= OutputRotation::DeviceDefault) {
            out = QLatin1StringView(texts[rotation]);
            return;
        }
    } else if (rotation == OutputRotation::Portrait || rotation == OutputRotation::Landscape) {
        out = QString::number(rotation);
        return;
    }
    rotation = OutputRotation::Document;
    out = kDoc;
}

void COutputDevice::GetDestinationTypeText(int code, QString& out) const
{
    const int type = m_f.type;
    switch (code) {
    case 1:
        if (type >= OutputDeviceType::Scs && type <= OutputDeviceType::Hpt)
            out = QStringLiteral("Output Queue");
        else if (type == OutputDeviceType::Fax)
            out = QStringLiteral("Fax Number");
        else if (type == OutputDeviceType::Email)
            out = QStringLiteral("Email Address");
        return;
    case 2:
        out = QStringLiteral("Directory Entry");
        return;
    case 3:
        out = QStringLiteral("Fax Number (R Align)");
        return;
    case 4:
        out = QStringLiteral("Exit Program");
        return;
    case 5:
        if (type >= OutputDeviceType::Scs && type <= OutputDeviceType::Hpt)
            out = QStringLiteral("Output Queue (Delete)");
        else if (type == OutputDeviceType::Email)
            out = QStringLiteral("Email Address (Delete)");
        else
            out = QStringLiteral("Fax Number (Delete)");
        return;
    case 6:
        out = QStringLiteral("Exit Program (Delete)");
        return;
    case 7:
        out = QStringLiteral("Directory Entry (Delete)");
        return;
    case 8:
        out = QStringLiteral("Fax Number (R Align Delete)");
        return;
    default:
        out = QStringLiteral("None");
        return;
    }
}

void COutputDevice::DestinationTypeFromText(const QString& text, int& code)
{
    struct Row
    {
        const char* text;
        int code;
    };
    static const Row rows[] = {
        {"Directory Entry", 2},
        {"Directory Entry (Delete)", 7},
        {"Fax Number (R Align)", 3},
        {"Fax Number (R Align Delete)", 8},
        {"Exit Program", 4},
        {"Exit Program (Delete)", 6},
        {"Fax Number (Delete)", 5},
        {"Email Address (Delete)", 5},
        {"Output Queue (Delete)", 5},
        {"Email Address", 1},
        {"Fax Number", 1},
        {"Output Queue", 1},
    };
    code = 0;
    for (const Row& row : rows) {
        if (text == QLatin1StringView(row.text)) {
            code = row.code;
            return;
        }
    }
}

BOOL COutputDevice::SetDestinationTypeText(const QString& text)
{
    int code = 0;
    DestinationTypeFromText(text, code);
    if (code == m_f.destinationType)
        return FALSE;
    m_f.destinationType = code;
    return TRUE;
}

void COutputDevice::ParseDrawer(const QString& text, int& drawer)
{
    if (text == QLatin1StringView("*E1")) {
        drawer = 0;
        return;
    }
    drawer = LeadingInteger(text);
    if (drawer <= 0 || drawer >= 256)
        drawer = 1;
}

// ---------------------------------------------------------------- direct values

BOOL COutputDevice::GetPdfFlag(int index) const
{
    if (index < 1 || index > 8)
        return FALSE;
    return m_f.pdfFlags[index - 1] ? TRUE : FALSE;
}

BOOL COutputDevice::SetHold(BOOL hold)
{
    return StoreInt(m_f.hold, hold ? 1 : 0, 0, 1);
}
BOOL COutputDevice::SetSave(BOOL save)
{
    return StoreInt(m_f.save, save ? 1 : 0, 0, 1);
}
BOOL COutputDevice::SetDrawer(int drawer)
{
    return StoreInt(m_f.drawer, drawer, 0, 255);
}
BOOL COutputDevice::SetCopies(int copies)
{
    return StoreInt(m_f.copies, copies, 0, 255);
}
BOOL COutputDevice::SetPriority(int priority)
{
    return StoreInt(m_f.priority, priority, 0, 3);
}
BOOL COutputDevice::SetPublicAuthority(int authority)
{
    return StoreInt(m_f.publicAuthority, authority, 1, 3);
}
BOOL COutputDevice::SetDisplayPort(int port)
{
    return StoreInt(m_f.displayPort, port, 0, 65535);
}
BOOL COutputDevice::SetConfirmationType(int type)
{
    if (type != 0 && type != 10 && type != 20 && type != 30)
        return FALSE;
    return StoreInt(m_f.confirmationType, type, 0, 30);
}
BOOL COutputDevice::SetImageOffsetPortrait(QPoint o)
{
    return StoreOffset(m_f.imageOffsetPortrait, o);
}
BOOL COutputDevice::SetImageOffsetLandscape(QPoint o)
{
    return StoreOffset(m_f.imageOffsetLandscape, o);
}
BOOL COutputDevice::SetTextOffsetPortrait(QPoint o)
{
    return StoreOffset(m_f.textOffsetPortrait, o);
}
BOOL COutputDevice::SetTextOffsetLandscape(QPoint o)
{
    return StoreOffset(m_f.textOffsetLandscape, o);
}
BOOL COutputDevice::SetPageWidthTwips(int twips)
{
    return StoreInt(m_f.pageWidthTwips, twips, -1, 999999);
}
BOOL COutputDevice::SetPageHeightTwips(int twips)
{
    return StoreInt(m_f.pageHeightTwips, twips, -1, 999999);
}
BOOL COutputDevice::SetPdfSecurity(BOOL on)
{
    return StoreInt(m_f.pdfSecurity, on ? 1 : 0, 0, 1);
}
BOOL COutputDevice::SetPdfFlag(int index, BOOL on)
{
    if (index < 1 || index > 8)
        return FALSE;
    return StoreInt(m_f.pdfFlags[index - 1], on ? 1 : 0, 0, 1);
}

#pragma once
// The values the Image, Resource and General pages refuse, the way the user
// puts each in, and the ways the user closes the box: one table for the
// sheet offscreen and in the desktop lane.

#include "designer/views/pages/ui/tests/ImageKindSheetFixture.h"
#include "platform/ui/DialogModel.h"
#include "tests/support/RealDialogs.h"

#include <functional>
#include <ostream>

// ---------------------------------------------------------------- refused values

// A value the page refuses brings up one box, whichever way the user closes
// it, and no other after it: not when the box took the activation from a
// field that checks its value on losing the focus, nor when the element is
// selected again (as the explorer does when the main window has the
// activation back). The field then has the focus with its text selected, so
// what the user types next replaces it and is what the element gets.

// How the user puts the refused value in and leaves it.
enum class Entry {
    TypedThenTab,
    TypedThenEnter, // the user stays in the field
    TypedThenClick, // into another field that checks its value on losing the focus
    Pasted, // a page that checks as the text changes; too long to type (the field takes its largest value first)
};

struct RefusedValueCase
{
    const char* name;
    std::function<CFormElement*(ImageKindSheetTest&)> make;
    int page;     // 0 the General page, 1 the element's own
    int jpegList; // the format list set to JPEG, which turns the field on; 0 for none
    int field;
    QString refused;
    Entry entry;
    int clicked; // for TypedThenClick
    QString message;
    QString corrected; // typed over the selection after the box
    std::function<int(ImageKindSheetTest&, CFormElement*)> stored;
};

inline void PrintTo(const RefusedValueCase& c, std::ostream* os)
{
    *os << c.name;
}

// How the user closes the box.
struct BoxAnswer
{
    const char* name;
    std::function<DialogAnswer()> answer;
};

inline void PrintTo(const BoxAnswer& a, std::ostream* os)
{
    *os << a.name;
}

inline const QString kQualityRange =
    DialogCheckText(DialogCheckMessage::IntegerRange, QStringLiteral("0"), QStringLiteral("100"));
inline const QString kNotAnInteger = DialogCheckText(DialogCheckMessage::Integer);

inline int ImageQuality(ImageKindSheetTest&, CFormElement* e)
{
    return int(static_cast<CFormImageElement*>(e)->GetImageQuality());
}

inline const RefusedValueCase kRefusedValueCases[] = {
    {"image_quality", [](ImageKindSheetTest& t) { return t.FixedImage(); }, 1, CImagePropPage::IDC_FORMAT,
     CImagePropPage::IDC_QUALITY, QStringLiteral("101"), Entry::TypedThenTab, 0, kQualityRange, QStringLiteral("75"),
     ImageQuality},
    {"image_quality_entered", [](ImageKindSheetTest& t) { return t.FixedImage(); }, 1, CImagePropPage::IDC_FORMAT,
     CImagePropPage::IDC_QUALITY, QStringLiteral("101"), Entry::TypedThenEnter, 0, kQualityRange, QStringLiteral("75"),
     ImageQuality},
    {"image_quality_then_file_name", [](ImageKindSheetTest& t) { return t.FixedImage(); }, 1,
     CImagePropPage::IDC_FORMAT, CImagePropPage::IDC_QUALITY, QStringLiteral("101"), Entry::TypedThenClick,
     CImagePropPage::IDC_FILE_NAME, kQualityRange, QStringLiteral("75"), ImageQuality},
    {"resource_quality", [](ImageKindSheetTest& t) { return t.ResourceOnNewFile("form.bmp"); }, 1,
     CResourcePropPage::IDC_FORMAT, CResourcePropPage::IDC_QUALITY, QStringLiteral("101"), Entry::TypedThenTab, 0,
     kQualityRange, QStringLiteral("75"),
     [](ImageKindSheetTest&, CFormElement* e) {
         return static_cast<CFormResourceElement*>(e)->GetResource()->GetQuality();
     }},
    {"general_column", [](ImageKindSheetTest& t) { return t.FixedImage(); }, 0, 0, CGeneralPropPage::IDC_COLUMN,
     QStringLiteral("99999999999"), Entry::Pasted, 0, kNotAnInteger, QStringLiteral("12"),
     [](ImageKindSheetTest& t, CFormElement* e) { return t.ColumnOf(e); }},
    {"general_line_offset", [](ImageKindSheetTest& t) { return t.FixedImage(); }, 0, 0,
     CGeneralPropPage::IDC_LINE_OFFSET, QStringLiteral("99999999999"), Entry::Pasted, 0, kNotAnInteger,
     QStringLiteral("5"), [](ImageKindSheetTest& t, CFormElement* e) { return t.LineOffsetOf(e); }},
};

inline const BoxAnswer kBoxAnswers[] = {
    {"ok", [] { return DialogAnswer::Button(QStringLiteral("OK")); }},
    {"enter", [] { return DialogAnswer::Key(Qt::Key_Return); }},
    {"escape", [] { return DialogAnswer::Key(Qt::Key_Escape); }},
};

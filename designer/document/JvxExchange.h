#pragma once
// What the JVX export and import of a whole document share: the header
// line's fields, the translators of one exchange and the texts of its
// errors.

#include "designer/document/jvx/FixedLenNum.h"
#include "designer/document/jvx/FixedLenString.h"
#include "designer/document/jvx/FixedLenUserString.h"

#include <QString>

#include <array>
#include <exception>

class CDesignerDoc;
class CJVXArchive;
class ITranslator;

namespace jvxexchange {

// From this version the header word is EBCDIC and the text is translated.
constexpr int kFirstHostVersion = 19;

// With debug services on, the error's own report (none for a cancel the
// user already answered).
void ReportDebug(const std::exception_ptr& error);
// The error's text for a message box; empty when it has none.
QString ErrorText(const std::exception_ptr& error);

// The translators of one exchange: taken off the archive and out of
// UserDataTranslator, then deleted, on every way out.
class ExchangeTranslators
{
public:
    explicit ExchangeTranslators(CJVXArchive& ar) : m_ar(ar) {}
    ~ExchangeTranslators();
    ExchangeTranslators(const ExchangeTranslators&) = delete;
    ExchangeTranslators& operator=(const ExchangeTranslators&) = delete;

    void MakeSystem(int mode);
    void MakeUser(int mode, int ccsid);

private:
    CJVXArchive& m_ar;
    ITranslator* m_pSystem = nullptr;
    ITranslator* m_pUser = nullptr;
    bool m_systemFailed = false;
};

// Fields 1 to 15 of the header line at the widths the host reads them,
// whatever widths the document keeps for its own fields (a WVD file stores
// and restores its own). Reading fills these copies, which reach the
// document once the sections before the element records were read.
class JvxHeaderLine
{
public:
    // The document's values, cut to the line's widths.
    explicit JvxHeaderLine(CDesignerDoc& doc);
    JvxHeaderLine() = default;

    // Version 1 has 57 characters of fields the host no longer knows in place
    // of fields 10 to 12, then field 13 and one character more before field
    // 14.
    void Exchange(CJVXArchive& ar, int version);
    // The fields a file of the version holds go into the document's own.
    void ApplyTo(CDesignerDoc& doc, int version);

    CFixedLenUserString wvdName{10};
    CFixedLenUserString description{50};
    CFixedLenUserString firstPageText{30};
    CFixedLenNum firstPageLine{2};
    CFixedLenNum firstPageColumn{3};
    CFixedLenNum firstPageWidth{2};
    CFixedLenString firstPageCompare{2};
    CFixedLenString ignoreFirstPage{1};
    CFixedLenNum firstPage{3};
    CFixedLenNum lastPage{3};
    CFixedLenString orientation{1};
    CFixedLenNum border{5};
    CFixedLenString fontGroup{8};
    CFixedLenString resourceLibrary{8};
    CFixedLenString docTypeDigit{1};

private:
    template <class Field>
    struct Pair
    {
        Field* doc;
        Field* line;
        int firstVersion;
    };
    using TextPair = Pair<CFixedLenString>;
    using NumberPair = Pair<CFixedLenNum>;

    std::array<TextPair, 9> Texts(CDesignerDoc& doc);
    std::array<NumberPair, 6> Numbers(CDesignerDoc& doc);
};

} // namespace jvxexchange

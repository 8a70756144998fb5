// The JVX file's frame: the header word that names the version, and what
// the export and the import share of the header line, the translators and
// the texts of errors.

#include "designer/document/JvxExchange.h"

#include "designer/document/DesignerDoc.h"
#include "designer/document/DocumentFileMessages.h"
#include "designer/document/TranslatorFactory.h"
#include "designer/document/jvx/APRTPDMRec.h"
#include "designer/document/jvx/JVXArchive.h"
#include "designer/preferences/Preferences.h"
#include "hostaccess/api/Translator.h"
#include "platform/framework/Exceptions.h"
#include "platform/ui/MessageFormat.h"
#include "platform/ui/PromptHelpers.h"
#include "platform/ui/PromptService.h"

#include <QFileInfo>

using jvxexchange::kFirstHostVersion;

namespace {

constexpr int kHostCcsidForSystemText = 285;
constexpr BYTE kEbcdicJvx[3] = {0xD1, 0xE5, 0xE7};
constexpr BYTE kEbcdicZero = 0xF0;

int Notify(CDesignerDoc* doc, const QString& text)
{
    if (doc != nullptr)
        return doc->NotifyUser(text, MB_OK | MB_ICONEXCLAMATION, IDOK);
    return AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

namespace jvxexchange {

void ReportDebug(const std::exception_ptr& error)
{
    if (!Preferences().EnableDebugServices || !error)
        return;
    try {
        std::rethrow_exception(error);
    } catch (const CException& e) {
        // A cancel the user already answered has no report of its own.
        if (!e.GetErrorMessage().isEmpty())
            ReportError(e);
    } catch (...) {
    }
}

QString ErrorText(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const CException& e) {
        return e.GetErrorMessage();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (const JvxRecordNotHere& e) {
        return e.reason;
    } catch (...) {
    }
    return QString();
}

ExchangeTranslators::~ExchangeTranslators()
{
    SetUserDataTranslator(nullptr);
    m_ar.SetTranslator(nullptr);
    delete m_pSystem;
    delete m_pUser;
}

void ExchangeTranslators::MakeSystem(int mode)
{
    m_pSystem = CreateModelTranslator(mode);
    m_systemFailed = m_pSystem == nullptr;
    if (m_pSystem != nullptr)
        m_pSystem->SetHostCCSID(kHostCcsidForSystemText);
    m_ar.SetTranslator(m_pSystem);
}

void ExchangeTranslators::MakeUser(int mode, int ccsid)
{
    // The same call failed for the system's texts and has said so.
    if (m_systemFailed)
        return;
    m_pUser = CreateModelTranslator(mode);
    if (m_pUser != nullptr)
        m_pUser->SetHostCCSID(ccsid);
    SetUserDataTranslator(m_pUser);
}

JvxHeaderLine::JvxHeaderLine(CDesignerDoc& doc)
{
    for (const TextPair& pair : Texts(doc))
        pair.line->SetValue(pair.doc->GetValue());
    for (const NumberPair& pair : Numbers(doc))
        pair.line->SetValue(static_cast<int>(pair.doc->GetValue()));
}

void JvxHeaderLine::Exchange(CJVXArchive& ar, int version)
{
    wvdName.ExchangeJVX(ar);
    description.ExchangeJVX(ar);
    firstPageText.ExchangeJVX(ar);
    firstPageLine.ExchangeJVX(ar);
    firstPageColumn.ExchangeJVX(ar);
    firstPageWidth.ExchangeJVX(ar);
    firstPageCompare.ExchangeJVX(ar);
    ignoreFirstPage.ExchangeJVX(ar);
    firstPage.ExchangeJVX(ar);
    if (version == 1) {
        for (int width : {4, 10, 10, 10, 1, 1, 10, 10, 1}) {
            CFixedLenString old(width);
            old.ExchangeJVX(ar);
        }
        fontGroup.ExchangeJVX(ar);
        CFixedLenString old(1);
        old.ExchangeJVX(ar);
    } else {
        lastPage.ExchangeJVX(ar);
        orientation.ExchangeJVX(ar);
        border.ExchangeJVX(ar);
        fontGroup.ExchangeJVX(ar);
    }
    resourceLibrary.ExchangeJVX(ar);
    if (version >= 10)
        docTypeDigit.ExchangeJVX(ar);
}

void JvxHeaderLine::ApplyTo(CDesignerDoc& doc, int version)
{
    // The document keeps its own type: the digit stays as the type says.
    for (const TextPair& pair : Texts(doc))
        if (version >= pair.firstVersion && pair.line != &docTypeDigit)
            pair.doc->SetValue(pair.line->GetValue());
    for (const NumberPair& pair : Numbers(doc)) {
        if (version < pair.firstVersion)
            continue;
        pair.doc->SetValue(static_cast<int>(pair.line->GetValue()));
        pair.doc->SetEmpty(pair.line->IsEmpty());
    }
}

std::array<JvxHeaderLine::TextPair, 9> JvxHeaderLine::Texts(CDesignerDoc& doc)
{
    return {{{&doc.WvdName(), &wvdName, 1},
             {&doc.Description(), &description, 1},
             {&doc.FirstPageText(), &firstPageText, 1},
             {&doc.FirstPageCompare(), &firstPageCompare, 1},
             {&doc.IgnoreFirstPage(), &ignoreFirstPage, 1},
             {&doc.OrientationDigit(), &orientation, 2},
             {&doc.FontGroupName(), &fontGroup, 1},
             {&doc.ResourceLibrary(), &resourceLibrary, 1},
             {&doc.DocTypeDigit(), &docTypeDigit, 10}}};
}

std::array<JvxHeaderLine::NumberPair, 6> JvxHeaderLine::Numbers(CDesignerDoc& doc)
{
    return {{{&doc.FirstPageTextLine(), &firstPageLine, 1},
             {&doc.FirstPageTextColumn(), &firstPageColumn, 1},
             {&doc.FirstPageTextWidth(), &firstPageWidth, 1},
             {&doc.FirstPageToProcess(), &firstPage, 1},
             {&doc.LastPageToProcess(), &lastPage, 2},
             {&doc.NoPrintBorder(), &border, 2}}};
}

} // namespace jvxexchange

BYTE SerializeJVXHeader(CJVXArchive& ar)
{
    if (ar.IsStoring()) {
        int version = ar.GetVersion();
        if (version <= 0 || version > CJVXArchive::kLastVersion)
            version = CJVXArchive::kLastVersion;
        ar.SetVersion(version);
        if (version >= kFirstHostVersion) {
            // Raw bytes: the host recognises the file before any translation.
            const BYTE word[6] = {kEbcdicJvx[0],
                                  kEbcdicJvx[1],
                                  kEbcdicJvx[2],
                                  static_cast<BYTE>(kEbcdicZero + version / 100),
                                  static_cast<BYTE>(kEbcdicZero + version / 10 % 10),
                                  static_cast<BYTE>(kEbcdicZero + version % 10)};
            ar.WriteBytes(word, sizeof word);
        } else {
            CFixedLenString magic(3);
            magic.SetValue(QStringLiteral("JVX"));
            magic.ExchangeJVX(ar);
            CFixedLenNum number(3);
            number.SetValue(version);
            number.ExchangeJVX(ar);
        }
        return static_cast<BYTE>(version);
    }

    CDesignerDoc* doc = ar.GetDocument();
    const QString path = ar.GetFilePath();
    const LONG start = ar.Seek(0, CFile::current);
    BYTE word[6] = {};
    if (ar.ReadBytes(word, sizeof word) < sizeof word) {
        Notify(doc, ErrorReadingFileMessage(path));
        return 0;
    }

    int version = 0;
    if (word[0] == kEbcdicJvx[0] && word[1] == kEbcdicJvx[1] && word[2] == kEbcdicJvx[2]) {
        version = 100 * (word[3] - kEbcdicZero) + 10 * (word[4] - kEbcdicZero) + (word[5] - kEbcdicZero);
        if (version < kFirstHostVersion || version > 255)
            version = 0;
    } else if (word[0] == 'J' && word[1] == 'V' && word[2] == 'X') {
        // The digits follow the number field's reading rule.
        ar.Seek(start + 3, CFile::begin);
        const int eightBit = ar.GetVersion();
        ar.SetVersion(1);
        CFixedLenNum number(3);
        try {
            number.ExchangeJVX(ar);
        } catch (...) {
            ar.SetVersion(eightBit);
            throw;
        }
        ar.SetVersion(eightBit);
        ar.Seek(start + 6, CFile::begin);
        version = static_cast<int>(number.GetValue());
        // An 8-bit file is never of a host version; nor is one below 1.
        if (version >= kFirstHostVersion || version < 1)
            version = 0;
    } else {
        ar.Seek(start, CFile::begin);
        version = 1;
    }

    if (version == 0) {
        Notify(doc, ErrorReadingFileMessage(path));
        return 0;
    }
    if (version > CJVXArchive::kLastVersion) {
        Notify(doc, FormatMessageText(QStringLiteral("Cannot read document \"%1\".  Document was created by a newer "
                                                     "version of KWVD Designer."),
                                      QFileInfo(path).fileName()));
        return 0;
    }
    ar.SetVersion(version);
    return static_cast<BYTE>(version);
}

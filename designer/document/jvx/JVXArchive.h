#pragma once
// The reader and writer of the JVX file's fixed-width text over an open file.
//
// Up to version 18 a character is one byte of Windows-1252 text. From
// version 19 every character passes through the translator in force, which
// turns it into host bytes and back; with no translator the characters go
// to the file as raw UTF-16LE. Lines end in CR LF in the same form.
//
// The archive owns nothing: the file, the document and the translators stay
// their owners'.

#include "designer/document/jvx/RawLine.h"
#include "platform/framework/SafeFileSave.h"
#include "platform/framework/Types.h"

#include <QString>

#include <QList>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

class CAPRTPDMRec;
class CDesignerDoc;
class CFile;
class ITranslator;

class CJVXArchive final
{
public:
    enum Mode : int {
        store = 1,
        load = 2
    };

    static constexpr int kLastEightBitVersion = 18;
    // The newest form of the file, written by default.
    static constexpr int kLastVersion = 28;

    // file and doc may be null; without a file every read gives 0
    // characters and every write does nothing.
    CJVXArchive(int version, int mode, CDesignerDoc* doc, CFile* file);
    ~CJVXArchive();

    CJVXArchive(const CJVXArchive&) = delete;
    CJVXArchive& operator=(const CJVXArchive&) = delete;

    // Asked for every field of every record: answered inline.
    int GetVersion() const { return m_nVersion; }
    void SetVersion(int version) { m_nVersion = version; }
    BOOL IsStoring() const { return m_nMode == store ? TRUE : FALSE; }
    BOOL IsLoading() const { return m_nMode == load ? TRUE : FALSE; }

    UINT ReadBytes(void* buffer, UINT count);
    void WriteBytes(const void* buffer, UINT count);

    // Reads an n-character field into text; returns the characters read,
    // fewer than n only at the end of the data. The string's block is reused
    // when it is large enough.
    int ReadText(QString& text, int n);
    // Writes exactly n characters: the first n of text, blanks after a
    // shorter one.
    void WriteText(const QString& text, int n)
    {
        // constData, not utf16(): that one copies a string it does not own
        // (literals, the null string) to end it in a zero.
        const auto* units = reinterpret_cast<const char16_t*>(text.constData());
        if (IsRawLine() && n > 0) {
            PutRawField(units, text.size(), n);
            return;
        }
        WriteField(units, text.size(), n);
    }
    // The same for text of plain ASCII characters (digits, signs).
    void WriteAscii(std::string_view text, int n)
    {
        if (IsRawLine() && n > 0) {
            PutRawField(text.data(), static_cast<qsizetype>(text.size()), n);
            return;
        }
        WriteField(text.data(), static_cast<qsizetype>(text.size()), n);
    }
    // Writes value in exactly n digits, zeros first; the caller sees to
    // value < 10^n.
    void WriteDigits(std::uint32_t value, int n)
    {
        if (IsRawLine() && n > 0 && static_cast<size_t>(n) <= jvxraw::kDigitsWidth) {
            jvxraw::PutDigits(LineRoom(static_cast<size_t>(n) * 2), value, n);
            return;
        }
        WriteDigitsSlowly(value, n);
    }

    // Room for a whole line of count characters when the line is gathered
    // as raw UTF-16LE, for a record that puts its fields in one after the
    // other with the writers of RawLine.h; null when the characters must go
    // field by field through the general writers (a translator, 8-bit text,
    // no file, no line begun).
    unsigned char* RawLineRoom(size_t count) { return IsRawLine() ? LineRoom(count * 2) : nullptr; }
    // Reads up to n characters into buffer, as ReadText does.
    int ReadCharacters(char16_t* buffer, int n);

    // While set, a field read stops at a line end (CR or LF) and leaves it
    // to ReadLineEnd: that field's remaining characters, and every field
    // read after it before the line end, read as blanks. The host drops the
    // trailing blanks of the lines it writes.
    bool SetLineBoundFields(bool bound)
    {
        m_lineEndMet = false;
        return std::exchange(m_lineBound, bound);
    }
    // A line-bound field met the line end since SetLineBoundFields.
    bool LineEndMet() const { return m_lineEndMet; }
    // What one character takes in the file: raw UTF-16 two bytes, 8-bit
    // and host text one.
    LONG BytesPerCharacter() const { return (IsEightBit() || m_pTranslator != nullptr) ? 1 : 2; }

    // Gathers what is written up to the next WriteLineEnd and hands it to
    // the file in one write there (a record line of many fields). A Seek
    // hands over what is gathered so far.
    void BeginLine();
    // From now on what is written is held and handed to the file in blocks
    // of many lines: when a block is full, before anything reaches the file
    // another way, and at Flush, which the writer must call before it
    // closes the file. Memory stays one block, whatever the file's size.
    void HoldLines();
    // Hands what is held to the file.
    void Flush();

    // Accepts CR LF; after a lone CR or LF the character that followed is
    // given back to begin the next field. Anything else, the end of the
    // data included, raises CArchiveException badIndex.
    void ReadLineEnd();
    void WriteLineEnd();

    // from is CFile::begin, current or end; 0 without a file.
    LONG Seek(LONG offset, UINT from);

    CDesignerDoc* GetDocument() const { return m_pDoc; }
    void SetDocument(CDesignerDoc* doc) { m_pDoc = doc; }
    // Empty without a file.
    QString GetFileName() const;
    QString GetFilePath() const;

    // Returns the translator it replaces; null means no translation.
    ITranslator* SetTranslator(ITranslator* translator);

    void WriteWide(const char16_t* characters, int n);
    int ReadWide(char16_t* buffer, int n);

    ITranslator* GetTranslator() const { return m_pTranslator; }
    CFile* GetFile() const { return m_pFile; }
    // TRUE when nothing is left to read (always without a file).
    BOOL IsAtEnd();

    // A failure met deep inside the reading (a container's children) that
    // the reading went on past: the first one is kept for the top-level
    // reader, which reports it.
    void KeepReadError(std::exception_ptr error);
    std::exception_ptr TakeReadError();
    bool HasReadError() const { return static_cast<bool>(m_readError); }

    // The containers whose children are being read, one level each, for as
    // long as the scope lives: Depth() is the innermost one's level.
    class ContainerLevel
    {
    public:
        explicit ContainerLevel(CJVXArchive& ar) : m_ar(ar) { ++m_ar.m_containersOpen; }
        ~ContainerLevel() { --m_ar.m_containersOpen; }
        ContainerLevel(const ContainerLevel&) = delete;
        ContainerLevel& operator=(const ContainerLevel&) = delete;
        int Depth() const { return m_ar.m_containersOpen; }

    private:
        CJVXArchive& m_ar;
    };

    // A file written beside the JVX file while storing (an image file), with
    // the copy of the file it replaced, if any: a failed export takes the
    // new file away and puts the old one back.
    struct WrittenFile
    {
        QString path;
        QString backup;
    };
    void NoteWrittenFile(const QString& path, const QString& backup = QString())
    {
        m_writtenFiles.append(WrittenFile{path, backup});
    }
    const QList<WrittenFile>& WrittenFiles() const { return m_writtenFiles; }

    // A text written with a character its code page cannot hold (the host's
    // or, for 8-bit versions, Windows-1252): the file would carry a
    // substitute, so the writer refuses the file and names each of them.
    struct LostText
    {
        QString where; // what was being written, as the user knows it; may be empty
        QString text;
    };
    // The record whose fields are written from now on (null: none); its
    // element names the texts lost. Returns the one it replaces.
    const CAPRTPDMRec* SetWritingRecord(const CAPRTPDMRec* record) { return std::exchange(m_writingRecord, record); }
    const QList<LostText>& LostTexts() const { return m_lostTexts; }
    // Keeps the first count: those after were no loss that matters.
    void ForgetLostTexts(qsizetype count) { m_lostTexts.resize(std::min(count, m_lostTexts.size())); }

private:
    class LineSink;

    // The line's block reaches this far past its capacity, so that the
    // padding of a short field is written as one block of 8 blanks.
    static constexpr size_t kLineSlack = jvxraw::kSlack;

    BOOL IsEightBit() const { return m_nVersion <= kLastEightBitVersion; }
    // Characters go into the gathered line as raw UTF-16LE, as they stand
    // in memory: no translator, no 8-bit text.
    bool IsRawLine() const
    {
        return std::endian::native == std::endian::little && m_gathering && m_pTranslator == nullptr && !IsEightBit();
    }
    // A field of n > 0 characters into a raw line: the first of text,
    // blanks after.
    template <typename Char>
    void PutRawField(const Char* text, qsizetype have, int n)
    {
        jvxraw::PutField(LineRoom(static_cast<size_t>(n) * 2), text, have, n);
    }

    void WriteDigitsSlowly(std::uint32_t value, int n);
    // A field of got characters just read: one that holds a line end is cut
    // there and blank-filled to n, the file put back at the line end.
    int StopAtLineEnd(char16_t* buffer, int got, int n);
    template <typename Char>
    void WriteField(const Char* text, qsizetype have, int n);
    // Wide forms: through the translator, or raw UTF-16LE.
    template <typename Char>
    void WriteUnits(const Char* text, qsizetype have, int n);
    CFile* TranslatorTarget();
    template <typename Char>
    void NoteLostText(const Char* text, qsizetype have);
    // Room for count more bytes at the end of the line, not cleared.
    unsigned char* LineRoom(size_t count)
    {
        if (count > m_lineCapacity - m_lineSize)
            GrowLine(count);
        unsigned char* room = m_line.get() + m_lineSize;
        m_lineSize += count;
        return room;
    }
    void GrowLine(size_t count);
    // Ends the gathering; gives what the line holds to the file unless
    // lines are held and their block has room.
    void EndLine();
    // Gives what is gathered or held to the file.
    void HandOver();
    // Held lines go to the file once they fill this much.
    static constexpr size_t kHeldBytes = 256 * 1024;

    int m_nVersion;
    int m_nMode;
    CDesignerDoc* m_pDoc;
    CFile* m_pFile;
    ITranslator* m_pTranslator = nullptr;
    bool m_lineBound = false;
    bool m_lineEndMet = false;
    std::exception_ptr m_readError;
    int m_containersOpen = 0;
    QList<WrittenFile> m_writtenFiles;
    const CAPRTPDMRec* m_writingRecord = nullptr;
    QList<LostText> m_lostTexts;
    // The line being gathered, and the file a translator writes it through.
    bool m_gathering = false;
    bool m_holdLines = false;
    std::unique_ptr<unsigned char[]> m_line;
    size_t m_lineSize = 0;
    size_t m_lineCapacity = 0;
    std::unique_ptr<LineSink> m_lineSink;
};

// The process-wide translator for user text (the document's code page),
// set by the JVX reader and writer for one exchange and null otherwise.
ITranslator* UserDataTranslator();
// Returns the one it replaces.
ITranslator* SetUserDataTranslator(ITranslator* translator);

// Files written beside the JVX file (the copies of image files an export
// replaces) are named as the safe file save names them.
using kwvd::CreateUnusedFileBeside;

// Puts a translator on an archive for one scope and the previous one back
// afterwards, also when a read fails.
class CJVXTranslatorScope
{
public:
    CJVXTranslatorScope(CJVXArchive& ar, ITranslator* translator) : m_ar(ar), m_previous(ar.SetTranslator(translator))
    {}
    ~CJVXTranslatorScope() { m_ar.SetTranslator(m_previous); }

    CJVXTranslatorScope(const CJVXTranslatorScope&) = delete;
    CJVXTranslatorScope& operator=(const CJVXTranslatorScope&) = delete;

private:
    CJVXArchive& m_ar;
    ITranslator* m_previous;
};

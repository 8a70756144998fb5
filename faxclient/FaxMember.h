#pragma once
// A member of a fax page: something the fax document cut from the host's
// text and placed on one line of a page. Three kinds: a run of text
// (CFaxMbrText), a visible control item (CFaxMbrTxtCtl) and an image named in
// the text (CFaxMbrImage). Members are made by the document, owned by its
// page and drawn by the fax view in page order; they are never stored, but
// their kinds are registered classes so that the class table knows them.
//
// Lines are 0-based on their page; heights are pixels of the page bitmap.

#include "platform/framework/Object.h"
#include "platform/framework/Types.h"

#include <QPoint>

#include <string>

class QPainter;

// The attribute word of text runs and control items (FaxTextFlags), and the
// image flags.
enum FaxFlag : WORD {
    kFaxBold = 0x0001,
    kFaxUnderline = 0x0002,
    kFaxDoubleUnderline = 0x0004,
    kFaxFont1 = 0x0010,
    kFaxFont2 = 0x0020,
    kFaxItalic = 0x0040,
    kFaxReverse = 0x0100,
    // The character width factor minus 1, a 3-bit number (0: normal width).
    kFaxWidthMask = 0x0E00,
    kFaxWidthShift = 9,
    // Image flags: images are drawn inline, at their size.
    kFaxInlineImages = 0x1000,
};

// Where members draw: the painter of the page and its current position,
// which text runs move right and inline images move down. With a cell width,
// each character takes a cell of its own that wide (a fax page's fixed
// pitch); its background is filled when the painter's background is opaque.
struct FaxDrawContext
{
    QPainter* painter = nullptr;
    QPoint position;
    int cellWidth = 0;
};

class CFaxMember : public CObject
{
    KWVD_DECLARE_DYNAMIC(CFaxMember)

public:
    ~CFaxMember() override;

    virtual BOOL IsText() const { return FALSE; }
    virtual BOOL IsImage() const { return FALSE; }
    virtual BOOL IsControl() const { return FALSE; }
    virtual BOOL IsLoaded() const { return FALSE; }
    virtual void Draw(FaxDrawContext& context) = 0;
    // Pixels for images; a text member counts as one line.
    virtual int GetHeight() = 0;

    WORD GetFlags() const { return m_flags; }
    int GetLine() const { return m_line; }
    // Windows-1252 text: the run's characters, the control sequence, the
    // image's path.
    const std::string& GetText() const { return m_text; }

protected:
    CFaxMember() = default;
    CFaxMember(std::string text, int line, WORD flags) : m_line(line), m_text(std::move(text)), m_flags(flags) {}

    // Writes text at the context's position and moves it on by the text's width.
    static void DrawText(FaxDrawContext& context, const std::string& text);

    int m_line = 0;
    std::string m_text;
    WORD m_flags = 0;
};

// A run of text, converted from the host's OEM code page when it is made.
class CFaxMbrText : public CFaxMember
{
    KWVD_DECLARE_SERIAL(CFaxMbrText)

public:
    CFaxMbrText() = default;
    // token: the host's OEM text.
    CFaxMbrText(const std::string& token, int line, WORD flags);

    BOOL IsText() const override { return TRUE; }
    void Draw(FaxDrawContext& context) override { DrawText(context, m_text); }
    int GetHeight() override { return 1; }
};

// A control sequence (marker, letter, digit) shown as it came; its flags are
// the text flags after the sequence.
class CFaxMbrTxtCtl : public CFaxMember
{
    KWVD_DECLARE_SERIAL(CFaxMbrTxtCtl)

public:
    CFaxMbrTxtCtl() = default;
    CFaxMbrTxtCtl(const std::string& token, int line, WORD flags) : CFaxMember(token, line, flags) {}

    BOOL IsControl() const override { return TRUE; }
    void Draw(FaxDrawContext& context) override { DrawText(context, m_text); }
    int GetHeight() override { return 1; }
};

// Registers the member kinds (and the abstract base) with the class table.
void RegisterFaxMemberClasses();

#pragma once
// CFaxDoc, one fax of the host's queue shown as a document of its own. It
// asks the host's fax program for the fax of one queue record (request 05,
// keyed by the record's Ref), takes the replies the conversation routes to
// it, cuts their text into lines and the lines into page members (text
// runs, control items, images; FaxMember.h) and keeps them by page. Two wire
// forms: hosts below 2.50 send one numbered line per reply, later hosts a
// stream of text that the document cuts into lines itself.
//
// The document knows nothing of pixels beyond one line height and the
// height of each page; the fax view draws the members. It never reaches a
// window: progress goes to the frame's message line, and the views learn of
// pages through update hints (FaxDocHint). It is never stored.
//
// Whoever opens the document owns it: a close the document cannot avoid (an
// error from the host) runs the owner's close handler, or OnCloseDocument
// when none is set.

#include "faxclient/ConversationPeers.h"
#include "faxclient/FaxMember.h"

#include "platform/framework/Document.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CHostConversation;
class CFaxHostConversation;
class CQrecord;
struct ClientSettings;

// The hints the fax document sends its views.
//
// | hint         | hint object  | meaning                                         |
// |--------------|--------------|-------------------------------------------------|
// | PageComplete | CFaxPageHint | the page of that index is complete: draw it     |
// |              |              | when it is shown; pages known rose by one       |
// | EndOfImage   | none         | every page is known (PageCount is final)        |
// | Activate     | none         | the user asked for this fax again: bring the    |
// |              |              | view's frame to the front                       |
// | Cut          | none         | a reply of the fax was lost: nothing more is    |
// |              |              | added, and its page count is not known          |
struct FaxDocHint
{
    enum : LPARAM {
        PageComplete = 0x4601,
        EndOfImage = 0x4602,
        Activate = 0x4603,
        Cut = 0x4604,
    };
};

class CFaxPageHint : public CObject
{
public:
    explicit CFaxPageHint(int page) : page(page) {}
    int page;
};

// One token of a line: a run of text, a control sequence or an image name.
struct FaxToken
{
    enum class Kind {
        Text,
        Control,
        Image,
    };
    Kind kind = Kind::Text;
    std::string text; // as the host sent it (OEM)

    friend bool operator==(const FaxToken&, const FaxToken&) = default;
};

class CFaxDoc : public CDocument, public CHostReplyDocument
{
    KWVD_DECLARE_DYNAMIC(CFaxDoc)

public:
    // Text beyond this many characters of a line is dropped.
    static constexpr int kLineTextLength = 198;
    // A page is drawn at most this many pixels high.
    static constexpr int kMostPageHeight = 65535;
    static constexpr int kMessageIcon = 111;

    // Requests go through conversation, which routes the replies here; the
    // handshake's values are read from it when the document opens.
    CFaxDoc(CFaxHostConversation& conversation, CConversationFrame* frame, const ClientSettings& settings);
    // A document fed with replies by its user alone (no request can be sent):
    // the handshake's values come from host.
    CFaxDoc(const CHostConversation& host, CConversationFrame* frame, const ClientSettings& settings);
    ~CFaxDoc() override;

    // The key becomes name (the record's Ref); pages, heights and the receive
    // state start empty; settings and handshake values are taken. The
    // document is then known to the conversation. TRUE.
    BOOL OnOpenDocument(const QString& name) override;
    // Clears the message line, drops every member and page, leaves the
    // conversation, then the framework's close.
    void OnCloseDocument() override;
    void Serialize(CArchive&) override {}

    // Request 05 for the record; false when it could not be sent.
    bool RequestImage(CQrecord& record);
    QString GetKey() const { return m_key; }
    // The views' frames to the front (FaxDocHint::Activate).
    void ActivateViews();
    // The owner's close: its handler, else OnCloseDocument.
    void Close();
    void SetCloseHandler(std::function<void()> handler) { m_closeHandler = std::move(handler); }

    // CHostReplyDocument
    QByteArray HostReplyKey() const override;
    int OnHostMessage(int code, const QByteArray& header, const QByteArray& body) override;
    int OnRequestFault(int requestCode, const QByteArray& key, bool dropped) override;
    // A reply of the fax's key that answers nothing: a page after the
    // fax's end, or a reply of another code while the pages arrive, is a
    // page lost to the fax.
    void OnUnansweredReply(const DqReplyHeader& reply, const QByteArray& key, const QByteArray& body) override;
    void CloseFromConversation() override { Close(); }
    bool OnIdlePass(long idleCount) override { return OnIdle(idleCount); }
    // The document needs no idle time.
    bool OnIdle(long) { return false; }

    // For the view. Heights are pixels, never more than kMostPageHeight.
    int GetPageHeight(int page);
    CFaxMember* GetFirstMember(int page);
    CFaxMember* GetNextMember();
    // The index of the page being received; PageCount() is one more.
    int ReceivingPage() const { return m_pageIndex; }
    int PageCount() const { return m_pageIndex + 1; }
    int LineHeight() const { return m_lineHeight; }
    // The view raises the line height to its font's text height.
    void RaiseLineHeight(int height);

    // The receive state, for the view and the tests.
    bool RequestOutstanding() const { return m_requestOutstanding; }
    // The host's image ended without a member on any page: a fax with no
    // pages, which the view says rather than show a blank page.
    bool EndedWithoutPages() const;
    // The host's image ended and nothing of it was lost: only then are its
    // page count and pages whole.
    bool IsWhole() const { return m_imageEnded && !m_cut; }
    // A reply of the fax was lost, refused or came after its end.
    bool IsCut() const { return m_cut; }
    int CurrentLine() const { return m_currentLine; }
    int RunningHeight() const { return m_runningHeight; }
    const std::string& PendingText() const { return m_pending; }
    WORD TextFlags() const { return m_textFlags; }
    WORD ImageFlags() const { return m_imageFlags; }
    char MemberMarker() const { return m_marker; }
    int HostVersion() const { return m_hostVersion; }
    const QString& ImageFolder() const { return m_imageFolder; }
    int PagesHeld() const { return static_cast<int>(m_pages.size()); }

    // The token of text at pos, which moves past it; text must not be empty
    // at pos. Every token takes at least one character.
    static FaxToken NextToken(std::string_view text, std::size_t& pos, char marker);
    // flags after the control sequence token (marker, letter, value).
    static WORD ApplyControl(WORD flags, std::string_view token);

private:
    using Page = std::vector<std::unique_ptr<CFaxMember>>;
    enum class WireForm {
        Numbered,
        Streamed,
    };

    CFaxDoc(CFaxHostConversation* conversation, const CHostConversation& host, CConversationFrame* frame,
            const ClientSettings& settings);

    // Version, marker and record length as the conversation knows them.
    void TakeHandshakeValues();
    void ShowMessage(const QString& text, int icon);
    void ShowReceiving();
    void TakeNumberedLine(const QByteArray& body);
    void TakeStreamedText(const QByteArray& body);
    // The members of one line on the page being received. True when its last
    // token was an image shown at its height.
    bool TakeLine(std::string_view line, int memberLine, WireForm form);
    // True when the file's further pages went on further pages.
    bool TakeImage(const std::string& token, int memberLine, WireForm form);
    void EndStreamedLine(bool endsPage);
    void EndOfImage();
    // Nothing of the fax came yet.
    bool NothingReceived() const;
    // A page of the fax was lost: marked, and the user told once (told:
    // the conversation has already said why).
    void MarkCut(bool told);
    // Records the running height for the page being received, tells the
    // views, and moves on to the next page.
    void CompletePage();
    void EnsurePage(int index);
    void AddMember(std::unique_ptr<CFaxMember> member);
    void GrowRunningHeight(long long pixels);
    void DeletePages();

    CFaxHostConversation* m_conversation = nullptr;
    const CHostConversation& m_host;
    CConversationFrame* m_frame = nullptr;
    std::function<void()> m_closeHandler;
    bool m_registered = false;

    // Settings as the document was made.
    QString m_settingsImageFolder;
    int m_linesPerInch = 6;
    bool m_displayInlineImages = false;
    int m_defaultFont = 1;

    std::vector<Page> m_pages;
    std::vector<int> m_pageHeights; // 0: not recorded
    int m_hostVersion = 0;
    std::size_t m_cursor = 0;
    int m_cursorPage = -1;
    char m_marker = '#';
    int m_recordLength = 0;
    int m_lineHeight = 36;
    QString m_key;
    QString m_imageFolder;
    WORD m_imageFlags = 0;
    WORD m_textFlags = 0;
    int m_pageIndex = 0;
    int m_currentLine = 0;
    int m_runningHeight = 0;
    bool m_requestOutstanding = false;
    bool m_imageEnded = false;
    bool m_cut = false;
    bool m_cutTold = false;
    // The line being received (streamed form), at most kLineTextLength
    // characters: the rest of a longer line is dropped as it comes.
    std::string m_pending;
};

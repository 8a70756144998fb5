#pragma once
// What the conversation with the host reaches of the rest of the client:
// the documents that take replies, and the main frame. The queue and fax
// documents and the frame implement these; tests give their own.

#include "HostProtocol.h"

#include <QByteArray>
#include <QString>

#include <optional>

// A document that asks the host for things and takes the replies to them.
class CHostReplyDocument
{
public:
    virtual ~CHostReplyDocument() = default;

    // The key of the request the document waits on: the queue document's
    // oldest outstanding one, a fax document's Ref.
    virtual QByteArray HostReplyKey() const = 0;
    // A reply with that key: header as converted text, body as it came.
    // 0 asks the conversation to close the document.
    virtual int OnHostMessage(int code, const QByteArray& header, const QByteArray& body) = 0;
    // Closes the document; the conversation has already forgotten it.
    virtual void CloseFromConversation() = 0;
    // A request of the document came to grief: a reply to it could not be
    // read (the conversation has said so; more replies may follow), or it
    // was dropped unanswered (dropped: no more replies will come to it).
    // 0 asks the conversation to close the document.
    virtual int OnRequestFault(int /*requestCode*/, const QByteArray& /*key*/, bool /*dropped*/) { return 1; }
    // A reply that answers no request of anyone (a stray after a request's
    // end, a code nobody asked for, a reply too long to read: body empty),
    // dropped by the conversation; the queue document and the fax documents
    // hear every one. key is the reply's key as HostKey gives it.
    virtual void OnUnansweredReply(const DqReplyHeader& /*reply*/, const QByteArray& /*key*/,
                                   const QByteArray& /*body*/)
    {}
    // The host program answers again: one silent past a request's bound
    // sent something, or a program was found or started in place of one
    // that ended.
    virtual void OnProgramHeard() {}
    // A request passed its bound with the program still running: the
    // program is silent until it is heard again (OnProgramHeard).
    virtual void OnProgramSilent() {}
    // A late reply to a request of the document dropped at its bound, the
    // first one and no newer request of its key asked: true takes the rest
    // of the answer as if the request had never been dropped.
    virtual bool OnRequestRevived(int /*requestCode*/, const QByteArray& /*key*/) { return false; }
    // The host program ended before it answered the document's requests
    // (they were dropped): the host is there, and the next request starts
    // a program again.
    virtual void OnProgramEnded() {}
    // The document's idle pass: whether it wants more idle time.
    virtual bool OnIdlePass(long idleCount) = 0;
};

// What the conversation asks of the main frame.
class CConversationFrame
{
public:
    virtual ~CConversationFrame() = default;

    // The status line; an empty text with icon 0 clears it.
    virtual void ShowMessage(const QString& text, int icon) = 0;
    // What the status line was last told to say (empty: cleared).
    virtual QString CurrentMessage() const { return {}; }
    // The chosen system; the frame derives the host's shared folder from it.
    virtual void SetSystemName(const QString& systemName) = 0;
    // "\\SYSTEM\QDLS\FOLDER\", with its closing separator.
    virtual QString SharedFolder() const = 0;
    virtual void SetHostTimeOffset(qint64 seconds) = 0;
    // The "Select AS/400" dialog over these systems: the name picked, or
    // nothing when cancelled.
    virtual std::optional<QString> SelectSystem() = 0;
};

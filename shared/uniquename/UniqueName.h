#pragma once
// The six capital letters that name a computer's data queues, kept in the
// shared file REGPCUSR.LOG of the host's folder ("PC1,AAAAAA;PC2,AAAAAB;").
// The fax client and the installer library both read and extend it; each
// turns the outcome into its own messages.

#include <QByteArray>
#include <QString>

enum class UniqueNameStatus {
    Ok,             // letters found, or added as a new record
    NoComputerName, // the computer name is not available, or one the file
                    // cannot hold (empty, over 15, a blank, "," or ";")
    OpenFailed,     // also a folder or other non-file in the file's place
    ReadFailed,
    NoComma,          // the computer's record lacks "," and six letters (error 1)
    DamagedRecord,    // the computer has no record and another record is
                      // damaged: it may have been this computer's, or hold
                      // the letters it would get; nothing written
    LettersExhausted, // the last record holds ZZZZZZ (error 2); nothing written
    CloseFailed,      // the new record could not be written out (none is left
                      // half-written) or the file not closed
};

struct UniqueNameOutcome
{
    UniqueNameStatus status = UniqueNameStatus::OpenFailed;
    QByteArray letters; // six letters when status is Ok
    bool added = false; // a record was appended
    // NoComma and DamagedRecord: the record at fault, as a person can read
    // it (other bytes as \xNN, a long one cut after 64 bytes).
    QByteArray record;
};

// The letters of computerName in the file at localPath (callers map a host
// path to its local folder first), appending a record when it has none.
//
// Records are the texts between ";", blanks around them ignored. A
// computer's record is the first whose text before its "," is exactly the
// name (so PC1 never takes the letters of PC10). A new computer gets the
// letters after those of the last record ("AAAAAA" when there is none),
// written behind a ";" (one is added first when the last record lacks its
// own). A record other than a name, "," and six capital letters was never
// written so: while the file holds one, no computer without a record of
// its own is given letters (DamagedRecord), as the damaged record may be
// its own or hold the letters it would get. The file is locked (flock) from
// the search to the append, so two processes never take the same letters;
// the file is created when absent.
UniqueNameOutcome FindOrAddUniqueName(const QString& localPath, const QByteArray& computerName);

// The computer name as the file records it: the host name before its first
// dot, upper-cased, at most 15 characters; empty when unavailable.
// KWVD_COMPUTER_NAME, when set, stands in for the host name (tests, and
// several emulated computers on one machine).
QByteArray ComputerName();

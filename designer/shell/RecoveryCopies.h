#pragma once
// Unsaved work kept when the program is asked to end (a kill, a lost
// terminal) rather than closed by the user: nobody may be there to answer
// "Save changes?", so the document goes to a recovery copy, never over the
// user's file, and the next start says once where it is and offers to open
// it. The copies not yet offered are listed in the settings store.

#include "designer/document/DesignerDoc.h"
#include "platform/framework/FileLock.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

class CDocument;

namespace RecoveryCopies {

struct Kept
{
    QString copy;     // the recovery copy
    QString document; // the file it is a copy of; empty for a document never saved
};

// Where a copy of the document at documentPath goes: beside it, as
// "<name>.recovered.wvd" ("<name>.recovered-2.wvd" and on when taken); for
// a document never saved, in folder under "Untitled".
QString CopyPathBeside(const QString& documentPath, const QString& folder);

// The folder of the program's own data where copies go that cannot go
// beside their document.
QString DataFolder();

// Writes a modified document to a recovery copy (beside its file, else in
// the data folder), lists it for the next start and clears the document's
// modified flag, so that closing it asks nothing. Nothing for a document
// that is not modified. False when no copy could be written, or the one
// written could not be listed (no start would name it): each is said on
// standard error and in the system log, the copy's path with it.
bool Keep(CDocument& doc);

// Says on standard error and in the system log that doc's unsaved changes
// could not be kept and where a copy was tried: the program ends anyway,
// and the loss must not be silent.
void ReportNotKept(const CDocument& doc);

// The copies listed and not yet offered, in the order they were kept.
std::vector<Kept> Listed();
// Takes a copy off the list: it is offered once.
void Unlist(const QString& copy);

// Takes a copy off the list and removes its file: its work is somewhere
// else now.
void Remove(const QString& copy);

// The question of the next start for one copy.
QString OfferText(const Kept& kept);
// Said once after a copy was opened, when others still wait.
QString OthersWaitText(std::size_t others);

// A copy this program holds, from its offer until the work it keeps is
// somewhere else: another designer started meanwhile leaves it listed and
// offers it later. The hold is the kernel's lock on a lock file of the
// copy's in the data folder (reading the copy takes a lock on the copy
// itself), so it goes with the program however it ends, a kill included.
class Claim
{
public:
    // Nothing when another program holds the copy, or it is gone or no
    // longer listed.
    static std::optional<Claim> Take(const QString& copy);

    const QString& Copy() const { return m_copy; }

private:
    Claim(QString copy, kwvd::FileLock lock) : m_copy(std::move(copy)), m_lock(std::move(lock)) {}

    QString m_copy;
    kwvd::FileLock m_lock;
};

// The work of a copy opened as the document it keeps. The copy stays
// listed (a kill loses nothing) until its work is somewhere else: written
// to the document's file, the copy goes; put away after the user chose not
// to save it, the copy is taken off the list and its file stays where the
// offer named it; kept again on a request to end, the new copy replaces it.
class OpenedCopy : public DocumentChangeListener
{
public:
    OpenedCopy(CDesignerDoc& doc, Claim claim);
    ~OpenedCopy() override;

    OpenedCopy(const OpenedCopy&) = delete;
    OpenedCopy& operator=(const OpenedCopy&) = delete;

    const QString& Copy() const { return m_claim.Copy(); }
    // The document is no longer this copy's work; kept is whether a new
    // copy now holds it (a request to end), which replaces this one. Not
    // kept, the copy stays listed.
    void EndedByRequest(bool kept);

    void OnDocumentChanged(LPARAM hint, const void* sender, CObject* element) override;
    void OnDocumentClosing(CDesignerDoc* doc) override;
    void OnSavedToItsFile(CDesignerDoc* doc) override;

private:
    void LetGo();

    CDesignerDoc* m_doc;
    Claim m_claim;
};

} // namespace RecoveryCopies

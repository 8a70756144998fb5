#pragma once
// Unsaved work kept when the program is asked to end (a kill, a lost
// terminal) rather than closed by the user: nobody may be there to answer
// "Save changes?", so the document goes to a recovery copy, never over the
// user's file, and the next start says once where it is and offers to open
// it. The copies not yet offered are listed in the settings store.

#include <QString>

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

// The question of the next start for one copy.
QString OfferText(const Kept& kept);

} // namespace RecoveryCopies

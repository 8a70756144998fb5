#pragma once
// How deep the element tree may nest. Every road that puts an element inside
// another (drawing, inserting, dropping, pasting, the imports) keeps this one
// limit, and every reader of the tree (the file, the undo history, the
// clipboard, the recovery copy) reads back whatever stays within it.

#include "platform/framework/Archive.h"

#include <QString>

class CFormElement;

namespace elementnesting {

// Levels of elements, a top-level element being level 1.
constexpr int kMaxLevels = 255;

// Archive objects a stored tree adds beyond one per element level: an
// exit program's old element list below the deepest element.
constexpr int kArchiveLevelsBeyondTree = 1;
static_assert(kMaxLevels + kArchiveLevelsBeyondTree <= CArchive::kMaxObjectDepth,
              "the archive must read back every tree the designer can make");

// The element's level: 1 at the top, 0 for none.
int LevelOf(const CFormElement* element);
// Levels from the element down to its deepest descendant: 1 for one without
// children. Walked without recursion.
int HeightOf(const CFormElement* element);
// Whether child, with everything inside it, may go inside container.
bool Fits(const CFormElement* container, const CFormElement* child);

// Why a step that would nest deeper was refused, for the user.
QString TooDeepText();

} // namespace elementnesting

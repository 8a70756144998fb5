#pragma once
// The pages of a sample spooled file as plain values, each page its lines
// from element 0, so that a test compares whole page lists in one check; and
// a page made from its lines, for a file's page list.

#include "designer/document/SpooledFile.h"

#include <QStringList>

#include <initializer_list>
#include <vector>

inline std::vector<QStringList> SpooledPagesOf(const CSpooledFile& file)
{
    std::vector<QStringList> pages;
    for (int n = 1; n <= file.GetPageCount(); ++n) {
        QStringList lines;
        if (const CStringArray* page = file.GetPage(n))
            for (qsizetype i = 0; i < page->GetSize(); ++i)
                lines << page->GetAt(i);
        pages.push_back(lines);
    }
    return pages;
}

// The caller (or the page list it joins) owns the page.
inline CStringArray* MakePage(std::initializer_list<QString> lines)
{
    auto* page = new CStringArray;
    for (const QString& line : lines)
        page->Add(line);
    return page;
}

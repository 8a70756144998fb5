#pragma once
// What every file chooser of the programs must show once its folder is
// read: each detail column whole (heading and widest cell), no horizontal
// scroll bar, and the programs' own file kinds named in the Type column.
// For the tests that open a chooser through a program's own command.

#include "tests/support/WindowPicture.h"

#include <QAbstractItemModel>
#include <QFileDialog>
#include <QFileInfo>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <map>
#include <string>

// The Type a chooser shows for the files of our own kinds, by extension in
// lower case.
inline const std::map<QString, QString>& OwnKindNames()
{
    static const std::map<QString, QString> names{
        {QStringLiteral("wvd"), QStringLiteral("KWVD Document")},
        {QStringLiteral("jvx"), QStringLiteral("WVD Export File")},
        {QStringLiteral("fef"), QStringLiteral("Font Exchange File")},
        {QStringLiteral("xdr"), QStringLiteral("Schema File")},
        {QStringLiteral("dir"), QStringLiteral("Directory File")},
    };
    return names;
}

// Waits, with a bound, until the chooser's list holds at least rows rows
// with their dates (the folder is read on a worker thread), then lets the
// chooser take them in.
inline bool WaitForChooserRows(QFileDialog* chooser, int rows)
{
    auto* view = chooser->findChild<QTreeView*>(QStringLiteral("treeView"));
    if (view == nullptr)
        return false;
    const bool filled = QTest::qWaitFor(
        [&] {
            const QModelIndex root = view->rootIndex();
            const int shown = view->model()->rowCount(root);
            if (shown < rows)
                return false;
            for (int row = 0; row < shown; ++row)
                if (view->model()->index(row, 3, root).data().toString().isEmpty())
                    return false;
            return true;
        },
        5000);
    QTest::qWait(0);
    QApplication::processEvents();
    return filled;
}

// The checks above on a chooser that is up; rows is what its folder shows
// through its filter.
inline void ExpectChooserReadable(QFileDialog* chooser, int rows)
{
    auto* view = chooser->findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr) << "the chooser has no detail list";
    if (!WaitForChooserRows(chooser, rows)) {
        QStringList seen;
        for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
            seen << view->model()->index(row, 0, view->rootIndex()).data().toString() + QLatin1Char('=')
                        + view->model()->index(row, 3, view->rootIndex()).data().toString();
        FAIL() << "the folder's rows never came: " << rows << " wanted in " << chooser->directory().path().toStdString()
               << " through \"" << chooser->selectedNameFilter().toStdString()
               << "\", shown: " << seen.join(QStringLiteral(", ")).toStdString();
    }
    ExpectColumnsWhole(view);
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible())
        << "a horizontal scroll bar: the columns take " << view->header()->length() << " of "
        << view->viewport()->width() << " px";
    const QAbstractItemModel* model = view->model();
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < model->rowCount(root); ++row) {
        const QString name = model->index(row, 0, root).data().toString();
        const auto own = OwnKindNames().find(QFileInfo(name).suffix().toLower());
        if (own == OwnKindNames().end())
            continue;
        EXPECT_EQ(model->index(row, 2, root).data().toString().toStdString(), own->second.toStdString())
            << "the Type of " << name.toStdString();
    }
}

#pragma once
// Choosing an entry of a drop-down list the three ways a user does, through
// the events the real box and its list receive: a click on the box and then
// on the entry, the arrow keys on the closed box, and F4, the arrows in the
// list and Enter. A page that reacts to the list sees what it would see from
// a person, in the order Qt delivers it.

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>

enum class ComboRoad {
    Mouse,
    ArrowKeys,
    Enter
};

inline const char* ComboRoadName(ComboRoad road)
{
    return road == ComboRoad::Mouse ? "mouse" : road == ComboRoad::ArrowKeys ? "arrow_keys" : "enter";
}

inline void PrintTo(ComboRoad road, std::ostream* os)
{
    *os << ComboRoadName(road);
}

// The three roads, for a table of lists crossed with them.
inline auto AllComboRoads()
{
    return ::testing::Values(ComboRoad::Mouse, ComboRoad::ArrowKeys, ComboRoad::Enter);
}

// A test name of a list's row and the road, from the row's name field.
struct ListAndRoadName
{
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<std::tuple<Case, ComboRoad>>& info) const
    {
        return std::string(std::get<0>(info.param).name) + "_" + ComboRoadName(std::get<1>(info.param));
    }
};

// Chooses the entry with the text; the box's window must be shown and active
// for the keys to reach it. Events posted on the way are delivered before it
// returns.
inline void ChooseInList(QComboBox* box, const QString& entry, ComboRoad road)
{
    const int target = box->findText(entry);
    ASSERT_GE(target, 0) << entry.toStdString();
    box->setFocus(Qt::TabFocusReason);
    QAbstractItemView* list = box->view();
    switch (road) {
    case ComboRoad::Mouse: {
        QTest::mouseClick(box, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
        const QPoint at = list->visualRect(list->model()->index(target, box->modelColumn())).center();
        // The list takes no release that follows its opening too closely
        // unless the mouse moved over it first.
        QTest::mouseMove(list->viewport(), at);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        break;
    }
    case ComboRoad::ArrowKeys:
        while (box->currentIndex() != target) {
            const int before = box->currentIndex();
            QTest::keyClick(box, box->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
            ASSERT_NE(box->currentIndex(), before) << "the arrow key moved nothing";
        }
        break;
    case ComboRoad::Enter: {
        QTest::keyClick(box, Qt::Key_F4);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
        int row = list->currentIndex().row();
        while (row != target) {
            QTest::keyClick(list, row < target ? Qt::Key_Down : Qt::Key_Up);
            ASSERT_NE(list->currentIndex().row(), row) << "the arrow key moved nothing in the list";
            row = list->currentIndex().row();
        }
        QTest::keyClick(list, Qt::Key_Return);
        break;
    }
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(box->currentIndex(), target) << ComboRoadName(road);
}

#pragma once
// Whether a combo box drops its list as wide as its longest item: the box is narrowed to
// `narrow` pixels, dropped by a click, and its list must hold the widest item text plus
// the list's margin of 10 pixels.

#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>
#include <algorithm>

#include <gtest/gtest.h>

inline void ExpectDropsToLongestItem(QComboBox& list, int narrow)
{
  ASSERT_GT(list.count(), 0);
  list.setFixedWidth(narrow);
  int widest = 0;
  for (int i = 0; i < list.count(); ++i)
    widest = std::max(widest, list.fontMetrics().horizontalAdvance(list.itemText(i)));
  ASSERT_GT(widest, narrow);
  QTest::mouseClick(&list, Qt::LeftButton);
  EXPECT_GE(list.view()->minimumWidth(), widest + 10);
  list.hidePopup();
}

#pragma once
// The volume-open window with its messages and questions recorded, driven as a user would.

#include <QAction>
#include <QDialog>
#include <QStringList>
#include <QTest>
#include <QTreeWidget>
#include <vector>

#include "ui/volume_open/volume_open_dialog.h"
#include "volume/record/raw_volume.h"
#include "volume_open_fixtures.h"

struct Dialog {
  TVolumeOpenSlicesDlg dlg;
  TRawVolume volume;
  // The titles of the messages and of the questions (Yes/No), and how each box looked.
  QStringList messages;
  QStringList questions;
  struct Box {
    QString title, text;
    TTaskDialogIcon icon;
    TTaskDialogCommonButtons buttons;
  };
  std::vector<Box> boxes;
  bool answer = true;

  explicit Dialog(TVolOpenModeCommand command = vom_user)
  {
    dlg.taskMessage = [this](const QString& title, const QString& text, TTaskDialogIcon icon,
                             TTaskDialogCommonButtons buttons) {
      boxes.push_back({title, text, icon, buttons});
      if (!(buttons & tcbYes)) {
        messages << title;
        return int(mrClose);
      }
      questions << title;
      return int(answer ? mrYes : mrNo);
    };
    // The window keeps the edge directions of its last use: start from an axial stack.
    dlg.findChild<QAction*>("PopOrientT1")->trigger();
    dlg.findChild<QAction*>("PopOrientR3")->trigger();
    dlg.thePath = VolumeOpenFixture("series");
    dlg.modeSource = vom_dicomFolder;
    dlg.modeCommand = command;
    dlg.theVolume = &volume;
  }
  QTreeWidget* Tree() { return dlg.findChild<QTreeWidget*>("TreeView1"); }
  template <class T>
  T* Child(const char* name)
  {
    return dlg.findChild<T*>(name);
  }
  bool Discover()
  {
    dlg.open();
    return QTest::qWaitFor([&] { return Tree()->topLevelItemCount() > 0 || !dlg.isVisible(); });
  }
  QTreeWidgetItem* Series(const QString& description)
  {
    const auto items =
        Tree()->findItems("SERIES: " + description, Qt::MatchStartsWith | Qt::MatchRecursive);
    return items.isEmpty() ? nullptr : items[0];
  }
  QTreeWidgetItem* Item(const QString& labelEnd)
  {
    const auto items = Tree()->findItems(labelEnd, Qt::MatchEndsWith | Qt::MatchRecursive);
    return items.isEmpty() ? nullptr : items[0];
  }
};

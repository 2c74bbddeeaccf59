#pragma once
// The volume-open window with its messages and questions recorded, driven as a user would.

#include <QDialog>
#include <QStringList>
#include <QTest>
#include <QTreeWidget>

#include "ui/volume_open/volume_open_dialog.h"
#include "volume/record/raw_volume.h"
#include "volume_open_fixtures.h"

struct Dialog {
  TVolumeOpenSlicesDlg dlg;
  TRawVolume volume;
  QStringList messages;
  QStringList questions;
  bool answer = true;

  explicit Dialog(TVolOpenModeCommand command = vom_user)
  {
    dlg.showMessage = [this](const QString& m) { messages << m; };
    dlg.askYesNo = [this](const QString& q, const QString&) {
      questions << q;
      return answer;
    };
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

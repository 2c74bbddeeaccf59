#pragma once
// The console lines as the main window's console pane shows them, oldest first.

#include <QListWidget>
#include <string>
#include <vector>

#include "app/shell/console_list_box.h"
#include "app/shell/main_form.h"

inline std::vector<std::string> ConsoleLines(const TMainForm& form)
{
  std::vector<std::string> lines;
  const TConsoleListBox& pane = *form.ConsoleListBox;
  for (int row = 0; row < pane.count(); ++row) lines.push_back(pane.item(row)->text().toStdString());
  return lines;
}

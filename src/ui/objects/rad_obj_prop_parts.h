#pragma once
// Control makers shared by the pages of the "Properties" dialog.

#include <QString>

class QLabel;
class QLineEdit;
class QTabWidget;
class QWidget;

namespace prop_parts {

QLineEdit* Edit(QWidget* parent, const char* name, bool readOnly = false);
QLabel* Label(QWidget* parent, const char* name, const QString& text = {});
// A page of tabs named name with caption.
QWidget* Page(QTabWidget* tabs, const char* name, const char* caption);
// A tab control filling page.
QTabWidget* InnerTabs(QWidget* page);

}  // namespace prop_parts

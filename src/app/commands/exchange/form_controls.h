#pragma once

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QString;

// Controls the export and import windows share.

// A named radio button laid out in its group box and joined to the button group.
QRadioButton* Radio(QGroupBox* box, const char* name, const char* caption, QButtonGroup* group);
// Shows a file name (italic for a hint rather than a chosen file) with its end in view.
void SetFileText(QLineEdit* edit, const QString& text, bool italic);

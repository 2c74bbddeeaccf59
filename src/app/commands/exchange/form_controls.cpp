/*
 * Helpers that add a radio button to a group box and show a file name in a line edit.
 */
#include "app/commands/exchange/form_controls.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QRadioButton>

#include "framework/widgets/control_helpers.h"

QRadioButton* Radio(QGroupBox* box, const char* name, const char* caption, QButtonGroup* group)
{
  auto* b = Named(new QRadioButton(QString::fromUtf8(caption), box), name);
  // The caller must have given the box a layout before this.
  box->layout()->addWidget(b);
  group->addButton(b);
  return b;
}

void SetFileText(QLineEdit* edit, const QString& text, bool italic)
{
  QFont f = edit->font();
  f.setItalic(italic);
  edit->setFont(f);
  edit->setText(text);
  // Putting the cursor behind the last character scrolls a long path to its end.
  edit->setCursorPosition(static_cast<int>(text.size()));
}

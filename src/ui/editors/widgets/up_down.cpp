#include "ui/editors/widgets/up_down.h"

#include <QLineEdit>
#include <QSignalBlocker>

TUpDown::TUpDown(QWidget* parent) : QSpinBox(parent)
{
  setFixedWidth(18);
  lineEdit()->setVisible(false);
  setFocusPolicy(Qt::NoFocus);
}

void TUpDown::SetPosition(int position)
{
  const QSignalBlocker quiet(this);
  setValue(position);
}

void TUpDown::stepBy(int steps)
{
  {
    const QSignalBlocker quiet(this);
    // Steps from the number in the edit, as it may have been typed since.
    bool ok = false;
    const int typed = associate_ ? associate_->text().toInt(&ok) : 0;
    if (ok) setValue(typed);
    QSpinBox::stepBy(steps);
  }
  if (associate_) associate_->setText(QString::number(value()));
  Q_EMIT Clicked();
}

#include "framework/widgets/color_choice.h"

#include <QColorDialog>

#include "framework/widgets/balloon_tip.h"
#include "framework/widgets/color_dialog.h"

QColor ChooseSharedColor(QWidget* panel, const QColor& current)
{
  QColor chosen;
  if (SharedColorDialog) {
    const bool hadAlpha = SharedColorDialog->testOption(QColorDialog::ShowAlphaChannel);
    SharedColorDialog->setOption(QColorDialog::ShowAlphaChannel, true);
    SharedColorDialog->setCurrentColor(current);
    if (SharedColorDialog->exec() == QDialog::Accepted) chosen = SharedColorDialog->currentColor();
    SharedColorDialog->setOption(QColorDialog::ShowAlphaChannel, hadAlpha);
  } else {
    chosen = QColorDialog::getColor(current, panel, QString(), QColorDialog::ShowAlphaChannel);
  }
  if (chosen.isValid() && chosen.alpha() == 0) WarnOfTransparentColour(panel);
  return chosen;
}

void WarnOfTransparentColour(QWidget* panel, int icon)
{
  if (BalloonTip)
    BalloonTip->Show(panel, icon, QString(),
                     QStringLiteral("Colour is completely transparent and may not show."));
}

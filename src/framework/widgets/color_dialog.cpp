#include "framework/widgets/color_dialog.h"

#include <QApplication>
#include <QColorDialog>

#include "framework/widgets/balloon_tip.h"
#include "framework/widgets/jpg_options_dlg.h"
#include "framework/widgets/owner_drawn_menus.h"
#include "framework/widgets/popup_list_ex.h"

QColorDialog* SharedColorDialog = nullptr;

const std::array<uint32_t, 16> SharedColorDialogPresets = {
    0xCCFFFF, 0xA6D9FE, 0xE4CBDE, 0xC5EBCC, 0xE3CDB3, 0xAEB4FB, 0xE3CEA6, 0xB4781F,
    0x8ADFB2, 0x2CA033, 0x999AFB, 0x1C1AE3, 0x6FBFFD, 0x007FFF, 0xD6B2CA, 0x9A3D6A,
};

void CreateSharedColorDialog()
{
  if (SharedColorDialog) return;
  SharedColorDialog = new QColorDialog(nullptr);
  SharedColorDialog->setObjectName(QStringLiteral("SharedColorDialog"));
  for (int i = 0; i < 16; ++i) {
    const uint32_t bgr = SharedColorDialogPresets[i];
    QColorDialog::setCustomColor(i, QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF));
  }
}

void FreeSharedColorDialog()
{
  delete SharedColorDialog;
  SharedColorDialog = nullptr;
}

void InitializeWindowKit()
{
  if (!BalloonTip) BalloonTip = new TMyBalloonTip;
  InstallPopupListEx();
  CreateSharedColorDialog();
  SetMenuColors();
  // Every menu of the program is drawn by the menu routines; the application owns the style.
  if (qApp && !qobject_cast<TMenuStyle*>(QApplication::style()))
    QApplication::setStyle(new TMenuStyle);
  CreateJPGOptionsDlg();
}

void FinalizeWindowKit()
{
  FreeJPGOptionsDlg();
  FreeSharedColorDialog();
  RemovePopupListEx();
  delete BalloonTip;
  BalloonTip = nullptr;
}

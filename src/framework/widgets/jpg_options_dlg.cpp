#include "framework/widgets/jpg_options_dlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSlider>

#include "framework/program/services.h"
#include "framework/text/format_settings.h"
#include "framework/translation/resource_string.h"
#include "framework/widgets/help_key.h"

namespace {

const ResourceString SCompressionQuality{"jpg_options_dlg.SCompressionQuality",
                                         "Compression Quality: %d"};

}  // namespace

TJPGOptionsDlg::TJPGOptionsDlg(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("JPGOptionsDlg"));
  setWindowTitle(QStringLiteral("JPEG Options"));
  setFixedSize(396, 109);

  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(8, 6, 250, 16);
  CompressionTrackBar = new QSlider(Qt::Horizontal, this);
  CompressionTrackBar->setObjectName(QStringLiteral("CompressionTrackBar"));
  CompressionTrackBar->setGeometry(8, 24, 290, 30);
  CompressionTrackBar->setRange(1, 100);
  CompressionTrackBar->setValue(90);
  CompressionTrackBar->setSingleStep(5);
  CompressionTrackBar->setPageStep(10);
  CompressionTrackBar->setTickInterval(5);
  CompressionTrackBar->setTickPosition(QSlider::TicksBelow);
  Lbl2 = new QLabel(QStringLiteral("Highest Compression"), this);
  Lbl2->setObjectName(QStringLiteral("Lbl2"));
  Lbl2->setGeometry(8, 56, 140, 16);
  Lbl3 = new QLabel(QStringLiteral("Best Quality"), this);
  Lbl3->setObjectName(QStringLiteral("Lbl3"));
  Lbl3->setGeometry(158, 56, 140, 16);
  Lbl3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  GrayscaleCB = new QCheckBox(QStringLiteral("Greyscale"), this);
  GrayscaleCB->setObjectName(QStringLiteral("GrayscaleCB"));
  GrayscaleCB->setGeometry(8, 82, 120, 18);

  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  OKBtn->setGeometry(313, 8, 75, 25);
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  CancelBtn->setGeometry(313, 39, 75, 25);
  HelpBtn = new QPushButton(QStringLiteral("&Help"), this);
  HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
  HelpBtn->setGeometry(313, 70, 75, 25);

  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, &TJPGOptionsDlg::HelpBtnClick);
  connect(CompressionTrackBar, &QSlider::valueChanged, this,
          &TJPGOptionsDlg::CompressionTrackBarChange);
  AddHelpKey(this, HelpContext);
}

std::optional<TJPGOptionsDlg::TJPEGChoice> TJPGOptionsDlg::Execute(QWidget* owner)
{
  // Shown over the asking window, then given back to its own owner, so that the one
  // dialog of the program is not destroyed with a window that asked.
  QWidget* const ownOwner = parentWidget();
  QWidget* const over = owner ? owner->window() : nullptr;
  const bool borrowed = over && over != this && over != ownOwner;
  if (borrowed) setParent(over, windowFlags());
  const bool accepted = exec() == QDialog::Accepted;
  if (borrowed) setParent(ownOwner, windowFlags());
  if (!accepted) return std::nullopt;
  return TJPEGChoice{CompressionTrackBar->value(), GrayscaleCB->isChecked()};
}

void TJPGOptionsDlg::showEvent(QShowEvent* event)
{
  TBaseForm::showEvent(event);
  if (event->spontaneous()) return;
  CenterInOwner();
  CompressionTrackBarChange();
}

void TJPGOptionsDlg::CompressionTrackBarChange()
{
  Label1->setText(
      QString::fromStdString(Format(SCompressionQuality.str(), {CompressionTrackBar->value()})));
}

void TJPGOptionsDlg::HelpBtnClick()
{
  MainServices().ShowHelpTopic(HelpContext);
}

TJPGOptionsDlg* JPGOptionsDlg = nullptr;

void CreateJPGOptionsDlg()
{
  if (!JPGOptionsDlg) JPGOptionsDlg = CreateForm<TJPGOptionsDlg>();
}

void FreeJPGOptionsDlg()
{
  delete JPGOptionsDlg;
  JPGOptionsDlg = nullptr;
}

std::optional<TJPGOptionsDlg::TJPEGChoice> AskJPEGOptions(QWidget* owner)
{
  CreateJPGOptionsDlg();
  return JPGOptionsDlg->Execute(owner);
}

/*
 * Edits the threshold, transparency, colour and texture of one of a volume's two iso thresholds,
 * chosen by the low bit of tIndex. Showing the dialog saves the volume's current values and fills
 * the controls; after that, each valid edit is written straight into the volume and reported
 * through the callbacks, so the effect shows while the dialog is open. Closing goes through
 * done(), which either checks and keeps the edits or puts the saved values back. The updating_
 * flag keeps control changes made by code from being handled as user edits. The controls show real
 * values, while the volume keeps stored ones, so thresholds are converted both ways.
 */
#include "ui/volume/threshold_prop_dlg.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "framework/program/program_folders.h"
#include "framework/widgets/balloon_tip.h"
#include "framework/widgets/color_choice.h"
#include "framework/widgets/color_dialog.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/help_key.h"
#include "framework/widgets/position_tip.h"
#include "math/text/text_helpers.h"
#include "volume/record/raw_volume.h"

namespace {

// Text of combo item 0, which stands for "no texture"; the handlers recognise it by its index, not
// by this text.
const QString UseColourStyle = QStringLiteral("[Use Colour style]");
constexpr int ThumbnailSize = 20;
constexpr int32_t HelpContext = 271;

// Red sits in the lowest byte: 0xFF8000 gives red 0, green 128, blue 255.
QColor ToQColor(TColor c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

QIcon Swatch(TColor c)
{
  QPixmap square(ThumbnailSize, ThumbnailSize);
  square.fill(ToQColor(c));
  // The temporary painter ends with this statement, so the pixmap is no longer being painted when
  // the icon takes it. The outline is one less than the size because the pen draws on the far edge
  // too.
  QPainter(&square).drawRect(0, 0, ThumbnailSize - 1, ThumbnailSize - 1);
  return QIcon(square);
}

// The display window's bounds as the real values the dialog shows and takes.
int32_t WindowLow(const TRawVolume& v) { return v.RealValue(v.winMin); }
int32_t WindowHigh(const TRawVolume& v) { return v.RealValue(v.winMax); }

// An unreadable picture gives an empty icon; its file name is still listed in the combo.
QIcon Thumbnail(const std::string& file)
{
  const QImage picture(QString::fromStdString(file));
  if (picture.isNull()) return QIcon();
  return QIcon(QPixmap::fromImage(picture.scaled(ThumbnailSize, ThumbnailSize, Qt::IgnoreAspectRatio,
                                                 Qt::SmoothTransformation)));
}

}  // namespace

// Lists bare file names grouped by extension in the order below and sorted by byte value within
// each group, so "b.bmp" comes before "a.png". Extensions match in any letter case, and a name
// that is nothing but an extension is left out. A folder that can't be opened gives an empty list,
// because the error code overload doesn't throw.
std::vector<std::string> ThresholdTextureFiles(const std::string& folder)
{
  std::vector<std::string> files;
  std::error_code error;
  for (const char* extension : {".bmp", ".jpg", ".jpeg", ".png"}) {
    std::vector<std::string> group;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
      if (entry.is_directory(error)) continue;
      const std::string name = entry.path().filename().string();
      const std::string lower = AsciiLower(name);
      if (lower.size() > std::strlen(extension) && lower.ends_with(extension)) group.push_back(name);
    }
    std::sort(group.begin(), group.end());
    files.insert(files.end(), group.begin(), group.end());
  }
  return files;
}


TThresholdPropDlg::TThresholdPropDlg(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("ThresholdPropDlg"));
  setWindowTitle(QStringLiteral("Threshold Properties"));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);

  grid->addWidget(new QLabel(QStringLiteral("Threshold:"), this), 0, 0);
  IsovalueEd = new QLineEdit(this);
  IsovalueEd->setObjectName(QStringLiteral("IsovalueEd"));
  // The pattern also accepts an empty text and a lone "-", so EditedIsovalue still has to reject
  // what doesn't parse as a number.
  IsovalueEd->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), IsovalueEd));
  grid->addWidget(IsovalueEd, 0, 1);
  ThresholdRangeLbl = new QLabel(this);
  ThresholdRangeLbl->setObjectName(QStringLiteral("ThresholdRangeLbl"));
  grid->addWidget(ThresholdRangeLbl, 0, 2);
  // The range is only a placeholder here; showEvent sets it from the volume's display window.
  ThresholdTB = PositionTrackBar(this, "ThresholdTB", 0, 0, 0, 1, 1, QSlider::NoTicks);
  grid->addWidget(ThresholdTB, 1, 0, 1, 3);

  grid->addWidget(new QLabel(QStringLiteral("Transparency:"), this), 2, 0);
  TransparencyTB = PositionTrackBar(this, "TransparencyTB", 0, 100, 0, 10, 10);
  grid->addWidget(TransparencyTB, 2, 1);
  TransLbl = new QLabel(this);
  TransLbl->setObjectName(QStringLiteral("TransLbl"));
  grid->addWidget(TransLbl, 2, 2);

  grid->addWidget(new QLabel(QStringLiteral("Colour:"), this), 3, 0);
  ColorPanel = new QPushButton(this);
  ColorPanel->setObjectName(QStringLiteral("ColorPanel"));
  ColorPanel->setToolTip(QStringLiteral("Click here to change the colour."));
  ColorPanel->setFlat(true);
  ColorPanel->setAutoFillBackground(true);
  grid->addWidget(ColorPanel, 3, 1);

  grid->addWidget(new QLabel(QStringLiteral("Rendering Style:"), this), 4, 0);
  TexturesCB = new QComboBox(this);
  TexturesCB->setObjectName(QStringLiteral("TexturesCB"));
  TexturesCB->setIconSize(QSize(ThumbnailSize, ThumbnailSize));
  grid->addWidget(TexturesCB, 4, 1, 1, 2);

  AddOkCancelRow(this, layout, OKBut, CancelBut);
  AddHelpKey(this, HelpContext);

  // These signals also fire when code changes a control, which is why the handlers test updating_.
  connect(IsovalueEd, &QLineEdit::textChanged, this, [this] { IsovalueEdChange(); });
  connect(ThresholdTB, &QSlider::valueChanged, this, [this] { ThresholdTBChange(); });
  connect(TransparencyTB, &QSlider::valueChanged, this, [this] { TransparencyTBChange(); });
  connect(ColorPanel, &QPushButton::clicked, this, [this] { ColorPanelClick(); });
  connect(TexturesCB, &QComboBox::currentIndexChanged, this, [this] { TexturesCBChange(); });
  connect(OKBut, &QPushButton::clicked, this, &QDialog::accept);
  // The program becoming active or inactive closes the shared balloon tip of a shown dialog.
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this] {
    if (isVisible() && BalloonTip) BalloonTip->Close();
  });
}

void TThresholdPropDlg::SetPanelColor(TColor color)
{
  panelColor_ = color;
  QPalette palette = ColorPanel->palette();
  palette.setColor(QPalette::Button, ToQColor(color));
  ColorPanel->setPalette(palette);
  // Item 0 carries the plain colour as its icon, so it has to follow the panel; before the first
  // fill the combo has no items.
  if (TexturesCB->count() > 0) TexturesCB->setItemIcon(0, Swatch(color));
}

// Checks the typed real value against the display window, both ends included, and hands back the
// stored value. On false, value is left untouched.
bool TThresholdPropDlg::EditedIsovalue(int32_t& value) const
{
  bool ok = false;
  const int v = IsovalueEd->text().trimmed().toInt(&ok);
  if (!ok || !theVol || v < WindowLow(*theVol) || v > WindowHigh(*theVol)) return false;
  value = theVol->StoredValue(v);
  return true;
}

void TThresholdPropDlg::MarkEdit(bool valid)
{
  QPalette palette = IsovalueEd->palette();
  // The normal background comes from the application palette, since the edit's own may already be
  // red.
  palette.setColor(QPalette::Base, valid ? QApplication::palette().color(QPalette::Base) : QColor(Qt::red));
  IsovalueEd->setPalette(palette);
}

void TThresholdPropDlg::Changed()
{
  if (changed) changed();
}

// Threshold changes reach both callbacks; transparency, colour and texture edits call only
// Changed.
void TThresholdPropDlg::IsovalueChanged()
{
  Changed();
  if (isovalueChanged) isovalueChanged();
}

void TThresholdPropDlg::showEvent(QShowEvent* event)
{
  if (theVol) {
    const size_t t = size_t(tIndex & 1);
    // These copies are what done() restores on cancel, so they must be taken before any control
    // can write to the volume.
    keptIsovalue_ = theVol->volThresholds[t];
    keptTransparency_ = theVol->volThresholdsTransparency[t];
    keptTexture_ = theVol->isoLinesTexture[t];
    keptColor_ = theVol->isoLinesColors[t];
    updating_ = true;
    IsovalueEd->setText(QString::number(theVol->RealValue(keptIsovalue_)));
    MarkEdit(keptIsovalue_ >= theVol->winMin && keptIsovalue_ <= theVol->winMax);
    // Transparency is kept as a fraction and shown in percent, 0.35 as 35; rounding absorbs the
    // floating-point error.
    TransparencyTB->setValue(int(std::nearbyint(keptTransparency_ * 100)));
    // Called directly because setValue sends no signal when the value stays the same, and the
    // label would then not be filled. With updating_ set, it writes nothing to the volume.
    TransparencyTBChange();
    ThresholdRangeLbl->setText(QStringLiteral("[%1 - %2]").arg(WindowLow(*theVol)).arg(WindowHigh(*theVol)));
    // The range must come before the value, or the slider would clamp the value to its old range.
    ThresholdTB->setRange(WindowLow(*theVol), WindowHigh(*theVol));
    // A page is a hundredth of the window, at least 1: a width of 4000 gives 40, a width of 50
    // gives 1.
    ThresholdTB->setPageStep(std::max(1, (theVol->winMax - theVol->winMin) / 100));
    ThresholdTB->setValue(theVol->RealValue(keptIsovalue_));
    TexturesCB->clear();
    TexturesCB->addItem(UseColourStyle);
    // Must follow the adding of item 0, whose icon it sets.
    SetPanelColor(RGBTripleToColor(keptColor_));
    for (const std::string& file : ThresholdTextureFiles(RenderingFolder))
      TexturesCB->addItem(Thumbnail(RenderingFolder + file), QString::fromStdString(file));
    // Without a saved texture, or when its name matches no listed file, the colour style stays
    // chosen.
    int chosen = 0;
    for (int i = 1; i < TexturesCB->count() && !keptTexture_.empty(); ++i)
      if (AsciiLower(TexturesCB->itemText(i).toStdString()) == AsciiLower(keptTexture_)) chosen = i;
    TexturesCB->setCurrentIndex(chosen);
    updating_ = false;
  }
  TBaseForm::showEvent(event);
}

void TThresholdPropDlg::resizeEvent(QResizeEvent* event)
{
  TBaseForm::resizeEvent(event);
  if (BalloonTip) BalloonTip->Close();
}

// Text that is invalid or out of range only turns the edit red; the volume keeps its last valid
// threshold.
void TThresholdPropDlg::IsovalueEdChange()
{
  if (updating_ || !theVol) return;
  int32_t v = 0;
  if (!EditedIsovalue(v)) {
    MarkEdit(false);
    return;
  }
  MarkEdit(true);
  theVol->volThresholds[size_t(tIndex & 1)] = v;
  // Keeps the slider's signal from coming back through ThresholdTBChange and rewriting the text
  // while the user types.
  updating_ = true;
  ThresholdTB->setValue(theVol->RealValue(v));
  updating_ = false;
  IsovalueChanged();
}

void TThresholdPropDlg::ThresholdTBChange()
{
  if (updating_ || !theVol) return;
  theVol->volThresholds[size_t(tIndex & 1)] = theVol->StoredValue(ThresholdTB->value());
  MarkEdit(true);
  IsovalueEd->setText(QString::number(ThresholdTB->value()));
  TWaitCursor wait;
  IsovalueChanged();
}

void TThresholdPropDlg::TransparencyTBChange()
{
  // The label is updated ahead of the guard because showEvent relies on it while updating_ is set.
  TransLbl->setText(QString::number(TransparencyTB->value()));
  if (updating_ || !theVol) return;
  theVol->volThresholdsTransparency[size_t(tIndex & 1)] = float(TransparencyTB->value()) / 100;
  Changed();
}

void TThresholdPropDlg::ColorPanelClick()
{
  if (!SharedColorDialog || !theVol) return;
  SharedColorDialog->setCurrentColor(ToQColor(panelColor_));
  if (SharedColorDialog->exec() != QDialog::Accepted) return;
  const QColor chosen = SharedColorDialog->currentColor();
  // The stored colour has no alpha channel, so a fully transparent choice is warned about but
  // still applied as its plain RGB.
  if (chosen.alpha() == 0) WarnOfTransparentColour(ColorPanel);
  // Reverse of ToQColor: red 255, green 128, blue 0 become 0x0080FF.
  const TColor color = TColor(chosen.red()) | TColor(chosen.green()) << 8 | TColor(chosen.blue()) << 16;
  SetPanelColor(color);
  theVol->isoLinesColors[size_t(tIndex & 1)] = ColorToRGBTriple(color);
  Changed();
}

void TThresholdPropDlg::TexturesCBChange()
{
  if (updating_ || !theVol) return;
  const int item = TexturesCB->currentIndex();
  // Item 0, or -1 for no selection, is stored as an empty name. The name must be set before
  // GetTextureData is called for it.
  theVol->isoLinesTexture[size_t(tIndex & 1)] = item <= 0 ? std::string() : TexturesCB->itemText(item).toStdString();
  theVol->GetTextureData(tIndex);
  Changed();
}

// Accepting and rejecting both end here. Without a volume there is nothing to check or restore, so
// the dialog just closes.
void TThresholdPropDlg::done(int result)
{
  if (!theVol) {
    TBaseForm::done(result);
    return;
  }
  const size_t t = size_t(tIndex & 1);
  if (result == QDialog::Accepted) {
    int32_t v = 0;
    if (!EditedIsovalue(v)) {
      if (BalloonTip)
        BalloonTip->Show(IsovalueEd, 0, QStringLiteral("Threshold value is not valid"),
                         QStringLiteral("Threshold should range between %1 and %2")
                             .arg(WindowLow(*theVol))
                             .arg(WindowHigh(*theVol)));
      // Returning without calling the base keeps the dialog open, so the user can correct the
      // value.
      return;
    }
    // No callback is run on this path: the edits were already reported as they were made.
    theVol->volThresholds[t] = v;
    theVol->volThresholdsTransparency[t] = float(TransparencyTB->value()) / 100;
    theVol->isoLinesColors[t] = ColorToRGBTriple(panelColor_);
    const int item = TexturesCB->currentIndex();
    theVol->isoLinesTexture[t] = item <= 0 ? std::string() : TexturesCB->itemText(item).toStdString();
    theVol->GetTextureData(tIndex);
  } else {
    theVol->volThresholds[t] = keptIsovalue_;
    theVol->volThresholdsTransparency[t] = keptTransparency_;
    theVol->isoLinesColors[t] = keptColor_;
    // Texture data is fetched again only if the name was changed while the dialog was open.
    if (theVol->isoLinesTexture[t] != keptTexture_) {
      theVol->isoLinesTexture[t] = keptTexture_;
      theVol->GetTextureData(tIndex);
    }
    // The views were following the live edits, so they have to be told that the old values are
    // back.
    IsovalueChanged();
  }
  TBaseForm::done(result);
}

/*
 * Lets the user edit a template's name and picture on copies, so that cancelling leaves the
 * template as it was. Each showing runs FormShow, which copies the name into NameEd and the
 * picture into ImageData and ImageType. The icon button replaces those two together, and only once
 * the chosen file has been decoded. OK merely accepts, so the caller must set theXRType before
 * showing the dialog and read the fields afterwards.
 */
#include "app/panels/xr_properties.h"

#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "document/tracing/xray_type.h"
#include "framework/program/program_folders.h"
#include "framework/program/services.h"
#include "framework/translation/resource_string.h"
#include "framework/widgets/help_key.h"
#include "framework/widgets/task_message.h"

namespace {

const ResourceString SNameTipTitle{"xr_properties.SNameTipTitle",
                                   "Template name cannot contain the following characters:"};
const ResourceString SLoadError{"xr_properties.SLoadError", "Error loading file %s"};

constexpr int32_t kXrPropertiesHelpContext = 126;

// Reads a whole file as raw bytes. The path is taken as UTF-8, which is what QString::toStdString
// gives. A file that cannot be opened yields no bytes, which LoadPicture refuses, so it ends in
// the same error message as a damaged picture.
std::vector<uint8_t> ReadBytes(const std::string& path)
{
  std::ifstream in(std::filesystem::u8path(path), std::ios::binary);
  if (!in) return {};
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TXRProperties::TXRProperties(QWidget* owner) : TPropertyDialog(owner)
{
  setObjectName(QStringLiteral("XRProperties"));
  setWindowTitle(QStringLiteral("Template Properties"));
  choosePicture = [this](const QString& startFolder) {
    QFileDialog dialog(this, QString(), startFolder,
                       QStringLiteral("Graphic files (*.bmp *.ico);;All files (*)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    // value(0) gives an empty string when the list has no entry, so ImageButClick needs one test
    // for both that and a cancelled dialog.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
  };
  showError = [this](const QString& text) {
    ShowTaskMessage(this, text, QString(), tdiError, tcbClose, tcbClose);
  };

  auto* layout = new QVBoxLayout(this);
  auto* nameRow = new QHBoxLayout;
  NameLbl = Named(new QLabel(QStringLiteral("&Name:"), this), "NameLbl");
  NameEd = Named(new QLineEdit(this), "NameEd");
  LimitTyping(NameEd, 20);
  NameLbl->setBuddy(NameEd);
  nameRow->addWidget(NameLbl);
  nameRow->addWidget(NameEd);
  layout->addLayout(nameRow);

  auto* pictureRow = new QHBoxLayout;
  auto* panel = new QFrame(this);
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Sunken);
  ImagePanel = Named(panel, "ImagePanel");
  ImagePanel->setFixedSize(52, 52);
  ImagePict = Named(new QLabel(ImagePanel), "ImagePict");
  ImagePict->setAlignment(Qt::AlignCenter);
  (new QVBoxLayout(ImagePanel))->addWidget(ImagePict);
  ImageBut = Named(new QPushButton(QStringLiteral("&Icon..."), this), "ImageBut");
  pictureRow->addWidget(ImagePanel);
  pictureRow->addWidget(ImageBut);
  pictureRow->addStretch();
  layout->addLayout(pictureRow);

  auto* buttonRow = new QHBoxLayout;
  OKBut = Named(new QPushButton(QStringLiteral("OK"), this), "OKBut");
  OKBut->setDefault(true);
  CancelBut = Named(new QPushButton(QStringLiteral("Cancel"), this), "CancelBut");
  HelpBut = Named(new QPushButton(QStringLiteral("&Help"), this), "HelpBut");
  buttonRow->addStretch();
  for (QPushButton* b : {OKBut, CancelBut, HelpBut}) buttonRow->addWidget(b);
  layout->addLayout(buttonRow);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // The tip's text names the two refused characters, a comma and a double quote.
  RefuseQuoteAndComma(NameEd, QString::fromStdString(SNameTipTitle.str()),
                      QStringLiteral("        , \""));
  connect(OKBut, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBut, &QPushButton::clicked, this, &TXRProperties::HelpButClick);
  connect(ImageBut, &QPushButton::clicked, this, &TXRProperties::ImageButClick);
  AddHelpKey(this, kXrPropertiesHelpContext);
}

void TXRProperties::showEvent(QShowEvent* event)
{
  // The fields are filled before the base class handles the event, so the window does not come up
  // with the previous template's name and picture.
  FormShow();
  TPropertyDialog::showEvent(event);
}

void TXRProperties::FormShow()
{
  // Without a template the fields and ImageData keep what they held before.
  if (!theXRType) return;
  SetLimitedText(NameEd, QString::fromStdString(theXRType->name));
  // Cleared first because LoadPicture leaves the label alone when it fails; otherwise the previous
  // template's picture would stand beside this one's name.
  ImagePict->clear();
  // Bytes that do not show stay the template's picture unless another is chosen.
  ImageData = theXRType->ImageData;
  ImageType = theXRType->ImageType;
  if (!ImageData.empty()) LoadPicture(ImageData, ImageType);
}

// Changes the label only, not ImageData or ImageType, so a caller can try bytes out before it
// keeps them. isIcon picks the format name given to Qt, ICO or BMP.
bool TXRProperties::LoadPicture(const std::vector<uint8_t>& data, bool isIcon)
{
  QImage image;
  if (data.empty() ||
      !image.loadFromData(data.data(), static_cast<int>(data.size()), isIcon ? "ICO" : "BMP"))
    return false;
  ImagePict->setPixmap(QPixmap::fromImage(image));
  return true;
}

// Loads the chosen file in three steps: read it, try to show it, then keep it. A failure at any of
// them leaves the old picture and its bytes in place.
void TXRProperties::ImageButClick()
{
  const QString chosen = choosePicture(QString::fromStdString(TemplateIconsFolder));
  if (chosen.isEmpty()) return;
  const std::string path = chosen.toStdString();
  // Lower case makes "Tooth.ICO" count as ".ico".
  const std::string extension =
      QString::fromStdString(std::filesystem::path(path).extension().string())
          .toLower()
          .toStdString();
  const std::vector<uint8_t> data = ReadBytes(path);
  const bool isIcon = extension == ".ico";
  const bool known = isIcon || extension == ".bmp";
  // The extension is tested before LoadPicture runs, since the file dialog also offers all files:
  // a ".png" is refused here without being decoded.
  if (!known || !LoadPicture(data, isIcon)) {
    showError(QString::fromStdString(Format(SLoadError.str(), {path})));
    return;
  }
  // Bytes and kind are replaced together, because FormShow and LoadPicture decode the one
  // according to the other.
  ImageData = data;
  ImageType = isIcon;
}

void TXRProperties::HelpButClick()
{
  MainServices().ShowHelpTopic(kXrPropertiesHelpContext);
}

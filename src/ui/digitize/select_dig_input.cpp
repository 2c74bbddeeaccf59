/*
 * Offers a fixed table of input sources as buttons. A click stores the source's tag in theDevice
 * and accepts the dialog, so the choice is in place when the dialog closes; Help and closing the
 * window leave theDevice as it was.
 */
#include "ui/digitize/select_dig_input.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "framework/program/services.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/help_key.h"

namespace {

constexpr int kSelectDigInputHelpContext = 129;

// The tag is the value that ends up in theDevice; the label is the explanation shown to the right
// of the button.
struct TSource {
  int tag;
  const char* name;
  const char* caption;
  const char* label;
};

// Table order is the order on screen, but the tag is what is reported, so rows can be moved while
// tags must keep their numbers. The letters after & are shortcuts and differ from each other and
// from the H of Help.
constexpr TSource kSources[] = {
    {1, "NoneBut", "None", ""},
    {2, "DigitizerBut", "&Digitizer", "Connect to an external digitizer tablet"},
    {3, "ImageBut", "&Image", "Load an image from a file"},
    {4, "ScannerBut", "&Scanner", "Connect to a scanner"},
    {5, "MeshBut", "&Mesh", "Load a mesh from a file"},
    {6, "CloudBut", "&Point Cloud", "Load a point cloud from a file"},
    {7, "VolumeBut", "&Volume", "Load a volume from a file"}};

}  // namespace

TSelectDigInput::TSelectDigInput(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("SelectDigInput"));
  setWindowTitle(QStringLiteral("Select Digitizing Input"));
  AddHelpKey(this, kSelectDigInputHelpContext);
  auto* grid = new QGridLayout(this);
  grid->addWidget(
      new QLabel(QStringLiteral("Select an input source for the dataset, if needed:"), this), 0, 0,
      1, 2);
  // Row 0 holds the prompt, so the seven sources take rows 1 to 7, the check box row 8 and Help
  // row 9.
  int row = 1;
  for (const TSource& source : kSources) {
    auto* button = Named(new QPushButton(QString::fromUtf8(source.caption), this), source.name);
    SetTag(button, source.tag);
    // The tag is copied into the handler, which runs long after the loop variable is gone.
    connect(button, &QPushButton::clicked, this, [this, tag = source.tag] {
      DeviceButClick(tag);
      accept();
    });
    grid->addWidget(button, row, 0);
    grid->addWidget(new QLabel(QString::fromUtf8(source.label), this), row, 1);
    ++row;
  }
  DefCB = Named(new QCheckBox(QStringLiteral("Use the same choice next time"), this), "DefCB");
  grid->addWidget(DefCB, row, 0, 1, 2);
  auto* help = Named(new QPushButton(QStringLiteral("&Help"), this), "HelpBut");
  help->setAutoDefault(false);
  connect(help, &QPushButton::clicked, this, &TSelectDigInput::HelpButClick);
  grid->addWidget(help, row + 1, 1, Qt::AlignRight);
  // Ties the dialog to the size its layout asks for, so the user cannot resize it.
  grid->setSizeConstraint(QLayout::SetFixedSize);
}

void TSelectDigInput::DeviceButClick(int tag)
{
  theDevice = tag;
}

void TSelectDigInput::HelpButClick()
{
  MainServices().ShowHelpTopic(kSelectDigInputHelpContext);
}

void TSelectDigInput::showEvent(QShowEvent* event)
{
  TBaseForm::showEvent(event);
  // The tick does not carry over from one showing to the next.
  DefCB->setChecked(false);
}

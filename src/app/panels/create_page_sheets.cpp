// The "Slice...", "Image..." and "Soft Body..." sheets of the Create page, and the mesh
// sheet's group of height-field meshes from an image.

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/panels/create_page.h"
#include "framework/widgets/control_helpers.h"

// Must run after CreateMeshTS exists and has its form layout, because the group is added as the
// last row of that layout. The static_cast is unchecked, so the mesh sheet's layout has to stay a
// QFormLayout.
void TCreatePage::BuildMeshFromImageGroup()
{
  auto* group =
      Named(new QGroupBox(QStringLiteral("From Image"), CreateMeshTS), "MeshCreateFromImageEP");
  auto* groupLayout = new QVBoxLayout(group);
  CreateMeshFromImBut = Named(new QToolButton(group), "CreateMeshFromImBut");
  groupLayout->addWidget(CreateMeshFromImBut);
  static_cast<QFormLayout*>(CreateMeshTS->layout())->addRow(group);
}

// Shared start of the sheets: it makes a checkable button on the page and an empty tab, and ties
// the button's down state to ShowSheet. Both pointers are written through the reference parameters
// before it returns, so a caller can at once use its sheet member as the parent of the fields it
// adds. The layout position counts the items already there, and inserting moves the later ones
// down.
QFormLayout* TCreatePage::AddSheet(QVBoxLayout& layout, int at, QPushButton*& button,
                                   const char* buttonName, const QString& caption,
                                   QWidget*& sheet, const char* sheetName, const QString& tab)
{
  button = Named(new QPushButton(caption, this), buttonName);
  button->setCheckable(true);
  layout.insertWidget(at, button);
  sheet = Named(new QWidget(CreateChildPgCtrl), sheetName);
  CreateChildPgCtrl->addTab(sheet, tab);
  // The lambda keeps its own copy of the pointer. The connection ends with the page, its context
  // object.
  QWidget* shown = sheet;
  connect(button, &QPushButton::toggled, this, [this, shown](bool down) { ShowSheet(shown, down); });
  // Constructing the form on the sheet also installs it as the sheet's layout, so the rows a
  // caller adds appear there without a further call.
  return new QFormLayout(sheet);
}

void TCreatePage::BuildSliceSheet(QVBoxLayout& layout)
{
  // The button goes to position 2, and the image and soft body buttons to 3 and 4. Building the
  // sheets in that order keeps the three buttons together; a new button above them means raising
  // all three numbers.
  QFormLayout* form = AddSheet(layout, 2, RadAuxCreateVSliceBut, "RadAuxCreateVSliceBut",
                               QStringLiteral("Slice..."), CreateVSliceTS, "CreateVSliceTS",
                               QStringLiteral("Slice"));
  SliceCreateNameEd = Named(new QLineEdit(CreateVSliceTS), "SliceCreateNameEd");
  form->addRow(QStringLiteral("Name:"), SliceCreateNameEd);
  CreateSliceBut = Named(new QToolButton(CreateVSliceTS), "CreateSliceBut");
  form->addRow(CreateSliceBut);
}

void TCreatePage::BuildImageSheet(QVBoxLayout& layout)
{
  QFormLayout* form = AddSheet(layout, 3, RadAuxCreateImageBut, "RadAuxCreateImageBut",
                               QStringLiteral("Image..."), CreateImageTS, "CreateImageTS",
                               QStringLiteral("Image"));
  ImageCreateNameEd = Named(new QLineEdit(CreateImageTS), "ImageCreateNameEd");
  form->addRow(QStringLiteral("Name:"), ImageCreateNameEd);

  ImageFrom3DGB = Named(new QGroupBox(QStringLiteral("Create from 3D display"), CreateImageTS),
                        "ImageFrom3DGB");
  auto* from3D = new QFormLayout(ImageFrom3DGB);
  // Made without a parent, as addRow hands the nested layout to the form. The two edits take the
  // group box as parent themselves, and they share one row.
  auto* size = new QHBoxLayout;
  ImageCreateXEd = Named(new QLineEdit(ImageFrom3DGB), "ImageCreateXEd");
  ImageCreateYEd = Named(new QLineEdit(ImageFrom3DGB), "ImageCreateYEd");
  size->addWidget(ImageCreateXEd);
  size->addWidget(ImageCreateYEd);
  from3D->addRow(QStringLiteral("Size (pixels):"), size);
  ImageCreateResolutionEd = Named(new QLineEdit(ImageFrom3DGB), "ImageCreateResolutionEd");
  // The ampersand makes R the label's shortcut key. addRow makes the edit the label's buddy, so
  // the shortcut moves the focus there.
  from3D->addRow(QStringLiteral("&Resolution (dpi):"), ImageCreateResolutionEd);
  ImageRadAuxAlphaCB = Named(new QCheckBox(QStringLiteral("Include transparency"), ImageFrom3DGB),
                             "ImageRadAuxAlphaCB");
  from3D->addRow(ImageRadAuxAlphaCB);
  ImageCreateFromBut = Named(new QToolButton(ImageFrom3DGB), "ImageCreateFromBut");
  from3D->addRow(ImageCreateFromBut);
  form->addRow(ImageFrom3DGB);

  auto* composite = Named(new QGroupBox(QStringLiteral("Composite from images"), CreateImageTS),
                          "ImageCompositeGB");
  auto* compositeForm = new QFormLayout(composite);
  auto* options = new QVBoxLayout;
  const char* const optionItems[2] = {"Average", "Minimum"};
  for (int i = 0; i < 2; ++i) {
    // Radio buttons with the same parent exclude each other. Parenting these to their own group
    // box keeps the option independent of the "Slice:" planes below, where a choice would
    // otherwise clear this one.
    ImageCompositeOptionRG[i] = new QRadioButton(QString::fromLatin1(optionItems[i]), composite);
    options->addWidget(ImageCompositeOptionRG[i]);
  }
  // One option is checked from the start, and a click cannot uncheck an exclusive radio button, so
  // the user always leaves one of the two chosen.
  ImageCompositeOptionRG[0]->setChecked(true);
  compositeForm->addRow(QStringLiteral("Option:"), options);
  ImageCreateCompositeBut = Named(new QToolButton(composite), "ImageCreateCompositeBut");
  compositeForm->addRow(ImageCreateCompositeBut);
  form->addRow(composite);

  auto* volSlice = Named(new QGroupBox(QStringLiteral("Create from volume slice"), CreateImageTS),
                         "ImageVolSliceGB");
  auto* volSliceForm = new QFormLayout(volSlice);
  auto* planes = new QHBoxLayout;
  const char* const planeItems[3] = {"X", "Y", "Z"};
  // Array index and plane number are the same, so the order of planeItems is part of what
  // ImageVolSlicePlane returns. No plane is checked here, so that method gives -1 until one is
  // chosen.
  for (int i = 0; i < 3; ++i) {
    ImageVolSliceRG[i] = new QRadioButton(QString::fromLatin1(planeItems[i]), volSlice);
    planes->addWidget(ImageVolSliceRG[i]);
  }
  volSliceForm->addRow(QStringLiteral("Slice:"), planes);
  ImageCreateVolSliceBut = Named(new QToolButton(volSlice), "ImageCreateVolSliceBut");
  volSliceForm->addRow(ImageCreateVolSliceBut);
  form->addRow(volSlice);

}

void TCreatePage::BuildSoftBodySheet(QVBoxLayout& layout)
{
  QFormLayout* form = AddSheet(layout, 4, RadAuxCreateSoftBdBut, "RadAuxCreateSoftBdBut",
                               QStringLiteral("Soft Body..."), CreateSoftBdTS, "CreateSoftBdTS",
                               QStringLiteral("Soft Body"));
  CreateSoftBdBut = Named(new QToolButton(CreateSoftBdTS), "CreateSoftBdBut");
  form->addRow(CreateSoftBdBut);
  OpenSoftBdBut = Named(new QToolButton(CreateSoftBdTS), "OpenSoftBdBut");
  form->addRow(OpenSoftBdBut);
}

// Reads the buttons made by BuildImageSheet, so it may be called only after that has run. With "Y"
// checked, index 0 fails the test and index 1 is returned.
int32_t TCreatePage::ImageVolSlicePlane() const
{
  for (int32_t i = 0; i < 3; ++i)
    if (ImageVolSliceRG[i]->isChecked()) return i;
  return -1;
}

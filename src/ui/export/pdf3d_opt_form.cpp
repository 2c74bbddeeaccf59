/*
 * Edits the settings of the 3D PDF export, which live in globals outside the form. Load copies
 * them into the controls and the Dlg members, the handlers work on those copies, and OKButClick
 * writes them back. The per-view settings are different: Load resets PDFViews and the handlers
 * change it directly, without waiting for OK. DlgUpdating is set while code fills controls, so
 * that their change signals are not taken for user input. The tree nodes, the new names and each
 * view's visibility list share the index of the canvas's DrawObjects.
 */
#include "ui/export/pdf3d_opt_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "export/pdf_views.h"
#include "framework/program/services.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/help_key.h"
#include "framework/widgets/page_images.h"
#include "framework/widgets/task_message.h"
#include "render/lookup_tables.h"
#include "render/recorder/vdraw_canvas.h"

namespace {

// The position of a caption is the lightScheme value stored in a view, so the order must not
// change on its own.
const char* const kLightCaptions[PDFLightSchemeCount] = {
    "Lights from File", "No Lights",  "White Lights", "Day Lights",
    "Night Lights",     "Bright Lights", "Primary Colour Lights", "Blue Lights",
    "Red Lights",       "Cube Lights", "CAD Optimized Lights", "Headlamp"};
// Entries 0 to 2 are the positive axes and 3 to 5 the negative ones in the same order. AxisIndex,
// AxisVector and the same-axis test in OKButClick rely on this.
const char* const kAxisCaptions[6] = {"X axis",          "Y axis",          "Z axis",
                                      "Negative X axis", "Negative Y axis", "Negative Z axis"};

// Page lengths as shown and read: in the user's number format.
QString Number(double v)
{
  // Ten significant digits without trailing zeros, so 210 shows as "210" and 215.9 as "215.9".
  return QLocale().toString(v, 'g', 10);
}

// The list entry of a unit axis vector; X axis when it is none.
int AxisIndex(const vector3& v)
{
  // Compares exactly and returns at the first component that is 1 or -1: (0, 0, -1) gives 2 + 3 =
  // 5, the negative Z axis.
  for (int k = 0; k < 3; ++k) {
    if (v[k] == 1) return k;
    if (v[k] == -1) return k + 3;
  }
  return 0;
}

// Reverses AxisIndex: index 4 has 4 % 3 = 1 and is not below 3, so the result is (0, -1, 0). The
// index must be 0 to 5.
vector3 AxisVector(int index)
{
  vector3 v{0, 0, 0};
  v[index % 3] = index < 3 ? 1.0f : -1.0f;
  return v;
}

// Reads in the same locale in which Number writes, so a shown value can be read back. Empty or
// unreadable text gives the fallback.
double ReadNumber(const QLineEdit* edit, double fallback)
{
  bool ok = false;
  const double v = QLocale().toDouble(edit->text(), &ok);
  return ok ? v : fallback;
}

}  // namespace

// Builds the three tabs and connects the handlers. The page, view and object data come from Load,
// which has to run before the form is shown.
TPDF3DOptForm::TPDF3DOptForm(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("PDF3DOptForm"));
  setWindowTitle(QStringLiteral("PDF 3D Options"));
  auto* layout = new QVBoxLayout(this);
  auto* tabs = new QTabWidget(this);
  layout->addWidget(tabs);

  auto* general = new QWidget;
  auto* g = new QVBoxLayout(general);
  SaveU3DFileCB = Named(new QCheckBox(QStringLiteral("Additionally Save U3D File")), "SaveU3DFileCB");
  OpenPDFCB = Named(new QCheckBox(QStringLiteral("Open PDF File After Saving")), "OpenPDFCB");
  OpenPDFCB->setChecked(true);
  g->addWidget(SaveU3DFileCB);
  g->addWidget(OpenPDFCB);
  auto* sphere = Named(new QGroupBox(QStringLiteral("Sphere Quality")), "SphereQualityRG");
  auto* sphereRow = new QHBoxLayout(sphere);
  const char* sphereCaptions[4] = {"Low", "Medium", "High", "Very High"};
  // The button index 0 to 3 is the value kept in ExportSphereQuality.
  for (int i = 0; i < 4; ++i) {
    SphereQualityRG[i] = new QRadioButton(QString::fromLatin1(sphereCaptions[i]), sphere);
    SphereQualityRG[i]->setObjectName(QStringLiteral("SphereQualityRG%1").arg(i));
    sphereRow->addWidget(SphereQualityRG[i]);
  }
  g->addWidget(sphere);
  auto* jpeg = new QGroupBox(QStringLiteral("JPEG Compression:"));
  auto* jl = new QVBoxLayout(jpeg);
  CompressionTrackBar = Named(new QSlider(Qt::Horizontal), "CompressionTrackBar");
  CompressionTrackBar->setRange(1, 100);
  CompressionTrackBar->setTickInterval(5);
  CompressionTrackBar->setTickPosition(QSlider::TicksBelow);
  CompressionTrackBar->setValue(50);
  auto* ends = new QHBoxLayout;
  ends->addWidget(new QLabel(QStringLiteral("Highest Compression")));
  ends->addStretch();
  ends->addWidget(new QLabel(QStringLiteral("Best Quality")));
  JPEGCompressionLbl = Named(new QLabel, "JPEGCompressionLbl");
  GrayscaleCB = Named(new QCheckBox(QStringLiteral("Grayscale")), "GrayscaleCB");
  jl->addWidget(CompressionTrackBar);
  jl->addLayout(ends);
  jl->addWidget(JPEGCompressionLbl);
  jl->addWidget(GrayscaleCB);
  g->addWidget(jpeg);
  DeflateCB = Named(new QCheckBox(QStringLiteral("Compress U3D Data in PDF File")), "DeflateCB");
  DeflateCB->setChecked(true);
  g->addWidget(DeflateCB);
  auto* labels = new QGroupBox(QStringLiteral("Labels:"));
  auto* lf = new QFormLayout(labels);
  LabelsXDirCB = Named(new QComboBox, "LabelsXDirCB");
  LabelsYDirCB = Named(new QComboBox, "LabelsYDirCB");
  for (const char* axis : kAxisCaptions) {
    LabelsXDirCB->addItem(QString::fromLatin1(axis));
    LabelsYDirCB->addItem(QString::fromLatin1(axis));
  }
  lf->addRow(QStringLiteral("Text direction:"), LabelsXDirCB);
  lf->addRow(QStringLiteral("Text Up direction:"), LabelsYDirCB);
  g->addWidget(labels);
  tabs->addTab(general, QStringLiteral("General"));

  auto* page = new QWidget;
  auto* p = new QVBoxLayout(page);
  auto* orientation = new QGroupBox(QStringLiteral("Orientation"));
  auto* o = new QHBoxLayout(orientation);
  PageOrientationP = Named(new QRadioButton(QStringLiteral("Portrait")), "PageOrientationP");
  PageOrientationL = Named(new QRadioButton(QStringLiteral("Landscape")), "PageOrientationL");
  PageOrientationP->setChecked(true);
  PageOrientImage = Named(new QLabel, "PageOrientImage");
  ShowPageOrientation(PageOrientImage, false);
  o->addWidget(PageOrientImage);
  o->addWidget(PageOrientationP);
  o->addWidget(PageOrientationL);
  p->addWidget(orientation);
  auto* size = new QGroupBox(QStringLiteral("Page Size"));
  auto* sf = new QFormLayout(size);
  PageSizeCB = Named(new QComboBox, "PageSizeCB");
  // The list index doubles as the index into PDFPageSizes. Entry 0 stands for a size typed by
  // hand; choosing it leaves the measures alone.
  for (const TPDFPageSize& s : PDFPageSizes) PageSizeCB->addItem(QString::fromLatin1(s.name));
  WidthEd = Named(new QLineEdit, "WidthEd");
  HeightEd = Named(new QLineEdit, "HeightEd");
  MarginEd = Named(new QLineEdit, "MarginEd");
  sf->addRow(PageSizeCB);
  sf->addRow(QStringLiteral("Width (mm):"), WidthEd);
  sf->addRow(QStringLiteral("Height (mm):"), HeightEd);
  sf->addRow(QStringLiteral("Margin (mm):"), MarginEd);
  p->addWidget(size);
  tabs->addTab(page, QStringLiteral("Page"));

  auto* views = new QWidget;
  auto* v = new QVBoxLayout(views);
  ViewsCB = Named(new QComboBox, "ViewsCB");
  v->addWidget(ViewsCB);
  auto* settings = new QGroupBox(QStringLiteral("View Settings"));
  auto* vf = new QFormLayout(settings);
  ViewInPdfCB = Named(new QCheckBox(QStringLiteral("Available in PDF")), "ViewInPdfCB");
  ViewNameEd = Named(new QLineEdit, "ViewNameEd");
  LightSchemeCB = Named(new QComboBox, "LightSchemeCB");
  for (const char* caption : kLightCaptions) LightSchemeCB->addItem(QString::fromLatin1(caption));
  LightSchemeCB->setMaxVisibleItems(12);
  ObjectsTreeV = Named(new QTreeWidget, "ObjectsTreeV");
  ObjectsTreeV->setHeaderHidden(true);
  vf->addRow(ViewInPdfCB);
  vf->addRow(QStringLiteral("Name in PDF:"), ViewNameEd);
  vf->addRow(QStringLiteral("Lighting Scheme:"), LightSchemeCB);
  vf->addRow(QStringLiteral("Visible Objects:"), ObjectsTreeV);
  v->addWidget(settings);
  tabs->addTab(views, QStringLiteral("Views"));

  AddOkCancelRow(this, layout, OKBut, CancelBut);
  HelpBut = Named(new QPushButton(QStringLiteral("&Help"), this), "HelpBut");
  // Takes the last item of the form's layout to be the button row just added by AddOkCancelRow, so
  // nothing may be added to the layout between the two. Help goes in at position 2 of that row.
  static_cast<QBoxLayout*>(layout->itemAt(layout->count() - 1)->layout())->insertWidget(2, HelpBut);
  connect(HelpBut, &QPushButton::clicked, this, [] { MainServices().ShowHelpTopic(HelpContext); });
  AddHelpKey(this, HelpContext);

  connect(OKBut, &QPushButton::clicked, this, [this] { OKButClick(); });
  connect(CompressionTrackBar, &QSlider::valueChanged, this, [this](int value) {
    JPEGCompressionLbl->setText(QStringLiteral("Compression Quality: %1").arg(value));
  });
  // The slider got its value before the handler was connected, so the first text is set by hand.
  JPEGCompressionLbl->setText(QStringLiteral("Compression Quality: 50"));
  // clicked comes only from the user, so the setChecked calls in ShowPageSize do not lead back
  // into the handler.
  connect(PageOrientationP, &QRadioButton::clicked, this, [this] { PageOrientationClick(); });
  connect(PageOrientationL, &QRadioButton::clicked, this, [this] { PageOrientationClick(); });
  // activated is likewise emitted only for a user's choice; WidthHeightExit and Load can set the
  // index without a size being applied.
  connect(PageSizeCB, &QComboBox::activated, this, [this] { PageSizeCBChange(); });
  // Runs when Enter is pressed or the field loses the focus, not at each key, so a half-typed
  // number is not clamped.
  connect(WidthEd, &QLineEdit::editingFinished, this, [this] { WidthHeightExit(); });
  connect(HeightEd, &QLineEdit::editingFinished, this, [this] { WidthHeightExit(); });
  connect(MarginEd, &QLineEdit::editingFinished, this, [this] { MarginEdExit(); });
  // Unlike activated, this signal also comes from changes made by code, which is why ViewsCBChange
  // tests DlgUpdating.
  connect(ViewsCB, &QComboBox::currentIndexChanged, this, [this] { ViewsCBChange(); });
  connect(ViewInPdfCB, &QCheckBox::clicked, this, [this](bool on) {
    if (!DlgUpdating && SelectedView() >= 0) PDFViews.at(SelectedView()).include = on;
  });
  connect(ViewNameEd, &QLineEdit::editingFinished, this, [this] {
    if (!DlgUpdating && SelectedView() >= 0) {
      PDFViews.at(SelectedView()).name = ViewNameEd->text().toStdString();
      // The view list shows the names too, so its entry is renamed along with the view.
      ViewsCB->setItemText(SelectedView(), ViewNameEd->text());
    }
  });
  connect(LightSchemeCB, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (!DlgUpdating && SelectedView() >= 0) PDFViews.at(SelectedView()).lightScheme = index;
  });
  // Sent both for a changed check mark and for an edited name, without saying which, so both are
  // stored each time.
  connect(ObjectsTreeV, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
    if (DlgUpdating || SelectedView() < 0) return;
    const auto at = std::find(nodes_.begin(), nodes_.end(), item);
    if (at == nodes_.end()) return;
    const size_t i = static_cast<size_t>(at - nodes_.begin());
    // Visibility belongs to the selected view alone, whereas the name on the next line is shared
    // by all views.
    PDFViews.at(SelectedView()).objectVisibility.at(i) = item->checkState(0) == Qt::Checked;
    newNames_.at(i) = item->text(0).toStdString();
  });
}

// The list starts with view 0 and follows the order of PDFViews, so its index can be used there
// directly; it is -1 while the list is empty.
int TPDF3DOptForm::SelectedView() const
{
  return ViewsCB->currentIndex();
}

// DlgPageWidth and DlgPageHeight hold the upright page, and landscape only swaps what is shown:
// 210 by 297 appears as 297 by 210.
void TPDF3DOptForm::ShowPageSize()
{
  WidthEd->setText(Number(DlgLandscape ? DlgPageHeight : DlgPageWidth));
  HeightEd->setText(Number(DlgLandscape ? DlgPageWidth : DlgPageHeight));
  PageOrientationL->setChecked(DlgLandscape);
  PageOrientationP->setChecked(!DlgLandscape);
  ShowPageOrientation(PageOrientImage, DlgLandscape);
}

// Changes only the flag; the stored measures stay as they are and the two fields trade places.
void TPDF3DOptForm::PageOrientationClick()
{
  DlgLandscape = PageOrientationL->isChecked();
  ShowPageSize();
}

// The orientation is kept: a size chosen while landscape is set is shown turned.
void TPDF3DOptForm::PageSizeCBChange()
{
  const int index = PageSizeCB->currentIndex();
  if (index < 1) return;
  DlgPageWidth = PDFPageSizes[index].width;
  DlgPageHeight = PDFPageSizes[index].height;
  ShowPageSize();
}

// Derives the orientation from the numbers: 300 by 200 is landscape and is stored as 200 by 300.
// Equal sides count as landscape. Unreadable text counts as 100, and both sides are held within 10
// to 1000 mm.
void TPDF3DOptForm::WidthHeightExit()
{
  const double w = std::clamp(ReadNumber(WidthEd, 100), 10.0, 1000.0);
  const double h = std::clamp(ReadNumber(HeightEd, 100), 10.0, 1000.0);
  DlgLandscape = w >= h;
  DlgPageWidth = DlgLandscape ? h : w;
  DlgPageHeight = DlgLandscape ? w : h;
  // Writes the clamped numbers back, so the fields show what will be used.
  ShowPageSize();
  PageSizeCB->setCurrentIndex(0);
}

void TPDF3DOptForm::MarginEdExit()
{
  // Unreadable text gives 20 mm; a typed 2 becomes 5 and a typed 300 becomes 100.
  DlgPageMargin = std::clamp(ReadNumber(MarginEd, 20), 5.0, 100.0);
  MarginEd->setText(Number(DlgPageMargin));
}

void TPDF3DOptForm::ViewsCBChange()
{
  const int v = SelectedView();
  if (v < 0 || DlgUpdating) return;
  const TPDFView& view = PDFViews.at(v);
  // Without the flag, each control set below would fire its handler and write back into the view
  // while the others still show the previous one.
  DlgUpdating = true;
  ViewInPdfCB->setChecked(view.include);
  LightSchemeCB->setCurrentIndex(view.lightScheme);
  ViewNameEd->setText(QString::fromStdString(view.name));
  for (size_t i = 0; i < nodes_.size(); ++i)
    nodes_[i]->setCheckState(0, view.objectVisibility.at(i) ? Qt::Checked : Qt::Unchecked);
  DlgUpdating = false;
}

// Prepares the form for the objects of this canvas. Every view is reset, so names, lighting and
// visibility chosen in an earlier run of the form are not kept. DlgUpdating stays set from the
// first control change until the view list is filled.
void TPDF3DOptForm::Load(const VDrawCanvas& canvas, const std::array<bool, 8>& customFilled)
{
  DlgLandscape = PDFLandscape;
  DlgPageWidth = PDFPageWidth;
  DlgPageHeight = PDFPageHeight;
  DlgPageMargin = PDFPageMargin;
  const size_t n = canvas.DrawObjects.size();
  for (int v = 0; v < PDFViewCount; ++v) {
    TPDFView& view = PDFViews[v];
    view.objectVisibility.assign(n, true);
    // View 0 is the default view, 1 to 6 are the standard ones and the rest are the custom slots,
    // included only when filled: view 7 takes customFilled[0] and is named "Custom View 1".
    view.include = v <= 6 || customFilled[v - 7];
    view.name = v == 0   ? "Default View"
                : v <= 6 ? PDFStandardViewNames[v - 1]
                         : "Custom View " + std::to_string(v - 6);
    view.lightScheme = 0;
  }
  DlgUpdating = true;
  SaveU3DFileCB->setChecked(PDFSaveU3D);
  DeflateCB->setChecked(PDFCompressU3D);
  LabelsXDirCB->setCurrentIndex(AxisIndex(vdLabelXDir));
  LabelsYDirCB->setCurrentIndex(AxisIndex(vdLabelYDir));
  // The clamp keeps an out-of-range setting from indexing past the four buttons.
  SphereQualityRG[std::clamp(ExportSphereQuality, 0, 3)]->setChecked(true);
  ShowPageSize();
  // Looks for a listed size in either orientation by exact comparison, so 297 by 210 matches an
  // entry of 210 by 297. With no match entry 0 remains.
  int sizeIndex = 0;
  for (int i = 1; i < 3; ++i) {
    const TPDFPageSize& s = PDFPageSizes[i];
    if ((s.width == DlgPageWidth && s.height == DlgPageHeight) ||
        (s.width == DlgPageHeight && s.height == DlgPageWidth))
      sizeIndex = i;
  }
  PageSizeCB->setCurrentIndex(sizeIndex);
  MarginEd->setText(Number(DlgPageMargin));

  ObjectsTreeV->clear();
  nodes_.clear();
  newNames_.clear();
  for (size_t i = 0; i < n; ++i) {
    const TDrawObject& obj = *canvas.DrawObjects[i];
    QTreeWidgetItem* parent = nullptr;
    // Only earlier objects are searched, as only they have nodes; an object whose parent is not
    // among them becomes a top-level node.
    for (size_t k = 0; k < i; ++k)
      if (canvas.DrawObjects[k].get() == obj.parent) parent = nodes_[k];
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(ObjectsTreeV);
    node->setText(0, QString::fromStdString(obj.name));
    node->setFlags(node->flags() | Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
    node->setCheckState(0, Qt::Checked);
    // One node and one name per object, in order, so that a node's position in nodes_ gives its
    // object.
    nodes_.push_back(node);
    newNames_.push_back(obj.name);
  }
  ObjectsTreeV->expandAll();
  ViewsCB->clear();
  // DefaultViewOnly shortens only the list; the other views have still been reset above.
  for (int v = 0; v < (DefaultViewOnly ? 1 : PDFViewCount); ++v)
    ViewsCB->addItem(QString::fromStdString(PDFViews[v].name));
  ViewsCB->setCurrentIndex(0);
  DlgUpdating = false;
  // The index changes above were ignored while DlgUpdating was set, so the first view is shown by
  // this call, which must come after the flag is cleared.
  ViewsCBChange();
}

void TPDF3DOptForm::OKButClick()
{
  const int x = LabelsXDirCB->currentIndex(), y = LabelsYDirCB->currentIndex();
  // An axis and its negative leave the same remainder: X is 0 and negative X is 3, both 0 modulo
  // 3. Such a pair would give parallel text and up directions.
  if (x % 3 == y % 3) {
    ShowTaskMessage(this,
                    QStringLiteral("Labels Text direction and Text Up direction cannot be on the "
                                   "same axis."),
                    QString(), tdiNone, tcbClose, tcbClose);
    // Returns before any global is written, so the form stays open with the settings unchanged.
    return;
  }
  PDFLandscape = DlgLandscape;
  PDFPageWidth = DlgPageWidth;
  PDFPageHeight = DlgPageHeight;
  PDFPageMargin = DlgPageMargin;
  PDFSaveU3D = SaveU3DFileCB->isChecked();
  PDFCompressU3D = DeflateCB->isChecked();
  // Names are handed over for all objects, renamed or not, in the order of DrawObjects.
  PDFObjectNames = newNames_;
  for (int i = 0; i < 4; ++i)
    if (SphereQualityRG[i]->isChecked()) ExportSphereQuality = i;
  vdJPEGQuality = CompressionTrackBar->value();
  vdJPEGGrayscale = GrayscaleCB->isChecked();
  vdLabelXDir = AxisVector(x);
  vdLabelYDir = AxisVector(y);
  accept();
}

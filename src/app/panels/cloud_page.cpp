/*
 * Shows a point cloud's properties and stores edits of its point size and display switches. The
 * constructor builds the controls, Shows tells whether a record belongs on this page, and Fill
 * copies the record's values into the controls. The handlers go the other way: they fetch the
 * record through EditedCloud, store the values and ask for a redraw through links. Filling the
 * controls can set off the same handlers, since Qt signals changes made by code as well as by the
 * user.
 */
#include "app/panels/cloud_page.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

#include "framework/text/format_settings.h"
#include "framework/widgets/control_helpers.h"
#include "mesh/pointcloud/point_cloud.h"

TCloudPage::TCloudPage(TOpenPatients& state, TPropertyPageLinks& links, const bool& pageUpdating,
                       QWidget* parent)
    : TPropertyPage(state, links, pageUpdating, parent)
{
  setObjectName(QStringLiteral("TabCloud"));
  auto* form = new QFormLayout(this);
  RadAuxCloudNameEd = NameEdit("RadAuxCloudNameEd");
  RadAuxCloudColorP = ColourPanel("RadAuxCloudColorP");
  form->addRow(QStringLiteral("Name:"), NameAndColourRow(RadAuxCloudNameEd, RadAuxCloudColorP));
  RadAuxCloudVertLbl = Named(new QLabel(this), "RadAuxCloudVertLbl");
  RadAuxCloudSizeLbl = Named(new QLabel(this), "RadAuxCloudSizeLbl");
  form->addRow(RadAuxCloudVertLbl);
  form->addRow(RadAuxCloudSizeLbl);
  CloudCropClippedBut = Named(new QToolButton(this), "CloudCropClippedBut");
  form->addRow(CloudCropClippedBut);
  CloudConvexHullBut = Named(new QToolButton(this), "CloudConvexHullBut");
  form->addRow(CloudConvexHullBut);
  CloudsCombineBut = Named(new QPushButton(QStringLiteral("Get Points"), this), "CloudsCombineBut");
  form->addRow(CloudsCombineBut);
  RadAuxShowCloudNormsCB =
      Named(new QCheckBox(QStringLiteral("Normals"), this), "RadAuxShowCloudNormsCB");
  RadAuxShowCloudNormsCB->setToolTip(QStringLiteral("Show the Normals"));
  form->addRow(RadAuxShowCloudNormsCB);
  CloudPtSizeTB = Named(new QSlider(Qt::Horizontal, this), "CloudPtSizeTB");
  // The slider clamps to this range, so a cloud with a point size of 80 would show as 50.
  CloudPtSizeTB->setRange(1, 50);
  CloudPtSizeTB->setPageStep(5);
  CloudPtSizeTB->setValue(1);
  form->addRow(QStringLiteral("Point Size:"), CloudPtSizeTB);
  RadAuxCloudLightCB =
      Named(new QCheckBox(QStringLiteral("Shade using Normals"), this), "RadAuxCloudLightCB");
  RadAuxShowCloudMarkerCB =
      Named(new QCheckBox(QStringLiteral("Use Sphere Markers"), this), "RadAuxShowCloudMarkerCB");
  RadAuxCloudColorCB =
      Named(new QCheckBox(QStringLiteral("Vertex Colour"), this), "RadAuxCloudColorCB");
  for (QCheckBox* box :
       {RadAuxShowCloudNormsCB, RadAuxCloudLightCB, RadAuxShowCloudMarkerCB, RadAuxCloudColorCB}) {
    // The normals box already has its row above the slider; it takes part in this loop only for
    // its signal.
    if (box != RadAuxShowCloudNormsCB) form->addRow(box);
    connect(box, &QCheckBox::toggled, this, &TCloudPage::RadAuxCloudLightCBClick);
  }
  // Connected after the starting value is set, so that building the page runs no handler.
  connect(CloudPtSizeTB, &QSlider::valueChanged, this, &TCloudPage::CloudPtSizeTBChange);
}

QString TCloudPage::Caption() const
{
  return QStringLiteral("Point Cloud");
}

bool TCloudPage::Shows(const TRadChild& record) const
{
  return dynamic_cast<const TPointCloud*>(&record) != nullptr;
}

void TCloudPage::Fill(TRadChild& record)
{
  // The cast is unchecked: the caller must pass only a record for which Shows answers true.
  auto& cloud = static_cast<TPointCloud&>(record);
  RadAuxCloudNameEd->setText(QString::fromStdString(cloud.name));
  ShowPanelColour(RadAuxCloudColorP, cloud.color());
  RadAuxCloudVertLbl->setText(
      QString::fromStdString(Format("Points: %.0n", {double(cloud.vertices.size())})));
  RadAuxCloudSizeLbl->setText(SizeText(cloud));
  CloudPtSizeTB->setValue(cloud.PtSize);
  RadAuxCloudLightCB->setChecked(cloud.lighting);
  RadAuxShowCloudNormsCB->setChecked(cloud.showNormals);
  RadAuxShowCloudMarkerCB->setChecked(cloud.useMarker);
  RadAuxCloudColorCB->setChecked(cloud.vertexColor);
}

// Null when there is no edited record or it is not a point cloud; the handlers then leave
// everything as it is.
TPointCloud* TCloudPage::EditedCloud() const
{
  return dynamic_cast<TPointCloud*>(EditedRecord());
}

void TCloudPage::CloudPtSizeTBChange()
{
  TPointCloud* cloud = EditedCloud();
  if (!cloud) return;
  cloud->PtSize = CloudPtSizeTB->value();
  // Unlike the display switches, the point size marks the record as modified.
  cloud->SetLinkDirty(true, d_ObjectModified, "");
  links.DrawDisplay();
}

// Stores all four flags whichever box was toggled, so each box must already show the state of the
// edited cloud; one still showing another cloud's state would be copied along with the one
// clicked.
void TCloudPage::RadAuxCloudLightCBClick()
{
  TPointCloud* cloud = EditedCloud();
  if (!cloud) return;
  cloud->lighting = RadAuxCloudLightCB->isChecked();
  cloud->showNormals = RadAuxShowCloudNormsCB->isChecked();
  cloud->useMarker = RadAuxShowCloudMarkerCB->isChecked();
  cloud->vertexColor = RadAuxCloudColorCB->isChecked();
  // The switches do not alter the picture while the cloud is hidden, so the redraw is spared; the
  // flags are stored all the same.
  if (cloud->FVisible) links.DrawDisplay();
}

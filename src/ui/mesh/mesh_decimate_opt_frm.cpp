/*
 * Lays out the decimation options and does no decimating itself: the code that shows the window
 * reads the choices from its public controls. The starting choices are given once, in the
 * constructor, and nothing in this class puts them back later.
 */
#include "ui/mesh/mesh_decimate_opt_frm.h"

#include "framework/widgets/position_tip.h"
#include "ui/mesh/smoothing_dialog_layout.h"

TMeshDecimateOptFrm::TMeshDecimateOptFrm(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("MeshDecimateOptFrm"));
  setWindowTitle(QStringLiteral("Mesh Decimate"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(
      Named(new QLabel(QStringLiteral("Reduce number of vertices by: (%)"), this), "Label1"));
  // The position counts what is removed, not what is kept: 30 on a mesh of 1000 vertices asks for
  // about 300 fewer.
  MeshDecimateTrackBar = PositionTrackBar(this, "MeshDecimateTrackBar", 0, 100, 50, 10, 10);
  MeshDecimateTrackBar->setToolTip(QStringLiteral("Mesh Decimation"));
  layout->addWidget(MeshDecimateTrackBar);
  RecalcNormalsCB = HintedCheckBox(
      this, "RecalcNormalsCB", QStringLiteral("Recalculate normals after decimating"), true,
      QStringLiteral("Recalculate vertex normals for correct smooth lighting."));
  RespectBorderCB = HintedCheckBox(
      this, "RespectBorderCB", QStringLiteral("Do not remove border vertices"), false,
      QStringLiteral("Does not change the outer edges of the mesh.\nMay result in low quality mesh "
                     "because of large number of small triangles along the edge."));
  PreventFlipCB =
      HintedCheckBox(this, "PreventFlipCB", QStringLiteral("Prevent flipping"), true,
                     QStringLiteral("Prevent flipping of triangles.\nSlower, may not allow "
                                    "excessive decimation,\nbut avoids mesh fold-overs and "
                                    "ugly rendering."));
  layout->addWidget(RecalcNormalsCB);
  layout->addWidget(RespectBorderCB);
  layout->addWidget(PreventFlipCB);
  // OKBut and CancelBut are set nowhere else in this class, so they must not be used before this
  // call.
  ApplyCancelRow(*this, *layout, OKBut, CancelBut, HelpContext);
}

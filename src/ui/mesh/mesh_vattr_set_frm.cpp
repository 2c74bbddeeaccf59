/*
 * Builds the dialog and carries out the command around it: ExecuteSetVertexAttributes prepares the
 * controls from the mesh's selection, runs the dialog, and turns the checked buttons into a single
 * VertexAttributesSet call. The isolines are recomputed after that call, since they are derived
 * from the attributes it changes. The form itself never touches the mesh.
 */
#include "ui/mesh/mesh_vattr_set_frm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <limits>
#include <memory>

#include "framework/widgets/control_helpers.h"
#include "mesh/model/mesh_surface.h"
#include "ui/mesh/attribute_histogram.h"

TMeshVAttrSetFrm::TMeshVAttrSetFrm(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("MeshVAttrSetFrm"));
  setWindowTitle(QStringLiteral("Set Vertex Attributes"));
  setFixedSize(330, 262);

  ValueOptionRG = Named(new QGroupBox(QStringLiteral("Options:"), this), "ValueOptionRG");
  ValueOptionRG->setGeometry(8, 8, 200, 118);
  SetValueRB =
      Named(new QRadioButton(QStringLiteral("Set to Value:"), ValueOptionRG), "SetValueRB");
  SetMinRB = Named(new QRadioButton(QStringLiteral("Set to Minimum"), ValueOptionRG), "SetMinRB");
  SetMaxRB = Named(new QRadioButton(QStringLiteral("Set to Maximum"), ValueOptionRG), "SetMaxRB");
  RemoveRB =
      Named(new QRadioButton(QStringLiteral("Remove Attributes"), ValueOptionRG), "RemoveRB");
  int y = 22;
  // Rows 23 pixels apart, at y = 22, 45, 68 and 91. Buttons with the same parent exclude each
  // other, so this choice is independent of the one in ApplyRG.
  for (QRadioButton* b : {SetValueRB, SetMinRB, SetMaxRB, RemoveRB}) {
    b->setGeometry(10, y, 180, 20);
    y += 23;
  }
  SetValueRB->setChecked(true);
  AttributeEd = Named(new QLineEdit(QStringLiteral("0"), this), "AttributeEd");
  AttributeEd->setGeometry(216, 28, 100, 22);

  ApplyRG = Named(new QGroupBox(QStringLiteral("Apply to:"), this), "ApplyRG");
  ApplyRG->setGeometry(8, 132, 314, 68);
  AllVerticesRB = Named(new QRadioButton(QStringLiteral("All Vertices"), ApplyRG), "AllVerticesRB");
  AllVerticesRB->setGeometry(10, 20, 290, 20);
  SelectedOnlyRB =
      Named(new QRadioButton(QStringLiteral("Selected Vertices Only"), ApplyRG), "SelectedOnlyRB");
  SelectedOnlyRB->setGeometry(10, 42, 290, 20);
  AllVerticesRB->setChecked(true);
  RecalcIsolinesCB =
      Named(new QCheckBox(QStringLiteral("Recalculate Isolines After Setting Attributes"), this),
            "RecalcIsolinesCB");
  RecalcIsolinesCB->setGeometry(8, 206, 314, 20);
  RecalcIsolinesCB->setChecked(true);
  OKBut = Named(new QPushButton(QStringLiteral("OK"), this), "OKBut");
  OKBut->setGeometry(146, 230, 84, 26);
  OKBut->setDefault(true);
  CancelBut = Named(new QPushButton(QStringLiteral("Cancel"), this), "CancelBut");
  CancelBut->setGeometry(238, 230, 84, 26);
  connect(OKBut, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);
}

bool ExecuteSetVertexAttributes(TMeshSurface& mesh, QWidget* owner)
{
  // Made anew for each call and deleted on every return, so no choice carries over to the next
  // showing.
  const std::unique_ptr<TMeshVAttrSetFrm> dialog(CreateForm<TMeshVAttrSetFrm>(owner));
  TMeshVAttrSetFrm& frm = *dialog;
  const bool anySelected = mesh.SelectedVerticesCount() > 0;
  // The buttons of a disabled group can still be read: without a selection AllVerticesRB is
  // checked and selectedOnly below is false.
  frm.ApplyRG->setEnabled(anySelected);
  (anySelected ? frm.SelectedOnlyRB : frm.AllVerticesRB)->setChecked(true);
  if (frm.exec() != QDialog::Accepted) return false;
  const bool selectedOnly = frm.SelectedOnlyRB->isChecked();
  if (frm.SetValueRB->isChecked()) {
    double value;
    // Leaves before the isoline step as well, so an unreadable value changes nothing on the mesh
    // although OK was chosen.
    if (!ParseAttributeValue(frm.AttributeEd->text(), value)) return true;
    mesh.VertexAttributesSet(value, false, false, selectedOnly);
  } else {
    // Covers the three choices that need no number, with NaN in place of the value. RemoveRB is
    // not asked for: it is the case left over when both the minimum and the maximum flag are
    // false.
    mesh.VertexAttributesSet(std::numeric_limits<double>::quiet_NaN(), frm.SetMinRB->isChecked(),
                             frm.SetMaxRB->isChecked(), selectedOnly);
  }
  if (frm.RecalcIsolinesCB->isChecked()) {
    mesh.IsolineSegmentsFromAttributes({});
    mesh.showIsolines = true;
  }
  return true;
}

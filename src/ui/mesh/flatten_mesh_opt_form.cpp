/*
 * Lays out the fixed-size "Flatten Mesh" dialog and turns a radio group's state into a number. Two
 * method buttons sit directly on the form, with the settings of each in a group indented below it.
 * The dialog does no flattening itself: Apply and Cancel merely accept or reject it, and the
 * choices stay readable in the public widgets, with ItemIndex giving the position of a group's
 * checked item.
 */
#include "ui/mesh/flatten_mesh_opt_form.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "framework/widgets/control_helpers.h"
#include "ui/mesh/smoothing_dialog_layout.h"

namespace {

// A titled group of radio buttons, one under the other, item checked.
QGroupBox* RadioGroup(QWidget* parent, const char* name, const QString& title,
                      const QStringList& items, int checked, const QRect& place)
{
  auto* group = Named(new QGroupBox(title, parent), name);
  group->setGeometry(place);
  for (int i = 0; i < items.size(); ++i) {
    auto* item = new QRadioButton(items[i], group);
    // Rows are 22 pixels apart: a third item starts at 20 + 44 = 64 and ends at 84, inside the
    // 92-pixel group that holds three. A longer list needs a taller place.
    item->setGeometry(10, 20 + 22 * i, place.width() - 20, 20);
    item->setChecked(i == checked);
  }
  return group;
}

}  // namespace

TFlattenMeshToZOptForm::TFlattenMeshToZOptForm(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("FlattenMeshToZOptForm"));
  setWindowTitle(QStringLiteral("Flatten Mesh"));
  setFixedSize(340, 330);
  // Qt makes radio buttons exclusive among siblings, so this one and Option1PlainProjectionRB,
  // both children of the form, are one choice, independent of the choices inside the groups.
  Option2BFFlattenRB = Named(new QRadioButton(QStringLiteral("Flatten, minimize distortion"), this),
                             "Option2BFFlattenRB");
  Option2BFFlattenRB->setGeometry(8, 8, 324, 20);
  Option2BFFlattenRB->setChecked(true);
  MatrixSolverRG = RadioGroup(
      this, "MatrixSolverRG", QStringLiteral("Calculation method:"),
      {QStringLiteral("Iterative solver, SGS"), QStringLiteral("Iterative solver, ICholesky")}, 1,
      {24, 32, 308, 70});
  PreserveCB =
      Named(new QCheckBox(QStringLiteral("Preserve edge lengths as much as possible"), this),
            "PreserveCB");
  PreserveCB->setChecked(true);
  PreserveCB->hide();
  Option1PlainProjectionRB =
      Named(new QRadioButton(QStringLiteral("Simple projection of vertices on plane"), this),
            "Option1PlainProjectionRB");
  Option1PlainProjectionRB->setGeometry(8, 112, 324, 20);
  PlainProjRB = RadioGroup(
      this, "PlainProjRB", QStringLiteral("Project vertices on:"),
      {QStringLiteral("XY (z = 0)"), QStringLiteral("XZ (y = 0)"), QStringLiteral("YZ (x = 0)")}, 0,
      {24, 136, 308, 92});
  SimpleProjSelectedOnlyCB =
      Named(new QCheckBox(QStringLiteral("Apply to selected vertices only"), this),
            "SimpleProjSelectedOnlyCB");
  SimpleProjSelectedOnlyCB->setGeometry(24, 234, 308, 20);
  SimpleProjSelectedOnlyCB->setChecked(true);
  OKBut = Named(new QPushButton(QStringLiteral("Apply"), this), "OKBut");
  OKBut->setGeometry(64, 292, 84, 26);
  OKBut->setDefault(true);
  CancelBut = Named(new QPushButton(QStringLiteral("Cancel"), this), "CancelBut");
  CancelBut->setGeometry(156, 292, 84, 26);
  HelpButton(*this, HelpContext)->setGeometry(248, 292, 84, 26);
  connect(OKBut, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);
}

// Relies on findChildren giving the buttons in the order RadioGroup created them, so the result
// indexes the item list passed there. Gives -1 when no item is checked.
int TFlattenMeshToZOptForm::ItemIndex(const QGroupBox* group)
{
  const QList<QRadioButton*> items = group->findChildren<QRadioButton*>();
  for (int i = 0; i < items.size(); ++i)
    if (items[i]->isChecked()) return i;
  return -1;
}

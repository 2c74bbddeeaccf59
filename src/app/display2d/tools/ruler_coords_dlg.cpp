/*
 * Shows the six ruler coordinates as text and writes typed values back. Ruler3DPoints holds data
 * units and the edits show millimetres, so both directions convert by DataUnitsPerMM. MyUpdate
 * fills the edits from the array; a typed change passes through XYZEdChange into the array and on
 * to the UpdateRuler3D callback. The updating_ flag keeps the first path from setting off the
 * second.
 */
#include "app/display2d/tools/ruler_coords_dlg.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "app/commands/tracing/tracing_state.h"
#include "app/display2d/tools/ruler_readouts.h"
#include "framework/program/services.h"
#include "framework/text/format_settings.h"

namespace {

void SetColours(QLineEdit* edit, bool invalid)
{
  edit->setStyleSheet(invalid ? "QLineEdit { background: red; color: white; }" : "");
}

}  // namespace

TRulerCoordsDlg::TRulerCoordsDlg(QWidget* owner) : TBaseForm(owner)
{
  setObjectName("RulerCoordsDlg");
  setWindowTitle("Ruler Coordinates");
  setWindowFlags(Qt::Tool);
  setModal(false);
  auto* grid = new QGridLayout(this);
  const char* heads[] = {"XLbl", "YLbl", "ZLbl"};
  const char* headTexts[] = {"X:", "Y:", "Z:"};
  for (int c = 0; c < 3; ++c) {
    auto* l = new QLabel(headTexts[c], this);
    l->setObjectName(heads[c]);
    grid->addWidget(l, 0, c + 1);
  }
  const char* rows[] = {"StartLbl", "EndLbl"};
  const char* rowTexts[] = {"Start:", "End:"};
  const char* names[] = {"X1Ed", "Y1Ed", "Z1Ed", "X2Ed", "Y2Ed", "Z2Ed"};
  for (int r = 0; r < 2; ++r) {
    auto* l = new QLabel(rowTexts[r], this);
    l->setObjectName(rows[r]);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(l, r + 1, 0);
  }
  for (size_t k = 0; k < Edits.size(); ++k) {
    auto* e = new QLineEdit(this);
    e->setObjectName(names[k]);
    // The tag is the coordinate's position counted from 1, and XYZEdChange subtracts the 1 again.
    // For k = 4 (Y2Ed) the tag is 5 and the edit sits in row 2, column 2.
    e->setProperty("Tag", int(k + 1));
    grid->addWidget(e, int(k / 3) + 1, int(k % 3) + 1);
    connect(e, &QLineEdit::textChanged, this, [this, e] { XYZEdChange(e); });
    Edits[k] = e;
  }
  CopyBut = new QPushButton("Copy", this);
  CopyBut->setObjectName("CopyBut");
  grid->addWidget(CopyBut, 3, 3);
  connect(CopyBut, &QPushButton::clicked, this, &TRulerCoordsDlg::CopyButClick);
  AfterConstruction();
}

void TRulerCoordsDlg::showEvent(QShowEvent* event)
{
  TBaseForm::showEvent(event);
  // Refreshes are skipped while the window is hidden, so the texts may be out of date by the time
  // it is shown.
  MyUpdate();
}

void TRulerCoordsDlg::MyUpdate()
{
  if (!isVisible()) return;
  // setText fires textChanged; without the flag the text, rounded to four decimals, would
  // overwrite the more precise stored value.
  updating_ = true;
  for (size_t k = 0; k < Edits.size(); ++k) {
    SetColours(Edits[k], false);
    Edits[k]->setText(QString::fromStdString(
        FormatFloat("0.####", Ruler3DPoints[k] / DataUnitsPerMM, UserFormat())));
    Edits[k]->repaint();
  }
  updating_ = false;
}

void TRulerCoordsDlg::XYZEdChange(QLineEdit* edit)
{
  if (updating_) return;
  double v = 0;
  const bool ok = TryStrToFloat(edit->text().toStdString(), v, UserFormat()) && std::isfinite(v) &&
                  std::fabs(float(v)) <= 1e20f;
  SetColours(edit, !ok);
  // The stored coordinate keeps its last valid value, so a red edit can differ from the ruler
  // until the next MyUpdate.
  if (!ok) return;
  Ruler3DPoints[size_t(edit->property("Tag").toInt() - 1)] = float(v * DataUnitsPerMM);
  if (UpdateRuler3D) UpdateRuler3D();
}

void TRulerCoordsDlg::CopyButClick()
{
  auto t = [this](size_t k) { return Edits[k]->text(); };
  QApplication::clipboard()->setText(t(0) + "\t" + t(1) + "\t" + t(2) + "\r\n" + t(3) + "\t" +
                                     t(4) + "\t" + t(5));
  MainServices().PostToConsole("Ruler coordinates copied to Clipboard.", 0, -1);
}

#pragma once
// The real main window with one patient for the Align Meshes window's tests: meshes added
// from boxes or the compare fixtures, source and reference chosen, the window shown from
// its menu item, and Undo through its action.

#include <QLineEdit>
#include <QMenu>
#include <fstream>
#include <sstream>

#include "document/patient/patient.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/model/mesh_surface.h"
#include "support/box_soup.h"
#include "ui/mesh/mesh_align_frm.h"
#include "ui/objects/image_pos_dlg.h"
#include "view3d_window_fixture.h"

inline std::vector<double> Numbers(const std::string& text)
{
  std::vector<double> values;
  std::istringstream in(text);
  double x;
  while (in >> x) values.push_back(x);
  return values;
}

// The numbers of a fixture file of tests/data/mesh/compare, comment lines skipped.
inline std::vector<double> CompareFixture(const std::string& name)
{
  std::ifstream in(std::string(MORVANE_TEST_DATA) + "/mesh/compare/" + name);
  std::string line, all;
  while (std::getline(in, line))
    if (!line.empty() && line[0] != '#') all += line + " ";
  return Numbers(all);
}

class MeshAlignWindow : public View3DWindow {
protected:
  void SetUp() override
  {
    View3DWindow::SetUp();
    auto patient = std::make_unique<TQXPatient>();
    patient_ = patient.get();
    Open().PlacePatient(0, patient);
  }
  void TearDown() override
  {
    if (auto* w = Form().findChild<TMeshAlignFrm*>()) w->close();
    if (auto* d = Form().findChild<TImagePosDlg*>()) d->close();
    View3DWindow::TearDown();
  }
  TOpenPatients& Open() { return Form().OpenPatients(); }
  TMeshSurface& AddMesh(std::unique_ptr<TMeshSurface> mesh, const std::string& name)
  {
    TMeshSurface* raw = mesh.get();
    raw->CalculateBoundingCoords();
    patient_->InsertChildLastPos(std::move(mesh));
    raw->name = name;
    return *raw;
  }
  TMeshSurface& AddBox(const vectord3& lo, const vectord3& hi, const std::string& name)
  {
    auto mesh = std::make_unique<TMeshSurface>();
    EXPECT_TRUE(mesh->CreateFromTriSoup(BoxSoup(lo, hi)));
    return AddMesh(std::move(mesh), name);
  }
  TMeshSurface& AddOff(const std::string& file, const std::string& name)
  {
    auto mesh = std::make_unique<TMeshSurface>();
    // As "Open Mesh..." reads it: normals, winding and connectivity made after the reader.
    std::string path(MORVANE_TEST_DATA);
    path.append("/mesh/compare/").append(file);
    mesh->LoadFromFile(path, nullptr, true);
    return AddMesh(std::move(mesh), name);
  }
  // Source selected, target the reference object.
  void Choose(TMeshSurface& source, TMeshSurface& target)
  {
    Open().ObjectSetRef(&target, true);
    Open().SetSelected(patient_, &source);
  }
  // "Mesh Registration..." pressed; the window shown.
  TMeshAlignFrm& ShowWindow()
  {
    Form().UpdateActionsAndMenus();
    Form().Action(ActionId::ActionMeshAlign)->trigger();
    auto* w = Form().findChild<TMeshAlignFrm*>();
    EXPECT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    return *w;
  }
  // A 100-unit box selected and "Object Position" pressed; the position window.
  TImagePosDlg* ShowPositionWindowForABox(TMeshSurface*& box)
  {
    box = &AddBox({-50, -50, -50}, {50, 50, 50}, "box");
    Open().SetSelected(patient_, box);
    Form().UpdateActionsAndMenus();
    Form().Action(ActionId::ActionObjectPos)->trigger();
    auto* d = Form().findChild<TImagePosDlg*>();
    EXPECT_NE(d, nullptr);
    return d;
  }
  void Undo()
  {
    Form().UpdateActionsAndMenus();
    Form().Action(ActionId::ActionUndoLast)->trigger();
  }
  // Runs the item of a button's pop-up menu.
  static void MenuItem(QMenu* menu, const char* name)
  {
    Q_EMIT menu->aboutToShow();
    auto* item = menu->findChild<QAction*>(QLatin1String(name));
    ASSERT_NE(item, nullptr) << name;
    ASSERT_TRUE(item->isEnabled()) << name;
    item->trigger();
  }
  static void Type(QLineEdit* edit, const QString& text)
  {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }

  TQXPatient* patient_ = nullptr;
};

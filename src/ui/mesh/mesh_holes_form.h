#pragma once
// "Mesh Holes": the holes of the selected mesh, listed by size with a check mark each;
// the ticked holes are filled, zipped two at a time or projected onto z = 0, and hole
// edit mode lets clicks in the 3D view divide and bridge them. The list lives in the
// mesh; the window shows it and detects the holes when the mesh has none listed, also
// after any change that made a mesh forget its list. While it is shown,
// MeshHolesWindowShowing is set.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/widgets/base_form.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class TMeshSurface;
class TkzStickyButton;
enum class THoleCheck : uint8_t;

// What the window asks of the program.
struct TMeshHolesHost {
  // The selected record of the current patient when it is a mesh, else null.
  std::function<TMeshSurface*()> currentMesh;
  // Takes the mesh's undo step before a change; false when the user would rather not go on.
  std::function<bool(TMeshSurface&, const std::string& caption)> takeUndo;
  std::function<void(const std::string& text, uint8_t priority)> postToConsole;
  std::function<void()> updateRadAuxPages;
  std::function<void()> drawDisplay;
  // The window was closed (the "Holes..." action is unchecked).
  std::function<void()> closed;
};

class TMeshHolesForm : public TBaseForm {
  Q_OBJECT
public:
  explicit TMeshHolesForm(TMeshHolesHost host, QWidget* owner = nullptr);

  // Lists the mesh's holes (detecting them when none are listed) with their check marks
  // and the edit mode; nothing while the window is hidden.
  void MyUpdate();
  // A mesh forgot its holes (installed as MeshHolesForgotten, run once the change is
  // complete): the list is made again and the display redrawn, while the window is shown.
  void RefreshAfterForget();

  QLabel* Label1;
  QListWidget* HolesLB;
  QGroupBox* FillGB;
  QRadioButton* SimpleFillRB;
  QRadioButton* RefineFillRB;
  QPushButton* BridgeBut;
  QGroupBox* StitchGB;
  QRadioButton* StitchSimpleRB;
  QRadioButton* StitchSimple2RB;
  QRadioButton* StitchMinimizeRB;
  QPushButton* StitchBut;
  TkzStickyButton* EditModeBut;
  QPushButton* ProzectZBut;
  QCheckBox* SelectCB;
  QMenu* PopupMenuSelect;

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  void FillList();
  // The holes of the ticked items in list order.
  std::vector<int32_t> TickedHoles() const;
  // The ticked holes that can be worked on; the others are named on the console. Empty
  // when the mesh's list was forgotten since the window listed it: the list is then
  // detected again and nothing is done.
  std::vector<int32_t> UsableHoles(TMeshSurface& mesh, const std::vector<int32_t>& holes,
                                   THoleCheck check);
  void StitchButClick();
  void BridgeButClick();
  void ProzectZButClick();
  void EditModeButClick();
  void HolesLBClickCheck(int row);
  void MenuClick(int32_t tag);
  void RefreshListClick();
  // After the mesh changed: the list detected again, pages and display refreshed.
  void AfterChange(TMeshSurface& mesh);

  TMeshHolesHost host_;
  bool filling_ = false;  // the list is being rebuilt: check changes are not the user's
};

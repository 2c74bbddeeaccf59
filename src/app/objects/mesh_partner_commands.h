#pragma once
// The partner commands of the "Mesh Operations" menu: every mesh of every open patient is
// offered as the partner of the selected mesh in one sub-menu per operation, rebuilt each
// time the menu opens; the partner under the pointer is highlighted in the 3D view.

#include <functional>
#include <vector>

class QMenu;
class TCommandContext;
class TCommandRegistry;
class TMeshSurface;

// What a partner command has at hand: the window, and the intersection and boolean
// settings dialog (true when the user applied it; the settings are then stored).
struct TMeshPartnerContext {
  TCommandContext& window;
  std::function<bool()> editIntersectSettings;
};

// One partner sub-menu: its caption and object name, the object name of its items, whether
// a separator comes before it, and the command an item runs with its mesh as the partner.
struct TMeshPartnerRow {
  const char* caption;
  const char* menuName;
  const char* itemName;
  bool separatorBefore;
  std::function<void(TMeshSurface& partner)> run;
};

// The partner sub-menus in menu order.
std::vector<TMeshPartnerRow> MeshPartnerRows(const TMeshPartnerContext& context);

// Registers "Add All Visible" and the hidden "Settings...", and places them with the
// partner sub-menus at the end of operations.
void InstallMeshPartnerMenus(QMenu& operations, TCommandRegistry& commands, TCommandContext& window);

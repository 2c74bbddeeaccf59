#pragma once

#include <QString>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "document/elements/element_types.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPainter;
class QWidget;
class TSchematicBox;
class TXRSlotKindElement;
class TXRayElement;
class TXRayType;

// Controls and rules shared by the orientations, superimpositions, relationships,
// sliding groups, shapes, areas and views editors.

// The candidates of a reference of that type: the digitized then the derived points for
// a point slot, else the template's list of the type.
std::vector<TXRayElement*> SlotCandidates(TXRayType& aType, TElementType slotType);
// The element of that type named by a combo's text; null for "<none>" or no such element.
TXRayElement* SlotChoice(TXRayType& aType, TElementType slotType, const QString& text);

// The four reference slots of a kind element: labels and combos.
struct TSlotControls {
  std::array<QLabel*, 4> labels{};
  std::array<QComboBox*, 4> combos{};
};
// Shows the slots the element's kind uses, each filled with its candidates sorted by name
// after "<none>", labelled "<list name> &<i>:", the referenced element selected (item 0
// when the slot is empty); hides the others. Signals of the combos are blocked meanwhile.
void LoadSlots(TSlotControls& controls, TXRayType& aType, TXRSlotKindElement& aElem);
// Hides every slot.
void HideSlots(TSlotControls& controls);

// A number as the windows show it: the user's regional format, with a picture ("0.#").
QString ShownNumber(double value, const char* picture);
// The edit's text as a number in the user's regional format: true and value set, the
// edit in window colour; false and the edit red when it is not a number.
bool ReadNumberEdit(QLineEdit* edit, double& value);

// The pop-up commands of the check lists: 1 "Check &All", 2 "U&ncheck All",
// 3 "&Invert All", 4 "&Check Selected", 5 "&Uncheck Selected" (tags as the menus carry
// them). Whether a line is ticked after the command.
bool TickedAfter(int command, bool ticked, bool selected);
// Gives a check list its pop-up menu (hint "Right-click for menu") with the five commands
// in their design order; each runs `run` with its command number (1..5). The items carry
// the command number plus tagOffset (a second list of one window counts on from 6).
QMenu* CheckListMenu(QListWidget* list, std::function<void(int)> run, int tagOffset = 0);

// The still picture of a kind (PanelType holding OpenGLPanel holding OpenGLPaintBox):
// `box` is set to the paint box, which paints with `paint`; the panel is returned.
QWidget* SchematicPanel(QWidget* parent, TSchematicBox*& box,
                        std::function<void(QPainter&, int, int)> paint);

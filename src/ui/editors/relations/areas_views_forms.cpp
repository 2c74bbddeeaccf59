/*
 * Edits elements that consist of other elements, through check lists. The base form does all list
 * handling and reaches the template only through the functions stored with each list, which the
 * areas and views forms supply. Activation fills the lists, and a change of current element sets
 * the ticks. A user's tick or menu command stores a new member list and then sets the ticks again
 * from what was stored.
 */
#include "ui/editors/relations/areas_views_forms.h"

#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "document/analysis/analysis_edits.h"
#include "document/elements/area_protocol_edits.h"
#include "document/tracing/xray_type.h"
#include "framework/program/services.h"
#include "framework/widgets/control_helpers.h"
#include "ui/editors/relations/element_editor_helpers.h"

namespace {

// The pointers are borrowed: the template's list keeps ownership, so they must not be kept beyond
// a change to that list.
std::vector<TXRayElement*> Pointers(const TElementOwnList& list)
{
  std::vector<TXRayElement*> result;
  for (const auto& e : list) result.push_back(e.get());
  return result;
}

// By name, ignoring case, as the editors' sorted lists are.
void SortByName(std::vector<TXRayElement*>& elements)
{
  // Stable, so names that differ only in case keep their incoming order.
  std::stable_sort(elements.begin(), elements.end(), [](TXRayElement* a, TXRayElement* b) {
    return QString::compare(Q(a->name), Q(b->name), Qt::CaseInsensitive) < 0;
  });
}

}  // namespace

TMembershipForm::TMembershipForm(QWidget* owner) : TTemplateForm(owner)
{
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
}

QListWidget* TMembershipForm::AddCheckList(const char* name, const char* caption, TCheckList spec)
{
  auto* list = Named(new QListWidget(ClientArea()), name);
  auto* label = new QLabel(QString::fromLatin1(caption), ClientArea());
  label->setBuddy(list);
  ClientArea()->layout()->addWidget(label);
  ClientArea()->layout()->addWidget(list);
  // The tag offset is taken before this list is stored, so the first list starts at 0 and the
  // second at 5.
  CheckListMenu(
      list, [this, list](int command) { MenuClick(list, command); },
      5 * static_cast<int>(lists_.size()));
  connect(list, &QListWidget::itemChanged, this, [this, list](QListWidgetItem* item) {
    // Qt also emits itemChanged for changes made by code. Without this test, filling a list or
    // setting its ticks would edit the current element.
    if (updating_) return;
    // ClickCheck works on the current line, and ticking a box need not make its line current.
    list->setCurrentItem(item);
    ClickCheck(list);
  });
  // Callers pass null for the widget, which is created here.
  spec.list = list;
  lists_.push_back(std::move(spec));
  return list;
}

// The result points into lists_, so it is valid only until another list is added. The signal
// handlers therefore capture the widget and look up its entry each time.
TMembershipForm::TCheckList* TMembershipForm::Spec(QListWidget* list)
{
  for (TCheckList& s : lists_)
    if (s.list == list) return &s;
  return nullptr;
}

void TMembershipForm::FormActivateExtra()
{
  // Each item belongs to the list from its construction, so setting its flags and check state
  // would already raise itemChanged.
  updating_ = true;
  for (TCheckList& s : lists_) {
    s.list->setUpdatesEnabled(false);
    s.list->clear();
    for (TXRayElement* e : s.candidates()) {
      auto* item = new QListWidgetItem(Q(e->name), s.list);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      // All lines start unticked; MainCBChange sets the real ticks.
      item->setCheckState(Qt::Unchecked);
    }
    SetListBoxHorizontalExtent(s.list, CheckMarkWidth(s.list));
    s.list->setUpdatesEnabled(true);
  }
  updating_ = false;
}

void TMembershipForm::MainCBChange(QObject*)
{
  // Fills the lists if they are shown before any activation. Only the first list is tested, so
  // while it has no candidates every call fills all of them again.
  if (!lists_.empty() && lists_.front().list->count() == 0) FormActivateExtra();
  TXRayElement* current = CurrentElement();
  updating_ = true;
  for (TCheckList& s : lists_)
    for (int i = 0; i < s.list->count(); ++i) {
      QListWidgetItem* item = s.list->item(i);
      bool member = false;
      if (current)
        for (const TXRayElement* m : s.members(*current))
          member = member || (m && Q(m->name) == item->text());
      item->setCheckState(member ? Qt::Checked : Qt::Unchecked);
    }
  updating_ = false;
  if (current)
    EnableAll();
  else
    DisableAllButNew();
  MainServices().DrawDisplay();
}

void TMembershipForm::ClickCheck(QListWidget* list)
{
  TXRayElement* current = CurrentElement();
  TCheckList* s = Spec(list);
  QListWidgetItem* item = list->currentItem();
  if (!current || !s || !item) return;
  TXRayElement* e = s->lookup(item->text().toStdString());
  if (!e) return;
  // A copy, because members() returns a reference to the element's own list and that list should
  // change only through store().
  std::vector<TXRayElement*> members = s->members(*current);
  // Membership decides the toggle, not the check state. With members A, B, a click on A leaves B,
  // and a second click gives B, A, so toggling twice can change the order.
  const auto it = std::find(members.begin(), members.end(), e);
  if (it == members.end())
    members.push_back(e);
  else
    members.erase(it);
  s->store(*current, members);
  // The call is virtual, so a derived form's extra work also runs after each edit.
  MainCBChange(nullptr);
}

void TMembershipForm::MenuClick(QListWidget* list, int command)
{
  TXRayElement* current = CurrentElement();
  TCheckList* s = Spec(list);
  if (!current || !s) return;
  // Built from nothing, so a member without a line in the list is dropped. With lines A, B, C and
  // only B ticked, inverting stores A, C.
  std::vector<TXRayElement*> members;
  for (int i = 0; i < list->count(); ++i) {
    QListWidgetItem* item = list->item(i);
    TXRayElement* e = s->lookup(item->text().toStdString());
    if (!e) continue;
    if (TickedAfter(command, item->checkState() == Qt::Checked, item->isSelected()))
      members.push_back(e);
  }
  s->store(*current, members);
  MainCBChange(nullptr);
}

TAreasForm::TAreasForm(QWidget* owner) : TMembershipForm(owner)
{
  setObjectName(QStringLiteral("AreasForm"));
  setWindowTitle(QStringLiteral("Areas"));
  theElementType = xrArea;
  SetHelpContext(108);
  RearrangeBut->hide();
  // These functions read theXRType when they are called, not when the form is built, so a template
  // must be set before the list is filled.
  PointsCLB = AddCheckList("PointsCLB", "&Points:",
                           {nullptr,
                            [this] {
                              std::vector<TXRayElement*> all = Pointers(theXRType->DigPoints);
                              for (TXRayElement* c : Pointers(theXRType->DigSnakes))
                                all.push_back(c);
                              SortByName(all);
                              return all;
                            },
                            [this](const std::string& name) {
                              TXRayElement* e = theXRType->FindElement(name, xrDigPoint);
                              // Points are tried first, so a name shared by a point and a curve
                              // resolves to the point.
                              return e ? e : theXRType->FindElement(name, xrDigSnake);
                            },
                            [](TXRayElement& e) -> const std::vector<TXRayElement*>& {
                              return static_cast<TArea&>(e).points;
                            },
                            [this](TXRayElement& e, const std::vector<TXRayElement*>& members) {
                              SetAreaMembers(*theXRType, static_cast<TArea&>(e), members);
                            }});
}

void TAreasForm::MainCBChange(QObject* Sender)
{
  // Done before the base call because that one ends by redrawing the display.
  if (theXRType) theXRType->UpdateMarkers();
  TMembershipForm::MainCBChange(Sender);
}

TViewsForm::TViewsForm(QWidget* owner) : TMembershipForm(owner)
{
  setObjectName(QStringLiteral("ViewsForm"));
  setWindowTitle(QStringLiteral("Views"));
  theElementType = xrView;
  SetHelpContext(269);
  // Added first, so this is the list whose emptiness triggers the late filling. Both lists here
  // keep the template's order, unsorted.
  GraphicsCLB = AddCheckList(
      "GraphicsCLB", "&Graphics:",
      {nullptr, [this] { return Pointers(theXRType->Xgraphics); },
       [this](const std::string& name) { return theXRType->FindElement(name, xrDrawing); },
       [](TXRayElement& e) -> const std::vector<TXRayElement*>& {
         return static_cast<TXRView&>(e).points;
       },
       [this](TXRayElement& e, const std::vector<TXRayElement*>& drawings) {
         SetViewDrawings(*theXRType, static_cast<TXRView&>(e), drawings);
       }});
  VarsCLB = AddCheckList(
      "VarsCLB", "V&ariables:",
      {nullptr, [this] { return Pointers(theXRType->Variables); },
       [this](const std::string& name) { return theXRType->FindElement(name, xrVariable); },
       [](TXRayElement& e) -> const std::vector<TXRayElement*>& {
         // Variables have a member list of their own, so the same view is edited through two
         // independent lists.
         return static_cast<TXRView&>(e).viewVars;
       },
       [this](TXRayElement& e, const std::vector<TXRayElement*>& variables) {
         SetViewVariables(*theXRType, static_cast<TXRView&>(e), variables);
       }});
}

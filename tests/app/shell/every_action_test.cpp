// Every action the real main window shows runs its command, or waits, disabled, for a
// named later part of the program; every control on its tool bars is connected.

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <functional>
#include <set>

#include "app/commands/patient_open.h"
#include "app/state/open_patients.h"
#include "app/state/waiting_actions.h"
#include "document/patient/patient.h"
#include "document/tracing/xray.h"
#include "main_window_fixture.h"

namespace {

std::string NameOf(const QObject* object)
{
  return object->objectName().toStdString();
}

// QObject::isSignalConnected, which QObject keeps for its own classes.
struct SignalPeek : QObject {
  static bool Connected(const QObject& object, const QMetaMethod& signal)
  {
    return (object.*(&SignalPeek::isSignalConnected))(signal);
  }
};

// Whether a signal declared by the class from or below is connected on control where a
// fresh control of the same class has it unconnected, so that Qt's own inner connections
// do not count.
bool SignalConnected(const QObject& control, const QObject& fresh, const QMetaObject& from)
{
  const QMetaObject& kind = *control.metaObject();
  for (int i = from.methodOffset(); i < kind.methodCount(); ++i) {
    const QMetaMethod method = kind.method(i);
    if (method.methodType() == QMetaMethod::Signal && SignalPeek::Connected(control, method) &&
        !SignalPeek::Connected(fresh, method))
      return true;
  }
  return false;
}

class EveryActionTest : public MainWindowTest {
protected:
  // Every action a user reaches: the menu bar with its sub-menus, the tool bars, the
  // window's pop-up menus and shortcuts, and the actions it made; separators, sub-menu
  // entries and tool-bar controls left out.
  std::vector<QAction*> ReachableActions()
  {
    std::vector<QAction*> found;
    std::set<QAction*> seen;
    std::function<void(const QList<QAction*>&)> add = [&](const QList<QAction*>& actions) {
      for (QAction* action : actions) {
        if (action->isSeparator() || qobject_cast<QWidgetAction*>(action)) continue;
        if (QMenu* menu = action->menu()) {
          add(menu->actions());
          if (menu->menuAction() == action) continue;  // a sub-menu's entry
        }
        if (seen.insert(action).second) found.push_back(action);
      }
    };
    TMainForm& form = Form();
    add(form.menuBar()->actions());
    for (QToolBar* bar : form.findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
      add(bar->actions());
    for (QMenu* popup : form.findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
      add(popup->actions());
    add(form.actions());
    add(QList<QAction*>(form.ActList.begin(), form.ActList.end()));
    return found;
  }

  // Puts the window in a state that enables many rules: a patient with a current dataset.
  void OpenPatientWithDataset()
  {
    TOpenPatients& open = Form().OpenPatients();
    ASSERT_GE(NewPatientByCommand(open, "1", "Name 1"), 0);
    TQXPatient* patient = open.CurrentPatient;
    auto* dataset = static_cast<TRadiograph*>(patient->AddChild(&NewRecord<TXRay>));
    open.SetSelected(patient, dataset);
    open.SetCurrent(dataset);
  }
};

TEST_F(EveryActionTest, EachActionHasItsCommandOrWaitsForANamedCapability)
{
  std::vector<std::string> faults;
  std::set<std::string> reached;
  for (QAction* action : ReachableActions()) {
    const std::string name = NameOf(action);
    reached.insert(name);
    const bool command = Form().HasCommand(action);
    const int32_t position = ActionIndex(name);
    const std::string_view waits =
        position < 0 ? std::string_view() : WaitingCapability(static_cast<ActionId>(position));
    if (!command && waits.empty())
      faults.push_back(name + " \"" + action->text().toStdString() +
                       "\": no command and not waiting");
    if (command && !waits.empty())
      faults.push_back(name + ": has its command but waits for " + std::string(waits));
  }
  for (const TActionEntry& entry : ActionCatalogue())
    if (!WaitingCapability(entry.id).empty() && !reached.count(std::string(entry.name)))
      faults.push_back(std::string(entry.name) + ": waits, but the window shows no such action");
  EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

TEST_F(EveryActionTest, WaitingActionsStayDisabledWhateverTheStateAndSayWhatTheyWaitFor)
{
  const std::vector<std::pair<const char*, std::function<void()>>> states{
      {"nothing open", [] {}},
      {"a patient with a current dataset", [this] { OpenPatientWithDataset(); }},
      {"the 3D page", [this] { Form().DisplayPageCtrl->setCurrentWidget(Form().TabSheet3D); }},
  };
  for (const auto& [state, make] : states) {
    make();
    Form().UpdateActionsAndMenus();
    for (const TActionEntry& entry : ActionCatalogue())
      if (!WaitingCapability(entry.id).empty()) {
        EXPECT_FALSE(Form().Action(entry.id)->isEnabled()) << state << ": " << entry.name;
      }
  }

}

TEST_F(EveryActionTest, EachToolBarControlIsConnected)
{
  QComboBox freshList;
  QComboBox freshEditableList;
  freshEditableList.setEditable(true);
  QToolButton freshButton;
  std::vector<std::string> faults;
  int controls = 0;
  for (QToolBar* bar : Form().findChildren<QToolBar*>(Qt::FindDirectChildrenOnly)) {
    for (QAction* action : bar->actions()) {
      QWidget* control = bar->widgetForAction(action);
      if (auto* list = qobject_cast<QComboBox*>(control)) {
        ++controls;
        const QComboBox& fresh = list->isEditable() ? freshEditableList : freshList;
        if (!SignalConnected(*list, fresh, QComboBox::staticMetaObject))
          faults.push_back(NameOf(bar) + " list " + NameOf(list) + ": connected to nothing");
      } else if (auto* button = qobject_cast<QToolButton*>(control)) {
        ++controls;
        if (!button->defaultAction() && !button->menu() &&
            !SignalConnected(*button, freshButton, QAbstractButton::staticMetaObject))
          faults.push_back(NameOf(bar) + " button " + NameOf(button) +
                           ": no action, no menu, no connection");
      }
    }
  }
  EXPECT_GT(controls, 0) << "the tool bars were found";
  EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

}  // namespace

#pragma once

#include <QAction>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/commands/fake_file_questions.h"
#include "app/commands/patient_open.h"
#include "app/objects/mesh_open.h"
#include "app/shell/console_rows.h"
#include "app/shell/main_window_fixture.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "framework/files/file_io.h"
#include "framework/program/program_folders.h"
#include "mesh/model/mesh_surface.h"
#include "support/command_defaults.h"
#include "support/stop_clicker.h"
#include "volume/record/raw_volume.h"

// The first number after "key" in the entry of file in the fixtures' references.json
// (values the outside tools measured); NaN when there is none.
inline double Reference(const std::string& file, const std::string& key)
{
  const std::string text =
      ReadWholeFile(std::string(MORVANE_TEST_DATA) + "/app/objects/references.json");
  size_t at = text.find("\"" + file + "\": {");
  if (at == std::string::npos) return std::nan("");
  at = text.find("\"" + key + "\": ", at);
  if (at == std::string::npos) return std::nan("");
  at = text.find_first_of("-0123456789", at + key.size() + 3);
  return std::stod(text.substr(at, 32));
}

// The real main window whose file dialogs and message boxes a test answers, its new
// patients named without a dialog, and the object fixtures at hand.
class ObjectWindowTest : public MainWindowTest {
protected:
  void SetUp() override
  {
    MainWindowTest::SetUp();
    // The patients file's kinds of linked objects, as the program registers them at start.
    RegisterMeshRecordType();
    RegisterVolumeRecordType();
    ResetPatientDefaults();
    Form().SetFileQuestions(&files_);
    Form().AskNewPatient = [this](TNewPatientFields& fields, bool) {
      ++newPatientAsked_;
      fields.id = "7";
      fields.name = "Ann";
      fields.fileName = folder_.Str() + "/Patients.xml";
      return acceptNewPatient_;
    };
  }
  void TearDown() override
  {
    TOpenPatients& open = Open();
    for (int32_t i = 0; i < 10; ++i)
      if (open.Slot(i)) open.RemovePatient(open.Slot(i));
    ResetPatientDefaults();
    MainWindowTest::TearDown();
  }
  TOpenPatients& Open() { return Form().OpenPatients(); }
  TQXPatient* Patient() { return Open().CurrentPatient; }
  // Triggers the window's action as its menu item does; false when it was disabled.
  bool Trigger(const char* action)
  {
    Form().UpdateActionsAndMenus();
    QAction* a = Form().Action(ActionNamed(action));
    if (!a->isEnabled()) return false;
    a->trigger();
    return true;
  }
  // Opens the sphere fixture with "Open Mesh..."; the new mesh, selected, or null.
  TMeshSurface* OpenSphereMesh()
  {
    files_.openFiles = {Fixture("openscad_sphere.stl")};
    if (!Trigger("ActionMeshOpen")) return nullptr;
    return dynamic_cast<TMeshSurface*>(Patient()->SelectedChild);
  }
  static std::string Fixture(const std::string& name)
  {
    return MORVANE_TEST_DATA "/app/objects/" + name;
  }
  std::string Write(const std::string& name, const std::string& bytes)
  {
    const std::string file = folder_.File(name);
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }
  // Triggers the item of the window's menu named menu whose action is action.
  void FromMenu(const char* menu, const char* action)
  {
    auto* m = Form().findChild<QMenu*>(QString::fromLatin1(menu));
    ASSERT_NE(m, nullptr) << menu;
    Form().UpdateActionsAndMenus();
    QList<QMenu*> menus{m};
    for (int i = 0; i < menus.size(); ++i)
      for (QAction* item : menus[i]->actions()) {
        if (item->menu()) menus.append(item->menu());
        if (item->objectName() == QLatin1String(action)) {
          ASSERT_TRUE(item->isEnabled()) << action;
          item->trigger();
          return;
        }
      }
    ADD_FAILURE() << action << " is not in " << menu;
  }
  // Runs the menu's item with the cancel window shown at once while the user stands ready
  // to press Stop: the run ends within a second of the click.
  void StopThroughMenu(const char* menu, const char* action)
  {
    CancelLongProcessForm = CreateForm<TCancelLongProcessForm>(&Form());
    CancelLongProcessForm->ShowAfterMs = 0;
    {
      StopClicker user;
      FromMenu(menu, action);
      EXPECT_TRUE(user.clicked) << action;
      EXPECT_GE(user.SinceClick(), 0) << action;
      EXPECT_LT(user.SinceClick(), 1000) << action;
    }
    EXPECT_FALSE(CancelLongProcessForm->isVisible());
    delete CancelLongProcessForm;
    CancelLongProcessForm = nullptr;
  }
  // The cursor shown (the override cursor, else the arrow) at each console line holding
  // text that run posts.
  std::vector<Qt::CursorShape> CursorsWhenPosted(const std::string& text,
                                                 const std::function<void()>& run)
  {
    std::vector<Qt::CursorShape> shapes;
    const QListWidget& pane = *form_->ConsoleListBox;
    const QMetaObject::Connection watch = QObject::connect(
        pane.model(), &QAbstractItemModel::rowsInserted,
        [&](const QModelIndex&, int first, int last) {
          for (int row = first; row <= last; ++row)
            if (pane.item(row)->text().toStdString().find(text) != std::string::npos)
              shapes.push_back(QGuiApplication::overrideCursor()
                                   ? QGuiApplication::overrideCursor()->shape()
                                   : Qt::ArrowCursor);
        });
    run();
    QObject::disconnect(watch);
    return shapes;
  }
  bool ConsoleHas(const std::string& text) const
  {
    for (const std::string& line : ConsoleLines(*form_))
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  TFakeFileQuestions files_;
  bool acceptNewPatient_ = true;
  int newPatientAsked_ = 0;
};

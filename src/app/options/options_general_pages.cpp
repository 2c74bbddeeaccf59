/*
 * Builds the default folder, update and undo controls, the icon label lists and the patient
 * defaults. Settings reach the controls through callbacks registered with OnFill, which the dialog
 * runs at each activation, and go back through each control's own handler. Folder edits write only
 * when the field is left with an existing folder, or when the folder picker returns one. Tables
 * turn item positions into stored numbers for update periods and undo levels, and two small
 * functions turn them back.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <climits>
#include <filesystem>

#include "app/commands/patient_open.h"
#include "app/options/option_controls.h"
#include "app/options/options_dialog.h"
#include "app/options/options_pages.h"
#include "app/settings/settings_values.h"
#include "document/patient/display_defaults.h"
#include "document/patient/rad_child.h"
#include "framework/program/program_folders.h"
#include "framework/program/services.h"
#include "framework/widgets/balloon_tip.h"
#include "framework/widgets/control_helpers.h"

namespace {

// "Update Period" by item: on starting, weekly, monthly, never.
constexpr std::array<int32_t, 4> UpdatePeriods{0, 7, 30, -1};
// "Object Undo Levels" by item; the last stands for as many as memory allows.
constexpr std::array<int32_t, 5> UndoLevels{0, 1, 2, 5, INT32_MAX};

// Reverse of UpdatePeriods that also accepts values outside the table: 14 shows as Monthly just
// like 30, and any negative number as Never.
int UpdatePeriodItem(int32_t period)
{
  if (period < 0) return 3;
  if (period == 0) return 0;
  return period == 7 ? 1 : 2;
}

// The last level is left out of the search and doubles as the fallback, so a setting of 3 selects
// the same item as INT32_MAX. Showing it that way does not alter the setting.
int UndoLevelItem(int32_t levels)
{
  for (int i = 0; i < 4; ++i)
    if (UndoLevels[static_cast<size_t>(i)] == levels) return i;
  return 4;
}

// A folder text ends with the separator.
QString WithSeparator(QString folder)
{
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder;
}

void ShowTip(QWidget* control, const char* text)
{
  // Does nothing while BalloonTip is null.
  if (BalloonTip) BalloonTip->Show(control, 2, QString(), QLatin1String(text));
}

// A folder edit validated when left: an existing folder is stored, anything else
// (also an empty edit) keeps the setting and says why.
class TFolderEdit : public QLineEdit {
public:
  TFolderEdit(QWidget* parent, const char* name, std::string& setting)
      : QLineEdit(parent), setting_(setting)
  {
    setObjectName(QLatin1String(name));
  }
  // Run at each fill, so it also replaces a rejected text with the setting still in force.
  void Show()
  {
    setText(Q(setting_));
    end(false);
  }
  // The separator is added before the test, so what is tested is what is stored: "/data/img"
  // becomes "/data/img/". Both rejections return before the assignment and leave the text in the
  // edit until the next Show.
  void Validate()
  {
    if (text().trimmed().isEmpty()) {
      ShowTip(this, "Folder name is empty, setting not updated");
      return;
    }
    setText(WithSeparator(text()));
    end(false);
    // With an error_code, is_directory returns false for a path it cannot examine instead of
    // throwing inside an event handler.
    std::error_code error;
    if (!std::filesystem::is_directory(text().toStdString(), error)) {
      ShowTip(this, "Folder was not found, setting not updated");
      return;
    }
    setting_ = text().toStdString();
  }

protected:
  void focusOutEvent(QFocusEvent* event) override
  {
    // Qt also sends focus out when the window loses activation, so validation runs then too.
    Validate();
    QLineEdit::focusOutEvent(event);
  }

private:
  std::string& setting_;
};

struct TFolderRow {
  const char* button;
  const char* edit;
  const char* caption;
  std::string* setting;
};

void BuildGeneral(TQXOptions& dialog)
{
  QWidget* page = dialog.Page(TabGeneral);
  auto* folders = Named(new QGroupBox(QStringLiteral("Default folders"), page), "DefFoldersGB");
  auto* grid = new QFormLayout(folders);
  // The browse buttons of the export pages look up DirCSVEd by name, so renaming that edit would
  // cost them their start folder.
  const std::array<TFolderRow, 4> rows{{
      {"DirQX", "DirQXEd", "Templates (QXRX, QXR)...", &TemplatePath},
      {"DirCSV", "DirCSVEd", "Patient files (XML, CSV)...", &DataFilePath},
      {"DirImBut", "DirImEd", "I&mage files...", &ImagePath},
      {"DirTexBut", "DirTexEd", "Rendering files...", &RenderingPath},
  }};
  for (const TFolderRow& row : rows) {
    auto* button = Named(new QPushButton(QLatin1String(row.caption), folders), row.button);
    auto* edit = new TFolderEdit(folders, row.edit, *row.setting);
    grid->addRow(button, edit);
    dialog.OnFill([edit] { edit->Show(); });
    // The handler captures this pointer, because row and rows no longer exist when the button is
    // clicked.
    std::string* setting = row.setting;
    QObject::connect(button, &QPushButton::clicked, button, [edit, setting, button] {
      std::string folder = edit->text().toStdString();
      if (!OptionsDialogs().PickFolder || !OptionsDialogs().PickFolder(button->window(), folder))
        return;
      // setText does not cause a focus change, so Validate is not run by it; the handler adds the
      // separator and stores the result itself.
      edit->setText(WithSeparator(Q(folder)));
      edit->end(false);
      *setting = edit->text().toStdString();
    });
  }
  auto* updates = new TRadioGroup(page, "CheckUpdatesRG", QStringLiteral("Check for updates:"),
                                  {"On starting", "Weekly", "Monthly", "Never"});
  dialog.OnFill(
      [updates] { updates->SetItemIndex(UpdatePeriodItem(GeneralSettings.updatePeriod)); });
  // The captions must stay in the order of UpdatePeriods: Weekly is item 1 and stores 7.
  updates->clicked = [updates] {
    GeneralSettings.updatePeriod = UpdatePeriods.at(static_cast<size_t>(updates->ItemIndex()));
  };
  auto* undo = new TRadioGroup(page, "ObjectUndoLevelsRG", QStringLiteral("Object undo levels:"),
                               {"No Undo", "1", "2", "5", "As Allowed by Memory"});
  dialog.OnFill([undo] { undo->SetItemIndex(UndoLevelItem(ObjectUndoLevels)); });
  // The same pairing with UndoLevels: the caption "5" is item 3 and stores 5, the last item stores
  // INT32_MAX.
  undo->clicked = [undo] {
    ObjectUndoLevels = UndoLevels.at(static_cast<size_t>(undo->ItemIndex()));
  };
  QVBoxLayout* layout = dialog.PageLayout(TabGeneral);
  layout->addWidget(folders);
  auto* radios = new QHBoxLayout;
  radios->addWidget(updates);
  radios->addWidget(undo);
  layout->addLayout(radios);
}

void BuildIconArea(TQXOptions& dialog)
{
  QWidget* page = dialog.Page(TabIcon);
  auto* form = new QFormLayout;
  struct TList {
    const char* name;
    const char* label;
    QStringList items;
    int32_t* setting;
  };
  const std::array<TList, 4> lists{{
      {"PatTitleCB",
       "&Patient Icon Label:",
       {"ID", "Name", "ID - Name", "ID - Initials", "ID - Date of Birth", "Age today",
        "Name - Age today"},
       &PatientTitleMode},
      {"XRayTitleCB",
       "Datase&t Icon Label:",
       {"Type name", "Date Taken", "Age at Dataset", "Comments", "Age - Comments",
        "Date - Comments"},
       &DatasetTitleMode},
      {"ObjectTitleCB",
       "&Object Icon Label:",
       {"File Name", "Date Taken", "Age at Date Taken", "Object Name"},
       &ObjectTitleMode},
      {"AgeFormatCB",
       "&Age Format:",
       {"Years:Months", "Years (Fractional)", "Months:Days", "Months (Fractional)", "Days"},
       &AgeFormatMode},
  }};
  std::vector<QComboBox*> combos;
  for (const TList& list : lists) {
    int32_t* setting = list.setting;
    // BoundCombo does not call the store function during a fill, so loading the four lists at
    // activation triggers no repaint from here.
    auto* combo = BoundCombo(
        dialog, page, list.name, list.items, [setting] { return *setting; },
        [setting](int index) {
          *setting = index;
          MainServices().UpdateIconArea();
          OptionsRedraw();
        });
    // The age format list is recognised by the address of its setting; the other three choose
    // titles and get the tool tip.
    if (setting != &AgeFormatMode)
      combo->setToolTip(QStringLiteral("The title under the radiograph icon."));
    form->addRow(QLatin1String(list.label), combo);
  }
  dialog.PageLayout(TabIcon)->addLayout(form);
}

void BuildPatient(TQXOptions& dialog)
{
  QWidget* page = dialog.Page(TabPatient);
  TRadiographSettings& r = RadiographSettings;
  QVBoxLayout* layout = dialog.PageLayout(TabPatient);
  layout->addWidget(BoundCheck(dialog, page, "LoadLinkedVolumesCB",
                               QStringLiteral("Load Linked Volumes with Patient"),
                               GeneralSettings.loadLinkedVolumes));
  auto* group = Named(new QGroupBox(QStringLiteral("Default values"), page), "DefValuesGB");
  auto* form = new QFormLayout(group);
  auto* name = Named(new QLineEdit(group), "NameEd");
  auto* dob = Named(new QLineEdit(group), "DOBEd");
  auto* id = Named(new QLineEdit(group), "IDEd");
  form->addRow(QStringLiteral("&Name:"), name);
  form->addRow(QStringLiteral("Date of &Birth:"), dob);
  form->addRow(QStringLiteral("&ID:"), id);
  dialog.OnFill([=, &r] {
    name->setText(Q(r.defaultName));
    dob->setText(Q(r.defaultDOB));
    id->setText(Q(r.defaultID));
  });
  // Each edit writes all three settings, which makes the Updating test vital: filling name in a
  // new dialog would otherwise store the still empty dob and id over their settings before those
  // are loaded.
  for (QLineEdit* edit : {name, dob, id})
    QObject::connect(edit, &QLineEdit::textChanged, edit, [=, &dialog, &r] {
      if (dialog.Updating) return;
      r.defaultName = name->text().toStdString();
      r.defaultDOB = dob->text().toStdString();
      r.defaultID = id->text().toStdString();
    });
  auto* female = Named(new QRadioButton(QStringLiteral("&Female"), group), "FemaleRB");
  auto* male = Named(new QRadioButton(QStringLiteral("&Male"), group), "MaleRB");
  auto* sex = new QHBoxLayout;
  sex->addWidget(female);
  sex->addWidget(male);
  form->addRow(sex);
  dialog.OnFill([=, &r] { (r.defaultSex ? female : male)->setChecked(true); });
  // The two radio buttons share a parent and exclude each other, so choosing male switches female
  // off and this one handler stores false.
  QObject::connect(female, &QRadioButton::toggled, female, [&dialog, &r](bool checked) {
    if (dialog.Updating) return;
    r.defaultSex = checked;
  });
  auto* file = Named(new QLineEdit(group), "DefFileEd");
  // The edit only displays the setting; the browse handler below writes it.
  file->setReadOnly(true);
  auto* browse = Named(new QPushButton(QStringLiteral("Save F&ile..."), group), "ButDefFile");
  form->addRow(browse, file);
  dialog.OnFill([file, &r] {
    file->setText(Q(r.defaultFile));
    file->end(false);
  });
  QObject::connect(browse, &QPushButton::clicked, browse, [browse, file, &r] {
    std::string chosen;
    const QString filter = QStringLiteral(
        "Patients (*.xml *.csv);;Patients (*.xml);;Datasets (old format) (*.csv);;All files (*)");
    // Starts in the folder of the current default file: "/data/list.csv" gives "/data", and a bare
    // file name gives an empty start.
    const std::string start = std::filesystem::path(r.defaultFile).parent_path().string();
    // A new file may be named here: the patients file is created when first saved.
    if (!OptionsDialogs().PickFile ||
        !OptionsDialogs().PickFile(browse->window(), filter, start, QStringLiteral("csv"), false,
                                   chosen))
      return;
    r.defaultFile = chosen;
    file->setText(Q(r.defaultFile));
    file->end(false);
  });
  form->addRow(BoundCheck(dialog, group, "RemDefValuesCB",
                          QStringLiteral("Remember &latest entries"), r.defaultRemember));
  layout->addWidget(group);
}

}  // namespace

// The Patient page is built here although it comes sixth in the tree, so its fills run before
// those of the view pages.
void BuildGeneralPages(TQXOptions& dialog)
{
  BuildGeneral(dialog);
  BuildIconArea(dialog);
  BuildPatient(dialog);
}

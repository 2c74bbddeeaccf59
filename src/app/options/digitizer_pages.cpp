/*
 * Builds the options pages for digitizing and for the script editor and ties their controls to
 * global settings. Fill handlers copy the settings into the controls, and the click handlers write
 * changes straight back to the settings. The digitizer combo box and the Digitizers list are
 * matched by index, so every change has to be made to both in the same order. Where the running
 * program must follow a change, the code calls OptionsHost after the setting is stored.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "app/options/option_controls.h"
#include "app/options/options_dialog.h"
#include "app/options/options_host.h"
#include "app/options/options_pages.h"
#include "app/settings/settings_values.h"
#include "framework/program/program_folders.h"
#include "framework/translation/resource_string.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/task_message.h"
#include "ui/tablet/digitizer.h"

namespace {

// Shared by leaving the field and by the Select button: it stores the name, passes it to the host
// and moves the text cursor to the end, so that the last part of a long path is in view.
void ApplyDigitizeCursor(QLineEdit* edit)
{
  GeneralSettings.digitizeCursor = edit->text().toStdString();
  OptionsHost().SetDigitizeCursor(GeneralSettings.digitizeCursor);
  edit->end(false);
}

// Applies a typed name when the field loses focus, not at each keystroke, so half-typed names do
// not reach the host.
class TCursorEdit : public QLineEdit {
public:
  using QLineEdit::QLineEdit;

protected:
  void focusOutEvent(QFocusEvent* event) override
  {
    ApplyDigitizeCursor(this);
    // The base class still has to run, as it does the line edit's own work on losing focus.
    QLineEdit::focusOutEvent(event);
  }
};

const ResourceString SNoDefaultDigitizer{"digitizer_pages.SNoDefaultDigitizer", "None"};

QString DefaultLabel()
{
  // An empty DigitizerInUse means that no default is set; the label then shows the translated
  // "None".
  return Q(DigitizerInUse.empty() ? SNoDefaultDigitizer.str() : DigitizerInUse);
}

void BuildTablets(TQXOptions& dialog, QWidget* page, QVBoxLayout* layout)
{
  auto* group = Named(new QGroupBox(QStringLiteral("Digitizer tablets"), page), "DigTabletsGB");
  auto* form = new QFormLayout(group);
  auto* defaultName = Named(new QLabel(group), "LblDefaultDigitizer");
  form->addRow(QStringLiteral("Default Digitizer:"), defaultName);
  auto* list = Named(new QComboBox(group), "CBDigitizers");
  form->addRow(QStringLiteral("D&igitizers:"), list);
  auto* buttons = new QHBoxLayout;
  auto* properties =
      Named(new QPushButton(QStringLiteral("&Properties..."), group), "ButDigProperties");
  auto* setDefault =
      Named(new QPushButton(QStringLiteral("Set As De&fault"), group), "ButDigSetDef");
  auto* remove = Named(new QPushButton(QStringLiteral("&Delete"), group), "ButDigDelete");
  auto* add = Named(new QPushButton(QStringLiteral("&Add..."), group), "ButDigAdd");
  for (QPushButton* button : {properties, setDefault, remove, add}) buttons->addWidget(button);
  form->addRow(buttons);
  layout->addWidget(group);

  // Captures the widget pointers by value, because the dialog runs it long after this function has
  // returned.
  auto refill = [list, defaultName] {
    list->clear();
    for (const TDigitizerEntry& entry : Digitizers) list->addItem(Q(entry.name));
    // findText answers -1 when the default is not in the list, which leaves the combo box without
    // a selection.
    list->setCurrentIndex(
        list->findText(Q(DigitizerInUse), Qt::MatchExactly | Qt::MatchCaseSensitive));
    defaultName->setText(DefaultLabel());
  };
  dialog.OnFill(refill);
  QObject::connect(add, &QPushButton::clicked, add, [list, add] {
    // The name offered at first; InputText puts the user's entry in its place.
    QString name = QStringLiteral("Generic");
    if (!OptionsDialogs().InputText ||
        !OptionsDialogs().InputText(add->window(), QStringLiteral("New Digitizer"),
                                    QStringLiteral("Enter Digitizer Name:"), name))
      return;
    // MatchFixedString ignores case, so "generic" is refused when "Generic" exists.
    if (list->findText(name, Qt::MatchFixedString) >= 0) {
      ShowTaskMessage(add->window(),
                      QStringLiteral("Digitizer already installed\r\n\r\nPlease use another name."),
                      QString(), tdiError, tcbClose);
      return;
    }
    // Added at the end of both the list and the combo box, so the indexes keep matching.
    Digitizers.push_back({name.toStdString(), TDigitizer::DefaultPropertiesAsInitStr()});
    const QSignalBlocker keep(list);
    // Qt selects the first item added to an empty combo box. Setting the earlier index again, -1
    // in that case, keeps adding from changing the selection.
    const int selected = list->currentIndex();
    list->addItem(name);
    list->setCurrentIndex(selected);
  });
  QObject::connect(properties, &QPushButton::clicked, properties, [list] {
    const int index = list->currentIndex();
    if (index < 0) return;
    TDigitizerEntry& entry = Digitizers.at(static_cast<size_t>(index));
    // The properties are edited on a temporary tablet loaded from the stored definition; the entry
    // changes only when Properties() answers true.
    TDigitizer tablet;
    tablet.SetProperties(entry.definition);
    tablet.Name = entry.name;
    if (tablet.Properties()) entry.definition = tablet.PropertiesAsInitStr();
  });
  QObject::connect(setDefault, &QPushButton::clicked, setDefault, [list, defaultName] {
    if (list->currentIndex() < 0) return;
    // The default is kept by name, not by index, so deleting another digitizer does not change
    // which one it is.
    DigitizerInUse = list->currentText().toStdString();
    defaultName->setText(DefaultLabel());
  });
  QObject::connect(remove, &QPushButton::clicked, remove, [list, remove] {
    const int index = list->currentIndex();
    if (index < 0) return;
    // Refusing here keeps DigitizerInUse from naming an entry that has just been deleted.
    if (list->currentText() == Q(DigitizerInUse)) {
      ShowTaskMessage(remove->window(), QStringLiteral("Cannot Delete the Default Digitizer."),
                      QString(), tdiError, tcbClose);
      return;
    }
    // The same index leaves both lists: after deleting 1 of 0 to 2, the old entry 2 is at 1 in
    // each. The first entry is then selected, or none when the list is empty.
    Digitizers.erase(Digitizers.begin() + index);
    list->removeItem(index);
    list->setCurrentIndex(list->count() > 0 ? 0 : -1);
  });
}

void BuildOnScreen(TQXOptions& dialog, QWidget* page, QVBoxLayout* layout)
{
  // Refers to the global settings, so the handlers below can go on using g after this function has
  // returned.
  TGeneralSettings& g = GeneralSettings;
  auto* group = Named(new QGroupBox(QStringLiteral("On-screen digitizing"), page), "OnScreenGB");
  auto* form = new QFormLayout(group);
  form->addRow(BoundCheck(dialog, group, "AutoCenterDigCB",
                          QStringLiteral("Auto &Centre during Digitizing"),
                          g.autoCenterDigitizing));
  form->addRow(BoundCheck(dialog, group, "ShowHintGraphicCB",
                          QStringLiteral("Show &Hint Graphic during Digitizing"),
                          g.showHintGraphic));
  form->addRow(BoundCheck(dialog, group, "AskPositionalAdjustmentCB",
                          QStringLiteral("Ask for Positional Adjustment"),
                          g.askPositionalAdjustment));
  // The position in this list is the value stored in inputDevice, so inserting or reordering
  // entries changes what a stored number means.
  form->addRow(QStringLiteral("Input device:"),
               BoundCombo(
                   dialog, group, "DigitizeOptionCB",
                   {"Ask me before Digitizing", "No source needed", "Use Digitizer",
                    "Load Image from File", "Use TWAIN Scanner", "Load Mesh from File",
                    "Load Point Cloud from File", "Load Volume from File"},
                   [&g] { return g.inputDevice; }, [&g](int i) { g.inputDevice = i; }));
  auto* cursor = new TCursorEdit(group);
  cursor->setObjectName(QStringLiteral("DigCurTxt"));
  auto* select = Named(new QPushButton(QStringLiteral("Select..."), group), "CursorDigBut");
  auto* row = new QHBoxLayout;
  row->addWidget(cursor, 1);
  row->addWidget(select);
  form->addRow(QStringLiteral("Mouse cursor for digitizing:"), row);
  dialog.OnFill([cursor, &g] {
    cursor->setText(Q(g.digitizeCursor));
    cursor->end(false);
  });
  QObject::connect(select, &QPushButton::clicked, select, [select, cursor] {
    std::string chosen;
    if (!OptionsDialogs().PickFile ||
        !OptionsDialogs().PickFile(select->window(),
                                   QStringLiteral("Cursors (*.cur *.ani);;Static cursors (*.cur);;"
                                                  "Animated Cursors (*.ani);;All files (*)"),
                                   IconPath, QStringLiteral("cur"), true, chosen))
      return;
    // Setting the text from code causes no loss of focus in the field, so the name has to be
    // applied explicitly.
    cursor->setText(Q(chosen));
    ApplyDigitizeCursor(cursor);
  });
  layout->addWidget(group);
}

}  // namespace

// The order of the two calls is the order of the groups on the page, since each adds its group to
// the end of the layout.
void BuildDigitizingPage(TQXOptions& dialog)
{
  QWidget* page = dialog.Page(TabDig);
  QVBoxLayout* layout = dialog.PageLayout(TabDig);
  BuildTablets(dialog, page, layout);
  BuildOnScreen(dialog, page, layout);
}

void BuildCodeEditorPage(TQXOptions& dialog)
{
  QWidget* page = dialog.Page(TabCodeEditor);
  QVBoxLayout* layout = dialog.PageLayout(TabCodeEditor);
  auto updateEditor = [] { OptionsHost().UpdateScriptEditor(); };
  layout->addWidget(BoundCheck(dialog, page, "CodeEdShowSpaces",
                               QStringLiteral("Show space character"), EditorShowSpaceCharacter,
                               updateEditor));
  layout->addWidget(new QLabel(QStringLiteral("Load scripts on startup:"), page));
  auto* scripts = Named(new QListWidget(page), "ScriptLB");
  scripts->setSelectionMode(QAbstractItemView::ExtendedSelection);
  layout->addWidget(scripts);
  auto* row = new QHBoxLayout;
  auto* add = Named(new QPushButton(QStringLiteral("Add..."), page), "ScriptAddBut");
  auto* remove = Named(new QPushButton(QStringLiteral("Remove"), page), "ScriptDelBut");
  auto* font = Named(new QPushButton(QStringLiteral("&Font..."), page), "ScriptFontBut");
  row->addWidget(add);
  row->addWidget(remove);
  row->addWidget(font);
  layout->addLayout(row);

  // The width needed for scrolling depends on the texts in the list, so this runs again after
  // every fill and every change.
  auto extent = [scripts] { SetListBoxHorizontalExtent(scripts, CheckMarkWidth(scripts)); };
  dialog.OnFill([scripts, extent] {
    scripts->clear();
    for (const std::string& file : StartupScripts) scripts->addItem(Q(file));
    extent();
  });
  // Rebuilds StartupScripts from the whole list box, so each handler that adds or removes lines
  // must call it afterwards, or the setting keeps the old files.
  auto keepList = [scripts, extent] {
    StartupScripts.clear();
    for (int i = 0; i < scripts->count(); ++i)
      StartupScripts.push_back(scripts->item(i)->text().toStdString());
    extent();
  };
  QObject::connect(add, &QPushButton::clicked, add, [add, scripts, keepList] {
    std::vector<std::string> chosen;
    if (!OptionsDialogs().OpenFiles ||
        !OptionsDialogs().OpenFiles(
            add->window(),
            QStringLiteral("Code files (*.pas *.txt);;Pascal files (*.pas);;"
                           "Text files (*.txt);;All files (*)"),
            std::string(), QStringLiteral("pas"), true, chosen))
      return;
    for (const std::string& file : chosen) scripts->addItem(Q(file));
    keepList();
  });
  QObject::connect(remove, &QPushButton::clicked, remove, [scripts, keepList] {
    // Runs from the end because taking a row moves the later ones up: with rows 1 and 2 selected,
    // a forward loop would take 1, find the old 2 in its place and step past it. takeItem hands
    // over the item, so it must be deleted here.
    for (int i = scripts->count() - 1; i >= 0; --i)
      if (scripts->item(i)->isSelected()) delete scripts->takeItem(i);
    keepList();
  });
  QObject::connect(font, &QPushButton::clicked, font, [font, updateEditor] {
    QFont chosen(Q(ScriptFont.name));
    // QFont wants a point size above zero, so without a stored size the font keeps its default
    // one. A font sized in pixels reports -1 as its point size, and this test covers that too when
    // the value is read back.
    if (ScriptFont.size > 0) chosen.setPointSize(ScriptFont.size);
    chosen.setBold(ScriptFont.bold);
    chosen.setItalic(ScriptFont.italic);
    if (!OptionsDialogs().PickFont || !OptionsDialogs().PickFont(font->window(), chosen, true))
      return;
    ScriptFont.name = chosen.family().toStdString();
    ScriptFont.size = chosen.pointSize();
    ScriptFont.bold = chosen.bold();
    ScriptFont.italic = chosen.italic();
    // Called after all four values are stored, so the editor does not pick up a mixture of the old
    // and the new font.
    updateEditor();
  });
}

/*
 * Fills the four export pages with controls that write straight into GeneralSettings and
 * OfficeExportSettings. Each builder creates its controls on its page, registers through OnFill
 * how they are loaded, and connects handlers that store changes. The check box, spin box and
 * QRadioButton handlers ignore signals raised while Updating is set. File names are stored when
 * the field is left or a file is picked, not at each keystroke. Fills and handlers keep references
 * or pointers to the settings, which must therefore outlive the dialog.
 */
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <tuple>

#include "app/options/option_controls.h"
#include "app/options/options_dialog.h"
#include "app/options/options_pages.h"
#include "app/settings/settings_values.h"
#include "framework/widgets/control_helpers.h"

namespace {

// A file-name edit stored when left, with its "&Browse..." button.
class TFileNameEdit : public QLineEdit {
public:
  TFileNameEdit(QWidget* parent, const char* name, std::string& setting)
      : QLineEdit(parent), setting_(setting)
  {
    setObjectName(QLatin1String(name));
  }
  // Stores the text as typed, without testing that the file exists. The browse handler calls it
  // too, because setText alone moves no focus. Putting the cursor at the end lets a long path show
  // its file name.
  void Store()
  {
    end(false);
    setting_ = text().toStdString();
  }

protected:
  void focusOutEvent(QFocusEvent* event) override
  {
    Store();
    QLineEdit::focusOutEvent(event);
  }

private:
  std::string& setting_;
};

void AddFileRow(TQXOptions& dialog, QFormLayout* form, const char* editName, const char* buttonName,
                std::string& setting, const QString& filter, const QString& defaultSuffix)
{
  auto* edit = new TFileNameEdit(form->parentWidget(), editName, setting);
  auto* browse =
      Named(new QPushButton(QStringLiteral("&Browse..."), form->parentWidget()), buttonName);
  auto* row = new QHBoxLayout;
  row->addWidget(edit, 1);
  row->addWidget(browse);
  form->addRow(QStringLiteral("&File Name:"), row);
  dialog.OnFill([edit, &setting] { edit->setText(Q(setting)); });
  // The handler holds its own copies of filter and defaultSuffix, since the caller's temporaries
  // are gone when the button is clicked.
  QObject::connect(
      browse, &QPushButton::clicked, browse, [&dialog, edit, browse, filter, defaultSuffix] {
        // Starts in the folder of the patient-files folder edit.
        std::string start;
        // Looked up at the click, so it does not matter which page was built first. parent_path
        // strips the last component: "/data/patients/" gives "/data/patients" thanks to its
        // closing separator, while "/data/patients" would give "/data".
        if (auto* folder = dialog.findChild<QLineEdit*>(QStringLiteral("DirCSVEd")))
          start = std::filesystem::path(folder->text().toStdString()).parent_path().string();
        std::string chosen;
        // An unset picker and a pick that returns false both leave the edit and the setting as
        // they were.
        if (!OptionsDialogs().PickFile ||
            !OptionsDialogs().PickFile(browse->window(), filter, start, defaultSuffix, true,
                                       chosen))
          return;
        edit->setText(Q(chosen));
        edit->Store();
      });
}

void BuildExport(TQXOptions& dialog)
{
  auto* delimiter = new TRadioGroup(dialog.Page(TabExport), "ResDelimRG",
                                    QStringLiteral("&Delimiter for copying/saving results:"),
                                    {"Tab", "Comma", "Space", "Return - Line Feed"});
  // The item index is the stored value, so reordering the captions would change the meaning of
  // saved settings: Tab is 0, Comma 1, Space 2 and the line end 3.
  dialog.OnFill([delimiter] { delimiter->SetItemIndex(GeneralSettings.resultsDelimiter); });
  delimiter->clicked = [delimiter] { GeneralSettings.resultsDelimiter = delimiter->ItemIndex(); };
  dialog.PageLayout(TabExport)->addWidget(delimiter);
}

void BuildWord(TQXOptions& dialog)
{
  // A reference, not a copy: the bound check boxes write into OfficeExportSettings long after this
  // function has returned.
  TOfficeExportSettings& o = OfficeExportSettings;
  auto* group =
      Named(new QGroupBox(QStringLiteral("Options"), dialog.Page(TabWord)), "WordOptionsGB");
  auto* layout = new QVBoxLayout(group);
  layout->addWidget(BoundCheck(dialog, group, "WordVarNamesCB",
                               QStringLiteral("Include Variable &Names"), o.wordVarNames));
  layout->addWidget(BoundCheck(dialog, group, "WordNormalsCB",
                               QStringLiteral("Include Normal V&alues (Average && St. Dev.)"),
                               o.wordNormals));
  layout->addWidget(BoundCheck(dialog, group, "WordSkipLabelsCB", QStringLiteral("Skip Labels"),
                               o.wordSkipLabels));
  dialog.PageLayout(TabWord)->addWidget(group);
}

// Three radio buttons storing 0, 1 or 2 for the checked one.
void AddStartButtons(TQXOptions& dialog, QFormLayout* form,
                     const std::array<std::pair<const char*, const char*>, 3>& buttons,
                     int32_t& setting)
{
  std::array<QRadioButton*, 3> radios{};
  for (size_t i = 0; i < 3; ++i) {
    radios[i] = Named(new QRadioButton(QLatin1String(buttons[i].second), form->parentWidget()),
                      buttons[i].first);
    form->addRow(radios[i]);
    QObject::connect(radios[i], &QRadioButton::toggled, radios[i],
                     [&dialog, &setting, i](bool checked) {
                       // toggled also fires for a button being switched off; only the one switched
                       // on may write its index.
                       if (!dialog.Updating && checked) setting = static_cast<int32_t>(i);
                     });
  }
  dialog.OnFill([radios, &setting] {
    // An out-of-range setting, such as 7, is shown as the nearest button, here the third. The fill
    // does not correct the setting, which stays 7.
    radios.at(static_cast<size_t>(std::clamp(setting, 0, 2)))->setChecked(true);
  });
}

void BuildExcel(TQXOptions& dialog)
{
  TOfficeExportSettings& o = OfficeExportSettings;
  auto* group =
      Named(new QGroupBox(QStringLiteral("Options"), dialog.Page(TabExcel)), "ExcelOptionsGB");
  auto* form = new QFormLayout(group);
  AddStartButtons(dialog, form,
                  {{{"ExcelCurWB", "Use &Current Workbook"},
                    {"ExcelNewWB", "Start a New &Workbook"},
                    {"ExcelOpenWB", "&Open a Workbook:"}}},
                  o.excelStart);
  AddFileRow(dialog, form, "ExcelFileNameEd", "ExcelBrowseBut", o.excelFile,
             QStringLiteral("Excel files (*.xls);;All files (*)"), QStringLiteral("xls"));
  // The list carries pointers to the settings, so *value binds each check box to the member
  // itself.
  for (auto [name, caption, value] :
       std::initializer_list<std::tuple<const char*, const char*, bool*>>{
           {"ExcelVarNamesCB", "Include Variable &Names", &o.excelVarNames},
           {"ExcelNormalsCB", "Include Normal V&alues (Average && St. Dev.)", &o.excelNormals},
           {"ExcelSkipLabelsCB", "Skip Labels", &o.excelSkipLabels},
           {"ExcelTransposeCB", "Transpose", &o.excelTranspose}})
    form->addRow(BoundCheck(dialog, group, name, QLatin1String(caption), *value));
  auto* active = Named(new QRadioButton(QStringLiteral("Start at Active Cell"), group),
                       "ExcelStartActiveCell");
  auto* specific =
      Named(new QRadioButton(QStringLiteral("Start at:"), group), "ExcelStartSpecificCell");
  form->addRow(active);
  form->addRow(specific);
  dialog.OnFill([=, &o] { (o.excelActiveCell ? active : specific)->setChecked(true); });
  QObject::connect(active, &QRadioButton::toggled, active, [&dialog, &o](bool checked) {
    if (!dialog.Updating) o.excelActiveCell = checked;
  });
  for (auto [name, label, lo, hi, value] :
       std::initializer_list<std::tuple<const char*, const char*, int, int, int32_t*>>{
           {"ExcelColEd", "Column:", 1, 256, &o.excelCol},
           {"ExcelRowEd", "Row:", 1, 32767, &o.excelRow}}) {
    auto* spin = Named(new QSpinBox(group), name);
    // Set before the connect: the range lifts the spin box from its default 0 to 1, and that
    // signal would otherwise overwrite the setting, as Updating is false during construction.
    spin->setRange(lo, hi);
    form->addRow(QLatin1String(label), spin);
    // The init capture copies the pointer, since value ends with this loop pass. The spin box
    // limits what it shows: a row of 40000 appears as 32767, while the setting stays 40000 until
    // the number is edited.
    dialog.OnFill([spin, value = value] { spin->setValue(*value); });
    QObject::connect(spin, &QSpinBox::valueChanged, spin, [&dialog, value = value](int v) {
      if (!dialog.Updating) *value = v;
    });
  }
  dialog.PageLayout(TabExcel)->addWidget(group);
}

void BuildPowerPoint(TQXOptions& dialog)
{
  TOfficeExportSettings& o = OfficeExportSettings;
  auto* group =
      Named(new QGroupBox(QStringLiteral("Options"), dialog.Page(TabPPT)), "PPTOptionsGB");
  auto* form = new QFormLayout(group);
  AddStartButtons(dialog, form,
                  {{{"PPTCurrentRB", "Use &Current Presentation"},
                    {"PPTNewRB", "Start a New &Presentation"},
                    {"PPTOpenRB", "&Open a Presentation:"}}},
                  o.pptStart);
  AddFileRow(dialog, form, "PPTFileNameEd", "PPTBrowseBut", o.pptFile,
             QStringLiteral("PowerPoint files (*.ppt);;All files (*)"), QStringLiteral("ppt"));
  auto* current =
      Named(new QRadioButton(QStringLiteral("Place on current Slide"), group), "PPTCurrentSlideRB");
  auto* numbered =
      Named(new QRadioButton(QStringLiteral("Place on Slide:"), group), "PPTSlideNumRB");
  auto* slide = Named(new QSpinBox(group), "PPTSlideNumEd");
  slide->setRange(1, 256);
  form->addRow(current);
  form->addRow(numbered, slide);
  // A stored 0 stands for the current slide and cannot clash with a slide number, because the spin
  // box starts at 1. With 0 the spin box is left at its previous number.
  dialog.OnFill([=, &o] {
    (o.pptSlide != 0 ? numbered : current)->setChecked(true);
    if (o.pptSlide != 0) slide->setValue(o.pptSlide);
  });
  // One handler serves both signals and works the setting out afresh from the two controls, so
  // turning the number to 7 while the current slide is checked still stores 0.
  auto store = [=, &dialog, &o] {
    if (!dialog.Updating) o.pptSlide = current->isChecked() ? 0 : slide->value();
  };
  QObject::connect(current, &QRadioButton::toggled, current, store);
  QObject::connect(slide, &QSpinBox::valueChanged, slide, store);
  form->addRow(BoundCheck(dialog, group, "PPTAlignMiddleCB",
                          QStringLiteral("&Align to Centre of Slide"), o.pptAlignMiddle));
  form->addRow(
      BoundCheck(dialog, group, "PPTScaleCB", QStringLiteral("Scale to Fit Slide"), o.pptScale));
  dialog.PageLayout(TabPPT)->addWidget(group);
}

}  // namespace

// Needs the dialog's pages in place, as each builder asks for its page and content layout at once.
// The calls also fix the order in which these fills run.
void BuildExportPages(TQXOptions& dialog)
{
  BuildExport(dialog);
  BuildWord(dialog);
  BuildExcel(dialog);
  BuildPowerPoint(dialog);
}

/*
 * Lets the user pick the interface language from those that have a translation file. FillList runs
 * at each showing and tests the system locales one by one; each row carries its locale's index,
 * which SelectedLocaleExt turns back into an abbreviation. The dialog itself stores and applies
 * nothing: the caller reads the choice after it is accepted.
 */
#include "app/options/language_dlg.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <filesystem>

#include "framework/program/program_folders.h"
#include "framework/program/services.h"
#include "framework/translation/resource_string.h"
#include "framework/widgets/control_helpers.h"

namespace {

constexpr int LanguageHelpContext = 281;

const ResourceString SBuiltInLanguage{"language_dlg.SBuiltInLanguage",
                                      "English (United Kingdom) (default)"};

}  // namespace

// For a program file Viewer.exe and the abbreviation "de" the name ends in "res_Viewer_de.txt". No
// separator is put after ExeFolder, so it must already end with one.
std::string TranslationFileName(const std::string& abbreviation)
{
  return ExeFolder + "res_" + std::filesystem::path(ExeFileName).stem().string() + "_" +
         abbreviation + ".txt";
}

TSelectLangDlg::TSelectLangDlg(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("SelectLangDlg"));
  setWindowTitle(QStringLiteral("Select Language"));
  // F1 opens the dialog's help page.
  auto* help = new QShortcut(QKeySequence::HelpContents, this);
  connect(help, &QShortcut::activated, this,
          [] { MainServices().ShowHelpTopic(LanguageHelpContext); });
  ListBox1 = Named(new QListWidget(this), "ListBox1");
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(Named(new QLabel(QStringLiteral("Available languages:"), this), "Label1"));
  layout->addWidget(ListBox1);
  layout->addWidget(Named(
      new QLabel(QStringLiteral("You will need to restart Morvane for the change to take effect."),
                 this),
      "Label2"));
  AddOkCancelRow(this, layout, OKBut, CancelBut);
  connect(OKBut, &QPushButton::clicked, this, &QDialog::accept);
}

void TSelectLangDlg::FillList()
{
  ListBox1->clear();
  const std::vector<TSystemLocale>& locales = SystemLocales();
  auto* builtIn = new QListWidgetItem(Q(SBuiltInLanguage.str()), ListBox1);
  // -1 can't be a locale index, so SelectedLocaleExt returns an empty string for this row.
  builtIn->setData(Qt::UserRole, -1);
  for (size_t i = 0; i < locales.size(); ++i) {
    // With an error code, exists() doesn't throw: a path that can't be checked counts as absent.
    std::error_code error;
    // A link counts when its target exists.
    if (!std::filesystem::exists(TranslationFileName(locales[i].abbreviation), error)) continue;
    auto* item = new QListWidgetItem(Q(locales[i].displayName), ListBox1);
    // Skipped locales make row numbers differ from locale indices, so the index is kept with the
    // row.
    item->setData(Qt::UserRole, static_cast<int>(i));
  }
  ListBox1->setCurrentRow(0);
}

std::string TSelectLangDlg::SelectedLocaleExt() const
{
  const QListWidgetItem* item = ListBox1->currentItem();
  if (!item) return {};
  const int index = item->data(Qt::UserRole).toInt();
  const std::vector<TSystemLocale>& locales = SystemLocales();
  // Covers the built-in row's -1 and an index past the end of the list.
  if (index < 0 || index >= static_cast<int>(locales.size())) return {};
  return locales[static_cast<size_t>(index)].abbreviation;
}

void TSelectLangDlg::showEvent(QShowEvent* event)
{
  FillList();
  TBaseForm::showEvent(event);
}

#include "app/options/language_dlg.h"

#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>
#include <set>

#include "framework/program/program_folders.h"
#include "framework/widgets/control_helpers.h"

std::vector<TSystemLocale> SystemLocales()
{
  std::vector<TSystemLocale> locales;
  std::set<std::string> seen;
  for (const QLocale& locale :
       QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
    if (locale.language() == QLocale::C) continue;
    const QString language = QLocale::languageToCode(locale.language(), QLocale::ISO639Part1);
    const QString territory = QLocale::territoryToCode(locale.territory());
    if (language.size() != 2 || territory.isEmpty()) continue;
    const std::string code = (language + territory.left(1)).toUpper().toStdString();
    if (!seen.insert(code).second) continue;
    const QString name =
        QStringLiteral("%1 (%2)").arg(QLocale::languageToString(locale.language()),
                                      QLocale::territoryToString(locale.territory()));
    locales.push_back({name.toStdString(), code});
  }
  return locales;
}

std::string TranslationFileName(const std::string& abbreviation)
{
  return ExeFolder + "res_" + std::filesystem::path(ExeFileName).stem().string() + "_" +
         abbreviation + ".txt";
}

TSelectLangDlg::TSelectLangDlg(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("SelectLangDlg"));
  setWindowTitle(QStringLiteral("Select Language"));
  setProperty("HelpContext", 281);
  ListBox1 = Named(new QListWidget(this), "ListBox1");
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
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
  locales_ = SystemLocales();
  auto* builtIn =
      new QListWidgetItem(QStringLiteral("English (United Kingdom) (default)"), ListBox1);
  builtIn->setData(Qt::UserRole, -1);
  for (size_t i = 0; i < locales_.size(); ++i) {
    std::error_code error;
    // A link counts when its target exists.
    if (!std::filesystem::exists(TranslationFileName(locales_[i].abbreviation), error)) continue;
    auto* item = new QListWidgetItem(Q(locales_[i].displayName), ListBox1);
    item->setData(Qt::UserRole, static_cast<int>(i));
  }
  ListBox1->setCurrentRow(0);
}

std::string TSelectLangDlg::SelectedLocaleExt() const
{
  const QListWidgetItem* item = ListBox1->currentItem();
  if (!item) return {};
  const int index = item->data(Qt::UserRole).toInt();
  if (index < 0 || index >= static_cast<int>(locales_.size())) return {};
  return locales_[static_cast<size_t>(index)].abbreviation;
}

void TSelectLangDlg::showEvent(QShowEvent* event)
{
  FillList();
  TBaseForm::showEvent(event);
}

#include <gtest/gtest.h>

#include "framework/widgets/base_form.h"
#include "framework/widgets/form_translation.h"
#include "framework/widgets/kz_expand_panel.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

class TTranslatedForm : public TBaseForm {
  Q_OBJECT
public:
  TTranslatedForm()
  {
    setObjectName(QStringLiteral("TranslatedForm"));
    setWindowTitle(QStringLiteral("Options"));
    auto* group = new QGroupBox(QStringLiteral("View"), this);
    group->setObjectName(QStringLiteral("ViewGroup"));
    label = new QLabel(QStringLiteral("Size"), group);
    label->setObjectName(QStringLiteral("SizeLabel"));
    button = new QPushButton(QStringLiteral("OK"), this);
    button->setObjectName(QStringLiteral("OKBtn"));
    combo = new QComboBox(this);
    combo->setObjectName(QStringLiteral("UnitCombo"));
    combo->addItems({QStringLiteral("mm"), QStringLiteral("pixels")});
    action = new QAction(QStringLiteral("Open"), this);
    action->setObjectName(QStringLiteral("ActionOpen"));
    panel = new TkzExpandPanel(this);
    panel->setObjectName(QStringLiteral("LightPanel"));
  }
  QLabel* label;
  QPushButton* button;
  QComboBox* combo;
  QAction* action;
  TkzExpandPanel* panel;
};

TEST(FormTranslation, DottedPathsReachComponentsAndProperties)
{
  std::unique_ptr<TTranslatedForm> form(CreateForm<TTranslatedForm>());
  ApplyFormTexts(form.get(), {
      {"TranslatedForm.Caption", "Optionen"},
      {"TranslatedForm.SizeLabel.Caption", "Größe"},       // nested component, found by name
      {"TranslatedForm.OKBtn.Hint", "Übernehmen"},
      {"TranslatedForm.OKBtn.Caption", "\\n stays"},       // values are used unchanged
      {"TranslatedForm.ViewGroup.Caption", "Ansicht"},
      {"TranslatedForm.UnitCombo.Items.Strings[1]", "Pixel"},
      {"TranslatedForm.ActionOpen.Caption", "Öffnen"},
      {"TranslatedForm.LightPanel.ButtonCaption", "Licht"},
      {"TranslatedForm.Missing.Caption", "ignored"},
      {"TranslatedForm.UnitCombo.Items.Strings[7]", "out of range"},
      {"TranslatedForm.UnitCombo.Items", "no index"},
      {"TranslatedForm.OKBtn.Font.Caption", "through a non-string property"},
  });
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Optionen"));
  EXPECT_EQ(form->label->text(), QStringLiteral("Größe"));
  EXPECT_EQ(form->button->toolTip(), QStringLiteral("Übernehmen"));
  EXPECT_EQ(form->findChild<QGroupBox*>(QStringLiteral("ViewGroup"))->title(), QStringLiteral("Ansicht"));
  EXPECT_EQ(form->combo->itemText(0), QStringLiteral("mm"));
  EXPECT_EQ(form->combo->itemText(1), QStringLiteral("Pixel"));
  EXPECT_EQ(form->action->text(), QStringLiteral("Öffnen"));
  EXPECT_EQ(form->panel->ButtonCaption(), QStringLiteral("Licht"));
  EXPECT_EQ(form->panel->HeaderButton()->text(), QStringLiteral("Licht"));
  // A non-string property is stepped over: the next element applies to the same object.
  EXPECT_EQ(form->button->text(), QStringLiteral("through a non-string property"));
}

TEST(FormTranslation, WindowsAreTranslatedFromTheSectionOfTheirClass)
{
  std::vector<std::string> asked;
  SetFormTextSource([&](const std::string& className, std::vector<TFormTextItem>& items) {
    asked.push_back(className);
    if (className != "TTranslatedForm")
      return false;
    items = {{"TranslatedForm.OKBtn.Caption", "Ja"}};
    return true;
  });
  std::unique_ptr<TTranslatedForm> form(CreateForm<TTranslatedForm>());
  form->AfterConstruction();  // a second call changes nothing
  SetFormTextSource(nullptr);
  EXPECT_EQ(asked, std::vector<std::string>{"TTranslatedForm"});
  EXPECT_EQ(form->button->text(), QStringLiteral("Ja"));
}

}  // namespace

#include "form_translation_test.moc"

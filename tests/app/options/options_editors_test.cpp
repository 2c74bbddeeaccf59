#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "app/options/option_controls.h"
#include "app/options/options_host.h"
#include "app/settings/settings_values.h"
#include "app/settings/text_styles.h"
#include "fake_options_host.h"
#include "framework/widgets/balloon_tip.h"
#include "options_fixture.h"
#include "ui/tablet/digitizer.h"
#include "ui/tablet/digitizer_properties.h"

namespace {

// Text styles.

TEST_F(OptionsTest, StyleItemsAreDrawnInTheirStyle)
{
  auto* list = Find<QListWidget>("SampleStyleLB");
  TextStyles[0].Size = 10;
  Dialog().FormActivate();
  EXPECT_EQ(list->item(0)->sizeHint().height(), 22);
  TColor offered = 0;
  OptionsDialogs().PickFontAndColour = [&offered](QWidget*, QFont& font, TColor& colour) {
    offered = colour;
    font.setPointSize(20);
    font.setBold(true);
    colour = 0x0000C0;
    return true;
  };
  TextStyles[0].Color = 0x123456;
  Find<QPushButton>("StyleFontBut")->click();
  EXPECT_EQ(offered, 0x123456u) << "the dialog starts from the style's colour";
  EXPECT_EQ(TextStyles[0].Size, 20);
  EXPECT_EQ(TextStyles[0].Style & tsBold, tsBold);
  EXPECT_EQ(TextStyles[0].Color, 0x0000C0u);
  EXPECT_EQ(list->item(0)->foreground().color(), QColor(0xC0, 0, 0)) << "drawn in the new colour";
  EXPECT_EQ(list->item(0)->sizeHint().height(), 44);

  const auto before = TextStyles;
  list->setCurrentRow(2);
  Find<QComboBox>("AlignmentCB")->setCurrentIndex(2);
  EXPECT_EQ(TextStyles[2].Alignment, saCenter);
  EXPECT_EQ(list->item(2)->textAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  for (size_t i : {0u, 1u, 3u}) EXPECT_EQ(TextStyles[i], before[i]) << i;
}

// A new font size changes the height the list gives the item on screen, not only the
// height it asks for.
TEST_F(OptionsTest, StyleItemTakesItsNewHeightInTheList)
{
  auto* list = Find<QListWidget>("SampleStyleLB");
  TextStyles[0].Size = 10;
  Dialog().show();
  Dialog().FormActivate();
  Dialog().PgCtrl->setCurrentWidget(Dialog().Page(TabStyle));
  QApplication::processEvents();
  ASSERT_TRUE(list->isVisible());
  EXPECT_EQ(list->visualItemRect(list->item(0)).height(), 22);
  OptionsDialogs().PickFontAndColour = [](QWidget*, QFont& font, TColor&) {
    font.setPointSize(20);
    return true;
  };
  Find<QPushButton>("StyleFontBut")->click();
  QApplication::processEvents();
  EXPECT_EQ(list->visualItemRect(list->item(0)).height(), 44);
  EXPECT_EQ(list->visualItemRect(list->item(1)).top(),
            list->visualItemRect(list->item(0)).bottom() + 1)
      << "the items below move down";
  EXPECT_EQ(list->currentRow(), 0);
}

// The list names every style by its caption and draws the selected one on light blue, the
// others on white.
TEST_F(OptionsTest, StyleListShowsTheCaptionsAndTheSelection)
{
  auto* list = Find<QListWidget>("SampleStyleLB");
  ASSERT_EQ(list->count(), 12);
  EXPECT_EQ(list->item(0)->text(), QStringLiteral("Style 1"));
  EXPECT_EQ(list->item(9)->text(), QStringLiteral("Style 10"));
  EXPECT_EQ(list->item(10)->text(), QStringLiteral("Default Printing Style 11"));
  EXPECT_EQ(list->item(11)->text(), QStringLiteral("Headers / Footers Style 12"));
  const QList<QLabel*> labels = Dialog().findChildren<QLabel*>();
  const auto listLabel = std::find_if(labels.begin(), labels.end(), [](const QLabel* l) {
    return l->text() == QStringLiteral("S&tyles:");
  });
  ASSERT_NE(listLabel, labels.end());
  EXPECT_EQ((*listLabel)->buddy(), list) << "Alt+T goes to the list";
  // Each item as the list's drawing paints it, selected or not.
  const auto leftEdge = [list](int row, bool selected) {
    QImage picture(200, 30, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter canvas(&picture);
    QStyleOptionViewItem option;
    option.initFrom(list);
    option.rect = picture.rect();
    option.state = selected ? QStyle::State_Selected : QStyle::State_None;
    list->itemDelegate()->paint(&canvas, option, list->model()->index(row, 0));
    canvas.end();
    return picture.pixelColor(1, 1);
  };
  EXPECT_EQ(leftEdge(1, true), QColor(0xA6, 0xCA, 0xF0));
  EXPECT_EQ(leftEdge(0, false), QColor(Qt::white));
}

TEST_F(OptionsTest, IndentsAreWholeNumbersFromZeroTo200)
{
  auto* list = Find<QListWidget>("SampleStyleLB");
  auto* first = Find<QSpinBox>("FirstLineEd");
  EXPECT_EQ(first->minimum(), 0);
  EXPECT_EQ(first->maximum(), 200);
  list->setCurrentRow(1);
  first->selectAll();
  QTest::keyClicks(first, QStringLiteral("12"));
  EXPECT_EQ(TextStyles[1].FirstIndent, 12);
  first->stepUp();
  EXPECT_EQ(TextStyles[1].FirstIndent, 13);
  first->selectAll();
  QTest::keyClicks(first, QStringLiteral("-x"));
  EXPECT_EQ(TextStyles[1].FirstIndent, 13);
  // Selecting another style shows its own indent and copies nothing into it.
  const int32_t other = TextStyles[4].FirstIndent;
  list->setCurrentRow(4);
  EXPECT_EQ(first->value(), other);
  EXPECT_EQ(TextStyles[4].FirstIndent, other);
  EXPECT_EQ(TextStyles[1].FirstIndent, 13);
}

// The two check boxes set their fields of the selected style and of no other; selecting
// a style with a click shows its own check states and copies nothing into it.
TEST_F(OptionsTest, StyleCheckBoxesSetOnlyTheSelectedStyle)
{
  auto* list = Find<QListWidget>("SampleStyleLB");
  auto* asterisks = Find<QCheckBox>("StyleAsterisksCB");
  auto* varColour = Find<QCheckBox>("VarColorCB");
  TextStyles[3].Asterisks = TextStyles[3].VarColor = false;
  TextStyles[5].Asterisks = true;
  TextStyles[5].VarColor = false;
  Dialog().show();
  Dialog().FormActivate();
  const auto clickStyle = [list](int row) {
    list->scrollToItem(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(row)).center());
  };
  clickStyle(3);
  ASSERT_EQ(list->currentRow(), 3);
  asterisks->click();
  EXPECT_TRUE(TextStyles[3].Asterisks);
  EXPECT_FALSE(TextStyles[3].VarColor);
  varColour->click();
  EXPECT_TRUE(TextStyles[3].VarColor);

  clickStyle(5);
  ASSERT_EQ(list->currentRow(), 5);
  EXPECT_TRUE(asterisks->isChecked());
  EXPECT_FALSE(varColour->isChecked());
  EXPECT_TRUE(TextStyles[5].Asterisks);
  EXPECT_FALSE(TextStyles[5].VarColor) << "the shown states are not stored";
  asterisks->click();
  EXPECT_FALSE(TextStyles[5].Asterisks);
  EXPECT_TRUE(TextStyles[3].Asterisks);
  EXPECT_TRUE(TextStyles[3].VarColor);
}

// The program's font dialog of the styles: the font chooser with the text colour beside it;
// OK takes both, Escape in the chooser cancels the whole dialog.
TEST(StyleFontDialog, TakesTheFontAndKeepsTheColourUntilOk)
{
  const TOptionsDialogs dialogs = ProgramOptionsDialogs();
  struct Answer {
    bool ok;
    int32_t pointSize;
  };
  for (const Answer answer : {Answer{true, 20}, Answer{false, 20}}) {
    QFont font(QStringLiteral("Sans"), 10);
    TColor colour = 0x123456;
    QTimer::singleShot(0, [answer] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      auto* chooser = dialog->findChild<QFontDialog*>();
      ASSERT_NE(chooser, nullptr);
      EXPECT_TRUE(chooser->isVisible());
      EXPECT_NE(dialog->findChild<QPushButton*>("FontColourBut"), nullptr);
      QFont chosen = chooser->currentFont();
      chosen.setPointSize(answer.pointSize);
      chooser->setCurrentFont(chosen);
      if (answer.ok)
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
      else
        QTest::keyClick(chooser, Qt::Key_Escape);
    });
    EXPECT_EQ(dialogs.PickFontAndColour(nullptr, font, colour), answer.ok);
    EXPECT_EQ(font.pointSize(), answer.ok ? answer.pointSize : 10);
    EXPECT_EQ(colour, 0x123456u);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the whole dialog closed";
  }
}

// Digitizer tablets and start-up scripts.

TEST_F(OptionsTest, DigitizerListRefusesDuplicatesAndTheDefault)
{
  auto* list = Find<QComboBox>("CBDigitizers");
  auto* label = Find<QLabel>("LblDefaultDigitizer");
  Digitizers = {{"Generic", "a"}, {"Other", "b"}};
  DigitizerInUse = "Generic";
  Dialog().FormActivate();
  EXPECT_EQ(list->currentText(), QStringLiteral("Generic"));
  EXPECT_EQ(label->text(), QStringLiteral("Generic"));

  OptionsDialogs().InputText = [](QWidget*, const QString&, const QString&, QString& text) {
    EXPECT_EQ(text, QStringLiteral("Generic"));
    text = QStringLiteral("generic");
    return true;
  };
  QString title;
  AnswerNextMessage(8, &title);
  Find<QPushButton>("ButDigAdd")->click();
  EXPECT_EQ(title, QStringLiteral("Digitizer already installed\r\n\r\nPlease use another name."));
  EXPECT_EQ(Digitizers.size(), 2u);

  AnswerNextMessage(8, &title);
  Find<QPushButton>("ButDigDelete")->click();
  EXPECT_EQ(title, QStringLiteral("Cannot Delete the Default Digitizer."));
  list->setCurrentIndex(1);
  Find<QPushButton>("ButDigDelete")->click();
  EXPECT_EQ(Digitizers, (std::vector<TDigitizerEntry>{{"Generic", "a"}}));
  EXPECT_EQ(list->currentText(), QStringLiteral("Generic"));

  DigitizerInUse.clear();
  Dialog().FormActivate();
  EXPECT_EQ(label->text(), QStringLiteral("None"));
  list->setCurrentIndex(0);
  Find<QPushButton>("ButDigDelete")->click();
  EXPECT_TRUE(Digitizers.empty());
}

TEST_F(OptionsTest, NewDigitizerIsAddedAndCanBecomeTheDefault)
{
  auto* list = Find<QComboBox>("CBDigitizers");
  OptionsDialogs().InputText = [](QWidget*, const QString&, const QString&, QString& text) {
    text = QStringLiteral("Tablet 2");
    return true;
  };
  const size_t before = Digitizers.size();
  const QString selected = list->currentText();
  Find<QPushButton>("ButDigAdd")->click();
  ASSERT_EQ(Digitizers.size(), before + 1);
  EXPECT_EQ(Digitizers.back(),
            (TDigitizerEntry{"Tablet 2", TDigitizer::DefaultPropertiesAsInitStr()}));
  EXPECT_EQ(list->currentText(), selected);
  list->setCurrentIndex(list->count() - 1);
  Find<QPushButton>("ButDigSetDef")->click();
  EXPECT_EQ(DigitizerInUse, "Tablet 2");
  const IniFile ini = SaveAndRead();
  EXPECT_EQ(ini.ReadString("Digitizer", "Digitizer", ""), "Tablet 2");
  EXPECT_TRUE(ini.ValueExists("Digitizers", "Tablet 2"));
}

// Properties... edits the chosen tablet in the tablet's own dialog; OK keeps the change,
// Cancel leaves the tablet as it was.
TEST_F(OptionsTest, PropertiesEditTheChosenTablet)
{
  const std::string other = "FxxxxxSSyyyyySCL, COM2, 9600, Odd, 7, 1.5, 2540.0, 12.5, <ESC>A";
  Digitizers = {{"Generic", TDigitizer::DefaultPropertiesAsInitStr()}, {"Other", other}};
  DigitizerInUse = "Generic";
  Dialog().FormActivate();
  Find<QComboBox>("CBDigitizers")->setCurrentIndex(1);
  auto whenShown = [](std::function<void(TDigitizerProperties&)> act) {
    QTimer::singleShot(0, [act] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<TDigitizerProperties*>(w); d && d->isVisible()) return act(*d);
      ADD_FAILURE() << "the tablet's properties did not show";
    });
  };
  whenShown([](TDigitizerProperties& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Properties of Other"));
    d.CBBaud->setCurrentText(QStringLiteral("19200"));
    d.CancelBtn->click();
  });
  Find<QPushButton>("ButDigProperties")->click();
  EXPECT_EQ(Digitizers.at(1).definition, other);
  whenShown([](TDigitizerProperties& d) {
    d.CBBaud->setCurrentText(QStringLiteral("19200"));
    d.OKBtn->click();
  });
  Find<QPushButton>("ButDigProperties")->click();
  EXPECT_EQ(Digitizers.at(1),
            (TDigitizerEntry{"Other",
                             "FxxxxxSSyyyyySCL, COM2, 19200, Odd, 7, 1.5, 2540.0, 12.5, <ESC>A"}));
}

TEST_F(OptionsTest, StartupScriptsKeepTheListOrderAndRepeats)
{
  auto* list = Find<QListWidget>("ScriptLB");
  OptionsDialogs().OpenFiles = [](QWidget*, const QString&, const std::string&,
                                  const QString& defaultSuffix, bool multiple,
                                  std::vector<std::string>& files) {
    EXPECT_TRUE(multiple);
    EXPECT_EQ(defaultSuffix, QStringLiteral("pas")) << "a bare name is taken as a script";
    files = {"/s/a.pas", "/s/b.txt"};
    return true;
  };
  Find<QPushButton>("ScriptAddBut")->click();
  Find<QPushButton>("ScriptAddBut")->click();
  EXPECT_EQ(StartupScripts,
            (std::vector<std::string>{"/s/a.pas", "/s/b.txt", "/s/a.pas", "/s/b.txt"}));
  list->item(0)->setSelected(true);
  list->item(3)->setSelected(true);
  Find<QPushButton>("ScriptDelBut")->click();
  EXPECT_EQ(StartupScripts, (std::vector<std::string>{"/s/b.txt", "/s/a.pas"}));
  const IniFile ini = SaveAndRead();
  EXPECT_EQ(ini.ReadString("Startup Scripts", "Script 1", ""), "/s/a.pas");
}

TEST_F(OptionsTest, EmptyCursorEditSelectsTheBuiltInCursor)
{
  std::vector<std::string> loaded;
  TestOptionsHost().onSetDigitizeCursor = [&](const std::string& file) {
    loaded.push_back(file);
    return true;
  };
  auto* edit = Find<QLineEdit>("DigCurTxt");
  TypeInto(edit, "");
  LeaveEdit(edit);
  EXPECT_EQ(GeneralSettings.digitizeCursor, "");
  EXPECT_EQ(loaded, (std::vector<std::string>{""}));
}

}  // namespace

// The drawings editor driven through its controls: kinds with roles, the inputs of each
// kind, the pen and its dash pattern, colours and links, the preview, and the saved and
// reloaded template file. Dash samples are checked pixel by pixel against hand-counted runs.

#include "ui/editors/drawings/drawing_form.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include "document/derived/der_point.h"
#include "document/measure/drawing.h"
#include "document/measure/variable.h"
#include "support/temp_folder.h"
#include "ui/editors/support/editor_test_support.h"
#include "ui/editors/widgets/ref_list_box.h"

namespace {

// Runs of dark and light pixels along the darkest row of the middle half of the picture,
// over the 45 pixels from its first dark pixel (the length of a sample).
std::vector<int> RunsAlongLine(const QImage& image, int x0, int x1)
{
  // Mid-grey is the limit, so antialiased edge pixels fall on one side or the other and no third
  // class arises.
  const auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
  int row = 0;
  int bestInk = -1;
  // Limits the search to the middle half, which keeps the frame above and below out of it: for a
  // height of 24, rows 6 to 17.
  for (int y = image.height() / 4; y < image.height() * 3 / 4; ++y) {
    int ink = 0;
    for (int x = x0; x < x1; ++x) ink += dark(x, y);
    // The strict comparison keeps the topmost row when several have the same amount of ink, as in
    // a line more than one pixel thick.
    if (ink > bestInk) {
      bestInk = ink;
      row = y;
    }
  }
  int first = x0;
  while (first < x1 && !dark(first, row)) ++first;
  std::vector<int> runs;
  // x1 bounds only the search for the row and the first dark pixel; the runs may go on past it.
  // The first run is dark and they alternate from there, and the last one is cut off at 45 pixels.
  for (int x = first; x < first + 45 && x < image.width();) {
    const bool on = dark(x, row);
    int n = 0;
    while (x < first + 45 && dark(x, row) == on) ++x, ++n;
    runs.push_back(n);
  }
  return runs;
}

// Opens the drawings editor on a small template with four points, a curve, a variable and the
// drawing "Outline". Tests act on the form's controls and read the result from graphic, the same
// object the form edits. windows is declared before type, so it is destroyed after it.
class DrawingFormTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    for (const char* n : {"P1", "P2", "P3", "P4"}) type.AddElement(n, xrDigPoint);
    type.AddElement("Profile", xrDigSnake);
    type.AddElement("Link", xrVariable);
    type.AddElement("Outline", xrDrawing);
    // The elements are added first, so the editor finds its candidates and the drawing when it
    // opens.
    type.OpenDefiningDlg(xrDrawing);
    form = EditorWindow<TDrawingForm>(type);
    ASSERT_NE(form, nullptr);
    form->show();
    graphic = static_cast<TXRGraphic*>(type.FindElement("Outline", xrDrawing));
  }
  void TearDown() override
  {
    // TearDown() also runs after a failed SetUp(), when there may be no form.
    if (form) form->close();
    FlushDeletes();
  }
  // Picks an item from a drop-down list with the mouse.
  static void Pick(QComboBox* combo, int index)
  {
    // The list has no valid item rectangles until the popup is shown, and a long list must be
    // scrolled before the position is read.
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    const QModelIndex item = list->model()->index(index, 0);
    list->scrollTo(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualRect(item).center());
    ASSERT_EQ(combo->currentIndex(), index);
  }
  void Kind(TGraphicKind kind)
  {
    // The enum value serves as the index in the list, so the entries of GrKindCB have to stay in
    // the order of TGraphicKind.
    Pick(form->GrKindCB, int(kind));
    ASSERT_EQ(graphic->GetKind(), int(kind));
  }
  void Include(const QStringList& names)
  {
    // Without this, names left selected by an earlier call would be included again.
    form->DrawAllP->clearSelection();
    Select(form->DrawAllP, names);
    form->ButDrawInclude->click();
  }
  void Type(QLineEdit* edit, const QString& text)
  {
    // insert() replaces the selected text, so the new text takes the place of the old one. It does
    // not finish the edit: a test that needs editingFinished() has to emit it.
    edit->selectAll();
    edit->insert(text);
  }
  QImage Preview() { return form->DisplayImage->grab().toImage(); }

  TEditorWindows windows;
  TXRayType type;
  TDrawingForm* form = nullptr;
  TXRGraphic* graphic = nullptr;
  TempFolder work;
};

TEST_F(DrawingFormTest, RolesGroupThePointsAndEmptyGroupsGo)
{
  EXPECT_EQ(Rows(form->DrawAllP), QStringList({"P1", "P2", "P3", "P4"}));
  Kind(gk_LinePairs);
  // Three points fill one pair and half of the next. The open end is kept as a row with no name,
  // and the label counts it too, hence 4.
  Include({"P1", "P2", "P3"});
  EXPECT_EQ(Rows(form->DrawInP),
            QStringList({"Line start\tP1", "---- end\tP2", "Line start\tP3", "---- end\t"}));
  EXPECT_EQ(form->DrawInPLbl->text(), QStringLiteral("Point&s or curves in graphic: 4"));
  // P4 goes into the open slot rather than starting a third pair.
  Include({"P4"});
  EXPECT_EQ(Names(graphic->points), "P1,P2,P3,P4");

  SelectRows(form->DrawInP, {0, 1});
  QTest::keyClick(form->DrawInP, Qt::Key_Delete);
  EXPECT_EQ(Names(graphic->points), "P3,P4") << "the emptied first pair goes";
  // Removing only the start leaves P4 in its role as an end, with an empty start before it. A pair
  // disappears only when both of its entries are empty, as the first one did above.
  SelectRows(form->DrawInP, {0});
  form->ButDrawRemove->click();
  EXPECT_EQ(Rows(form->DrawInP), QStringList({"Line start\t", "---- end\tP4"}));

  // A drop on row 1 replaces the entries there.
  Select(form->DrawAllP, {"P1", "P2"});
  // The list was an empty entry followed by P4. P1 replaces P4 at index 1 and P2 lands at index 2;
  // Names() prints the empty entry as a dot.
  form->IncludeAt(1);
  EXPECT_EQ(Names(graphic->points), ".,P1,P2");
}

TEST_F(DrawingFormTest, KindsBringTheirCandidatesAndInputs)
{
  Include({"P1", "P2"});
  Kind(gk_Polygon);
  EXPECT_EQ(Names(graphic->points), "P1,P2") << "points to points keeps the list";
  Kind(gk_SnakeCurve);
  // A curve graphic takes no points, so the list is cleared and the candidates change to the
  // curves.
  EXPECT_TRUE(graphic->points.empty());
  EXPECT_EQ(Rows(form->DrawAllP), QStringList({"Profile"}));
  EXPECT_TRUE(form->Aux1Ed->isHidden());

  Kind(gk_CircleSeg);
  EXPECT_EQ(form->Roles(), 6);
  EXPECT_FALSE(form->Aux1Ed->isHidden());
  EXPECT_EQ(form->Aux1Lbl->text(), QStringLiteral("Radius (mm):"));
  EXPECT_FALSE(form->Aux2Ed->isHidden());
  EXPECT_EQ(form->Aux2Lbl->text(), QStringLiteral("Angle (degrees):"));
  EXPECT_FALSE(form->AuxRadioGroup->isHidden());
  EXPECT_EQ(form->AuxRadios[0]->text(), QStringLiteral("Arc"));
  EXPECT_EQ(form->AuxRadios[2]->text(), QStringLiteral("Chord"));
  // The six roles are shown as rows even though no point has been chosen yet.
  EXPECT_EQ(form->DrawInP->count(), 6);

  // Lengths are typed in millimetres and stored in tenths.
  Type(form->Aux1Ed, QStringLiteral("2,5"));
  EXPECT_EQ(graphic->aux1, 0.0) << "a comma is no decimal point here";
  EXPECT_TRUE(Invalid(form->Aux1Ed));
  EXPECT_EQ(form->Aux1Ed->palette().color(QPalette::Base), QColor(Qt::red));
  EXPECT_EQ(form->Aux1Ed->palette().color(QPalette::Text), QColor(Qt::white));
  Type(form->Aux1Ed, QStringLiteral("2.5"));
  // 2.5 mm is stored as 25 tenths. The angle below is stored as typed, 45 as 45.0.
  EXPECT_EQ(graphic->aux1, 25.0);
  EXPECT_FALSE(Invalid(form->Aux1Ed));
  // Finishing the edit formats the stored value again, and must give back what was typed.
  Q_EMIT form->Aux1Ed->editingFinished();
  EXPECT_EQ(form->Aux1Ed->text(), QStringLiteral("2.5"));
  Type(form->Aux2Ed, QStringLiteral("45"));
  EXPECT_EQ(graphic->aux2, 45.0);
  form->AuxRadios[1]->click();
  EXPECT_EQ(graphic->option1, 1);
}

// A derived point built on the drawing cannot become one of its points; the rest of the
// same selection is included.
TEST_F(DrawingFormTest, PointsBuiltOnTheDrawingAreRefused)
{
  type.AddElement("Centre", xrDerPoint);
  auto* centre = static_cast<TDerPoint*>(type.FindElement("Centre", xrDerPoint));
  centre->SetKind(ek_Average);
  // This makes the derived point depend on the drawing, so including it in the drawing would close
  // a circle.
  centre->points[0] = graphic;
  // "Centre" was added after the form had opened, so the candidates have to be refreshed before it
  // can be selected.
  form->MainCBChange(nullptr);
  ASSERT_TRUE(Rows(form->DrawAllP).contains("Centre"));

  QString title, text;
  // Has to be set up before Include(), which does not return until the message has been closed.
  WhenModalShownRecord(&title, &text);
  Include({"Centre", "P2"});
  EXPECT_EQ(title, QStringLiteral("Circular reference detected"));
  EXPECT_EQ(text, QStringLiteral("You attempted to derive \"Centre\" using itself."));
  EXPECT_EQ(Names(graphic->points), "P2");
}

// Double clicks include a candidate and remove a row; the path text takes only the
// characters of a path and no tab.
TEST_F(DrawingFormTest, DoubleClicksAndThePathText)
{
  const auto doubleClick = [](QListWidget* list, int row) {
    const QPoint at = list->visualItemRect(list->item(row)).center();
    // A user's double click: a click, then the second press that Qt reports as double.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  };
  // Row 2 of the candidates is P3; in the drawing it then becomes row 0.
  doubleClick(form->DrawAllP, 2);
  EXPECT_EQ(Names(graphic->points), "P3");
  doubleClick(form->DrawInP, 0);
  EXPECT_TRUE(graphic->points.empty());

  Kind(gk_svgPath);
  ASSERT_TRUE(form->AuxMemo->isVisible());
  EXPECT_EQ(form->Aux3Lbl->text(), QStringLiteral("Path (svg):"));
  form->AuxMemo->setFocus();
  // "#", ";" and "%" are refused, which leaves "M 1,2L3z". Tab must add nothing, so that Backspace
  // removes the "z"; had a tab been inserted, Backspace would remove that and the "z" would stay.
  QTest::keyClicks(form->AuxMemo, QStringLiteral("M 1,2#L;3%z"));
  QTest::keyClick(form->AuxMemo, Qt::Key_Tab);
  QTest::keyClick(form->AuxMemo, Qt::Key_Backspace);
  EXPECT_EQ(graphic->auxTxt, "M 1,2L3");
}

TEST_F(DrawingFormTest, WidthDashPatternColoursAndLinks)
{
  form->PageControl1->setCurrentIndex(1);
  Type(form->LineWidthEd, QStringLiteral("10"));
  // The width too is held in tenths: 10 is stored as 100, which is the upper limit. Typing 10.1 or
  // stepping up from there leaves the stored value alone.
  EXPECT_EQ(graphic->penWidth, 100.0f);
  Type(form->LineWidthEd, QStringLiteral("10.1"));
  EXPECT_EQ(graphic->penWidth, 100.0f);
  form->LineWidthUD->stepBy(1);
  EXPECT_EQ(graphic->penWidth, 100.0f);
  // Set behind the form's back: the arrows count from the stored width and not from the text in
  // the edit. Stepping down stays at 0, stepping up gives 0.1.
  graphic->penWidth = 0;
  form->LineWidthUD->stepBy(-1);
  EXPECT_EQ(graphic->penWidth, 0.0f);
  form->LineWidthUD->stepBy(1);
  EXPECT_EQ(form->LineWidthEd->text(), QStringLiteral("0.1"));

  // The scaling arrows step by a tenth from the value typed, within 0.1 to 10.
  Type(form->DashFactorEd, QStringLiteral("1.25"));
  form->DashFactorUD->stepBy(1);
  EXPECT_EQ(graphic->penDashFactor, 1.35);
  EXPECT_EQ(form->DashFactorEd->text(), QStringLiteral("1.35"));
  // 9.95 plus a tenth would be 10.05 and is held at 10; at the other end 0.1 does not step down to
  // 0.
  Type(form->DashFactorEd, QStringLiteral("9.95"));
  form->DashFactorUD->stepBy(1);
  EXPECT_EQ(graphic->penDashFactor, 10.0);
  Type(form->DashFactorEd, QStringLiteral("0.1"));
  form->DashFactorUD->stepBy(-1);
  EXPECT_EQ(graphic->penDashFactor, 0.1);

  // "Dash": cells 1 to 3 black, black, white, the track bar at 4.
  Pick(form->LineStyleCB, 1);
  // Read as bits with the first cell highest, 14 is 1110. PenStyles counts from 0, so [3] is the
  // fourth and last cell in use, and [4] must be hidden.
  EXPECT_EQ(graphic->penDashPattern, 14);
  EXPECT_EQ(form->PatternTB->value(), 4);
  EXPECT_FALSE(form->PenStyles[3]->isHidden());
  EXPECT_TRUE(form->PenStyles[4]->isHidden());
  EXPECT_EQ(form->CellsPattern(), 14);
  QTest::mouseClick(form->PenStyles[3], Qt::LeftButton);
  // The white fourth cell turns black, 1110 becoming 1111. Editing a cell also switches the style
  // to custom, entry 5 of the list.
  EXPECT_EQ(graphic->penDashPattern, 15);
  EXPECT_EQ(graphic->style, DashStyleCustom);
  EXPECT_EQ(form->LineStyleCB->currentIndex(), 5);
  // The leading dash cannot be changed.
  QTest::mouseClick(form->PenStyles[0], Qt::LeftButton);
  EXPECT_EQ(graphic->penDashPattern, 15);
  // Two more cells (white) join the pattern.
  QTest::keyClick(form->PatternTB, Qt::Key_Right);
  QTest::keyClick(form->PatternTB, Qt::Key_Right);
  EXPECT_EQ(form->PatternTB->value(), 6);
  // Each added cell shifts the pattern left by one and enters as 0: 1111 becomes 11110 and then
  // 111100.
  EXPECT_EQ(graphic->penDashPattern, 0b111100);
  EXPECT_FALSE(form->PenStyles[5]->isHidden());

  // A fixed colour unlinks the variable; "[Not linked]" shows the drawing's colour again.
  const auto panelColour = [](QFrame* panel) { return panel->grab().toImage().pixelColor(3, 3); };
  Pick(form->LineLinkVarCB, form->LineLinkVarCB->findText("Link"));
  ASSERT_NE(graphic->linkVar, nullptr);
  EXPECT_EQ(form->LineColorPanel->findChild<QLabel*>()->text(), QStringLiteral("XXXX"));
  // Stands in for the colour dialog, which would block the test. It sets the colour and returns
  // true for an accepted choice.
  form->ChooseColor = [](uint32_t& color) { return color = 0x0000FF, true; };
  QTest::mouseClick(form->LineColorPanel, Qt::LeftButton);
  EXPECT_EQ(graphic->linkVar, nullptr);
  EXPECT_EQ(graphic->color, 0x0000FF);
  EXPECT_EQ(form->LineLinkVarCB->currentIndex(), 0);
  EXPECT_TRUE(form->LineColorPanel->findChild<QLabel*>()->text().isEmpty());
  // Red sits in the lowest byte of the stored colour, so 0x0000FF shows as red and not as blue.
  EXPECT_EQ(panelColour(form->LineColorPanel), QColor(Qt::red));
  Pick(form->LineLinkVarCB, form->LineLinkVarCB->findText("Link"));
  EXPECT_NE(panelColour(form->LineColorPanel), QColor(Qt::red));
  Pick(form->LineLinkVarCB, 0);
  EXPECT_EQ(graphic->linkVar, nullptr);
  // The drawing keeps its own colour while it is linked, so unlinking brings back red without a
  // new choice.
  EXPECT_EQ(graphic->color, 0x0000FF);
  EXPECT_EQ(panelColour(form->LineColorPanel), QColor(Qt::red));
  EXPECT_TRUE(form->LineColorPanel->findChild<QLabel*>()->text().isEmpty());

  Pick(form->BrushStyleCB, 6);
  form->LineUnitsPX->click();
  EXPECT_EQ(graphic->fillStyle, bsCross);
  EXPECT_EQ(graphic->penUnits, 1);

  auto reloaded = SavedAndReloaded(type, work.File("drawings.qxrx"));
  ASSERT_TRUE(reloaded);
  auto* read = static_cast<TXRGraphic*>(reloaded->FindElement("Outline", xrDrawing));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->style, DashStyleCustom);
  EXPECT_EQ(read->penDashPattern, 0b111100);
  // The arrows last left the width at 0.1, which is one tenth in the file.
  EXPECT_EQ(read->penWidth, 1.0f);
  EXPECT_EQ(read->color, 0x0000FF);
  EXPECT_EQ(read->fillStyle, bsCross);
  EXPECT_EQ(read->penUnits, 1);
}

// The hints of the width and scaling edits name their limits as the user types numbers.
TEST_F(DrawingFormTest, NumberHintsNameTheLimitsInTheRegionalFormat)
{
  // A default-constructed QLocale is a copy of the current default, which is put back at the end
  // because the setting holds for the whole process.
  const QLocale saved;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  // The hints are checked once the window is active, after the change of locale.
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form, 5000));
  EXPECT_EQ(form->LineWidthEd->toolTip(), QStringLiteral("Set a width between 0 and 10"));
  EXPECT_EQ(form->DashFactorEd->toolTip(), QStringLiteral("Set a number between 0,1 and 10"));
  Type(form->DashFactorEd, QStringLiteral("2,5"));
  // With the German locale the comma is the decimal point, so the text refused in the test of the
  // inputs is accepted here.
  EXPECT_EQ(graphic->penDashFactor, 2.5);
  QLocale::setDefault(saved);
}

TEST_F(DrawingFormTest, LineStyleSamplesHaveTheirDashRunsTwoPixelsWide)
{
  form->PageControl1->setCurrentIndex(1);
  form->LineStyleCB->resize(160, 24);
  struct Case {
    int style;
    int pattern;  // for "Custom"
    std::vector<int> runs;  // 45 pixels: each bit two pixels long
  };
  // The runs follow from the pattern at two pixels a bit. 1110 gives 6 dark and 2 light, a period
  // of 8: five periods make 40 pixels and the sixth is cut to 5. 111010 has a period of 12: three
  // make 36, and 6, 2 and 1 fill up the 45.
  const std::vector<Case> cases{
      {0, 0, {45}},
      {1, 0, {6, 2, 6, 2, 6, 2, 6, 2, 6, 2, 5}},  // 1110
      {3, 0, {6, 2, 2, 2, 6, 2, 2, 2, 6, 2, 2, 2, 6, 2, 1}},  // 111010
      {5, 0b1100, {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 1}},  // custom 11 00
  };
  for (const Case& c : cases) {
    graphic->style = static_cast<DashStyle>(c.style);
    // Styles other than custom get 3, two black cells, as a decoy: if it leaked into the dash
    // sample of style 1, the line would be solid.
    graphic->penDashPattern = c.pattern ? c.pattern : 3;
    form->LineStyleCB->setCurrentIndex(c.style);
    const QImage face = form->LineStyleCB->grab().toImage();
    std::vector<int> runs = RunsAlongLine(face, 0, 56);
    EXPECT_EQ(runs, c.runs) << "style " << c.style;
  }
}

// Dropped down, the style pickers leave 50 pixels for their samples before the names.
TEST_F(DrawingFormTest, StylePickersDropDownWithRoomForTheirSamples)
{
  form->PageControl1->setCurrentIndex(1);
  for (QComboBox* combo : {static_cast<QComboBox*>(form->LineStyleCB),
                           static_cast<QComboBox*>(form->BrushStyleCB)}) {
    // Far narrower than the names, so the list must take its width from its own contents and not
    // from the closed combo.
    combo->setFixedWidth(20);
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i)
      widest = std::max(widest, combo->fontMetrics().horizontalAdvance(combo->itemText(i)));
    QTest::mouseClick(combo, Qt::LeftButton);
    EXPECT_GE(combo->view()->minimumWidth(), widest + 50) << combo->objectName().toStdString();
    combo->hidePopup();
  }
}

TEST_F(DrawingFormTest, PreviewMirrorsLeftTeethAndShowsNothingForCurves)
{
  Kind(gk_UpperIncisor);
  // Taken before the switch, as the reference for both comparisons below.
  const QImage right = Preview();
  form->AuxRadios[1]->click();
  ASSERT_EQ(graphic->option1, 1);
  const QImage left = Preview();
  // Drawing coordinates are pixel centres: x mirrors about 50 onto 100 - x.
  ASSERT_EQ(left.width(), 100);
  int ink = 0;
  int different = 0;
  int unlike = 0;
  for (int y = 0; y < left.height(); ++y)
    for (int x = 1; x < left.width(); ++x) {
      // Starts at x = 1 because x = 0 would mirror onto column 100, one past the last. Column 30,
      // for example, is compared with column 70.
      const bool a = qGray(left.pixel(x, y)) < 160;
      ink += a;
      different += a != (qGray(right.pixel(100 - x, y)) < 160);
      unlike += a != (qGray(right.pixel(x, y)) < 160);
    }
  EXPECT_GT(ink, 50);
  EXPECT_LT(different, ink / 10) << "the left tooth is the right one mirrored";
  // The counter-check: compared without mirroring, the two must differ widely. Otherwise a
  // symmetric shape, or a switch that did nothing, could pass the test above.
  EXPECT_GT(unlike, ink / 2);

  Kind(gk_SnakeCurve);
  // The preview has just shown a tooth, so a picture left over from the previous kind would fail
  // here as well.
  const QImage empty = Preview();
  for (int y = 0; y < empty.height(); ++y)
    for (int x = 0; x < empty.width(); ++x) ASSERT_EQ(empty.pixel(x, y), qRgb(255, 255, 255));
}

}  // namespace

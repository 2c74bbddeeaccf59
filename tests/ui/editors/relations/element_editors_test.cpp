#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include "document/analysis/xr_analysis.h"
#include "document/analysis/xr_orient.h"
#include "document/analysis/xr_supimp.h"
#include "document/elements/area_protocol.h"
#include "document/elements/hard_soft.h"
#include "document/elements/xray_point.h"
#include "document/measure/shape_model.h"
#include "document/traced/sliding_group.h"
#include "document/tracing/xray_type.h"
#include "framework/widgets/control_helpers.h"
#include "support/temp_folder.h"
#include "ui/editors/drawings/drawing_form.h"
#include "ui/editors/relations/areas_views_forms.h"
#include "ui/editors/relations/hard_soft_form.h"
#include "ui/editors/relations/orient_form.h"
#include "ui/editors/relations/pcas_form.h"
#include "ui/editors/relations/sliding_group_form.h"
#include "ui/editors/relations/supimps_form.h"
#include "ui/editors/support/editor_test_support.h"
#include "ui/editors/support/template_fixture.h"
#include "ui/editors/widgets/schematic_box.h"

namespace {

// Chooses the item of that text as the user does.
void Choose(QComboBox* combo, const QString& text)
{
  const int index = combo->findText(text, Qt::MatchExactly);
  ASSERT_GE(index, 0) << text.toStdString();
  combo->setCurrentIndex(index);
  Q_EMIT combo->activated(index);
}

QStringList Items(const QComboBox* combo)
{
  QStringList items;
  for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  return items;
}

QStringList NameList(const std::vector<TXRayElement*>& list)
{
  QStringList names;
  for (const TXRayElement* e : list) names << (e ? QString::fromStdString(e->name) : "(none)");
  return names;
}

// The rows of a list in order, with their ticks ("[x] name").
QStringList Lines(const QListWidget* list)
{
  QStringList lines;
  for (int i = 0; i < list->count(); ++i)
    lines << QString(list->item(i)->checkState() == Qt::Checked ? "[x] " : "[ ] ") +
                 list->item(i)->text();
  return lines;
}

void SelectRowsNamed(QListWidget* list, const QStringList& names)
{
  list->clearSelection();
  for (const QString& name : names) {
    const auto found = list->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    found.front()->setSelected(true);
  }
}

// One editor over the every-kind fixture template, shown as the main window shows it.
template <class TForm>
class EditorTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    type = FixtureTemplate("every_kind_template.qxrx");
    form = CreateForm<TForm>(nullptr);
    form->Bind(*type, nullptr);
    form->show();
    form->FormActivateExtra();
    form->MainCBChange(nullptr);
    type->Dirty = false;
  }
  void TearDown() override { delete form; }
  // Makes a new element through the tool bar and the name dialog.
  void New(const QString& name)
  {
    AnswerDialogs({TypeName(name)});
    form->ToolButtonNew->click();
    ASSERT_EQ(form->MainCB->currentText(), name);
  }
  template <class T>
  T& Element(const std::string& name, TElementType kind)
  {
    auto* e = dynamic_cast<T*>(type->FindElement(name, kind));
    EXPECT_NE(e, nullptr) << name;
    return *e;
  }
  std::unique_ptr<TXRayType> Reloaded() { return SavedAndReloaded(*type, folder); }

  std::unique_ptr<TXRayType> type;
  TForm* form = nullptr;
  TempFolder folder;
};

using OrientEditorTest = EditorTest<TOrientForm>;
using SupimpsEditorTest = EditorTest<TSupimpsForm>;
using HardSoftEditorTest = EditorTest<THardSoftForm>;
using SlidingEditorTest = EditorTest<TSlidingGroupForm>;
using PCAsEditorTest = EditorTest<TPCAsForm>;
using AreasEditorTest = EditorTest<TAreasForm>;
using ViewsEditorTest = EditorTest<TViewsForm>;

TEST_F(OrientEditorTest, DefinedThroughTheWindowAndKeptInTheFile)
{
  New("Level");
  Choose(form->OrientKindCB, "Fix on Points");
  EXPECT_FALSE(form->Slots.combos[3]->isHidden());
  EXPECT_EQ(form->Slots.labels[0]->text(), QStringLiteral("Point &1:"));
  Choose(form->OrientKindCB, "Set to Angle");
  EXPECT_TRUE(form->Slots.combos[2]->isHidden()) << "slots 3 and 4 go with the kind";
  EXPECT_EQ(form->DerLabelAux1->text(), QStringLiteral("&Angle:"));
  EXPECT_TRUE(form->DerAux2->isHidden());
  EXPECT_EQ(Items(form->Slots.combos[0]).first(), QStringLiteral("<none>"));
  Choose(form->Slots.combos[0], "S");
  Choose(form->Slots.combos[1], "Mid S-N");  // derived points are offered too
  form->DerAux1->setText("12.34");
  form->DerAux1->setText("x");  // not a number: red, value kept
  EXPECT_TRUE(form->DerAux1->property("invalidEntry").toBool());
  auto& o = Element<TXROrient>("Level", xrOrient);
  EXPECT_DOUBLE_EQ(o.aux1, 12.34);

  // Options: an area only while "Area:" is chosen; the stored area stays.
  form->AffectButtons->button(2)->click();
  EXPECT_TRUE(form->AreasCB->isEnabled());
  Choose(form->AreasCB, "Face");
  form->AffectButtons->button(0)->click();
  EXPECT_FALSE(form->AreasCB->isEnabled());
  EXPECT_EQ(o.affectArea, type->FindElement("Face", xrArea));
  EXPECT_TRUE(type->Dirty);

  // Loading shows one decimal and changes nothing.
  type->Dirty = false;
  form->MainCBChange(nullptr);
  EXPECT_EQ(form->DerAux1->text(), QStringLiteral("12.3"));
  EXPECT_DOUBLE_EQ(o.aux1, 12.34);
  EXPECT_FALSE(type->Dirty);

  auto saved = Reloaded();
  auto* back = dynamic_cast<TXROrient*>(saved->FindElement("Level", xrOrient));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetKind(), 2);
  EXPECT_EQ(NameList({back->points[0], back->points[1]}), (QStringList{"S", "Mid S-N"}));
  EXPECT_DOUBLE_EQ(back->aux1, 12.34);
  EXPECT_EQ(back->affectFl, 0);
  EXPECT_EQ(back->affectArea, saved->FindElement("Face", xrArea));
}

// Each kind shows its own slots and auxiliary edits; a new orientation without an area
// shows the template's first area without storing it. A hidden edit still holding the
// number of another orientation is not read.
TEST_F(OrientEditorTest, TheKindDecidesTheSlotsAndTheAuxiliaryEdits)
{
  New("Tilt");
  Choose(form->OrientKindCB, "Set to Angle");
  form->DerAux1->setText("33");
  EXPECT_DOUBLE_EQ(Element<TXROrient>("Tilt", xrOrient).aux1, 33);
  New("Fit");
  auto& o = Element<TXROrient>("Fit", xrOrient);
  EXPECT_EQ(o.affectArea, nullptr);
  EXPECT_EQ(form->AreasCB->currentIndex(), 0);
  EXPECT_EQ(form->AreasCB->currentText(), QString::fromStdString(type->Areas.front()->name));
  EXPECT_FALSE(form->AreasCB->isEnabled());
  Choose(form->OrientKindCB, "Fix on Points");
  EXPECT_FALSE(form->Slots.combos[2]->isHidden());
  EXPECT_FALSE(form->Slots.labels[3]->isHidden());
  Choose(form->OrientKindCB, "Set Horizontal");
  for (size_t slot : {2u, 3u}) {
    EXPECT_TRUE(form->Slots.combos[slot]->isHidden()) << slot;
    EXPECT_TRUE(form->Slots.labels[slot]->isHidden()) << slot;
  }
  EXPECT_TRUE(form->DerAux1->isHidden());
  EXPECT_TRUE(form->DerAux2->isHidden());
  Choose(form->OrientKindCB, "Best Fit");
  EXPECT_EQ(form->Slots.labels[1]->text(), QStringLiteral("Graphic &2:"));
  EXPECT_TRUE(form->Slots.combos[2]->isHidden());
  EXPECT_TRUE(form->DerAux1->isHidden());
  EXPECT_TRUE(form->DerAux2->isHidden());
  Choose(form->OrientKindCB, "<Align to Image>");
  EXPECT_EQ(form->Slots.labels[1]->text(), QStringLiteral("Point &2:"));
  EXPECT_EQ(form->Slots.labels[3]->text(), QStringLiteral("Graphic &4:"));
  EXPECT_TRUE(form->DerAux1->isHidden());
  EXPECT_FALSE(form->DerAux2->isHidden());
  EXPECT_EQ(form->DerLabelAux2->text(), QStringLiteral("&Hot zone (mm):"));
  form->DerAux2->setText("7.5");
  EXPECT_DOUBLE_EQ(o.aux2, 7.5);
  EXPECT_DOUBLE_EQ(o.aux1, 0) << "the hidden angle edit belongs to another orientation";
  EXPECT_EQ(o.GetKind(), 5);
}

TEST_F(SupimpsEditorTest, KindChangesKeepFittingSlotsAndTheFileKeepsTheChoice)
{
  Choose(form->MainCB, "On S-N at S");
  auto& s = Element<TXRSupimp>("On S-N at S", xrSupImp);
  Choose(form->SupimpKindCB, "Point to point");
  EXPECT_TRUE(form->Slots.combos[2]->isHidden());
  Choose(form->SupimpKindCB, "Centred angle");
  EXPECT_EQ(form->Slots.combos[0]->currentText(), QStringLiteral("S"));
  EXPECT_EQ(form->Slots.combos[2]->currentText(), QStringLiteral("<none>"));
  Choose(form->SupimpKindCB, "Best fit");
  EXPECT_EQ(form->Slots.labels[0]->text(), QStringLiteral("Graphic &1:"));
  EXPECT_TRUE(form->Slots.combos[1]->isHidden());
  EXPECT_EQ(s.points[0], nullptr) << "points do not fit a drawing slot";
  Choose(form->SupimpKindCB, "Procrustes");
  EXPECT_EQ(Items(form->Slots.combos[0]), (QStringList{"<none>", "Shape"}));
  Choose(form->Slots.combos[0], "Shape");
  EXPECT_TRUE(type->Dirty);

  auto saved = Reloaded();
  auto* back = dynamic_cast<TXRSupimp*>(saved->FindElement("On S-N at S", xrSupImp));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetKind(), 5);
  EXPECT_EQ(back->points[0], saved->FindElement("Shape", xrPCA));
  Choose(form->Slots.combos[0], "<none>");
  EXPECT_EQ(s.points[0], nullptr);
}

// Pixels of a colour (within a small tolerance) in a picture.
int PixelsOf(const QImage& image, const QColor& colour)
{
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      n += std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
               std::abs(c.blue() - colour.blue()) <
           12;
    }
  return n;
}

// The kind's picture follows the current element's kind: both tracings and the movement
// for a point kind, the bare ground for "<Align to Image>" and without an element.
TEST_F(OrientEditorTest, TheKindsPictureFollowsTheKind)
{
  const QColor red(235, 60, 60), green(0, 140, 0);
  const auto picture = [this] { return form->OpenGLPaintBox->grab().toImage(); };
  New("Level");
  Choose(form->OrientKindCB, "Set Horizontal");
  EXPECT_GT(PixelsOf(picture(), red), 50);
  EXPECT_GT(PixelsOf(picture(), green), 20);
  const QImage horizontal = picture();
  Choose(form->OrientKindCB, "Set Vertical");
  EXPECT_NE(picture(), horizontal);
  Choose(form->OrientKindCB, "<Align to Image>");
  EXPECT_EQ(PixelsOf(picture(), red), 0);
  EXPECT_EQ(PixelsOf(picture(), green), 0);
  EXPECT_TRUE(form->OpenGLPaintBox->toolTip().isEmpty()) << "the picture is still";
}

TEST_F(SupimpsEditorTest, TheKindsPictureShowsBothTracingsAndTheMovement)
{
  const QColor red(235, 60, 60), blue(60, 60, 235), green(0, 140, 0);
  const auto picture = [this] { return form->OpenGLPaintBox->grab().toImage(); };
  Choose(form->MainCB, "On S-N at S");
  Choose(form->SupimpKindCB, "Point to point");
  const QImage points = picture();
  for (const QColor& c : {red, blue, green}) EXPECT_GT(PixelsOf(points, c), 30);
  // The shaded landmarks: greenish blue, far from every colour of the lines.
  const auto landmarkPixels = [](const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        n += c.red() < 90 && c.green() > 120 && c.blue() > 120;
      }
    return n;
  };
  EXPECT_GT(landmarkPixels(points), 20);
  // At one pixel per unit: seven landmarks of radius 6 (113 square units each, partly
  // under each other), and the movement's head of size 35, swept back (0.28 * 35^2 = 343).
  form->OpenGLPaintBox->setFixedSize(200, 200);
  const QImage unit = picture();
  EXPECT_GT(landmarkPixels(unit), 500);
  EXPECT_GT(PixelsOf(unit, green), 300);
  EXPECT_LT(PixelsOf(unit, green), 450);
  Choose(form->SupimpKindCB, "Best fit");
  EXPECT_EQ(landmarkPixels(picture()), 0) << "a drawing kind shows no landmarks";
  EXPECT_GT(PixelsOf(picture(), red), 30);
}

TEST_F(HardSoftEditorTest, FollowersPercentagesAndTheMasterRules)
{
  Choose(form->MainCB, "Soft chin");
  auto& h = Element<TXRHardSoft>("Soft chin", xrHardSoft);
  EXPECT_FALSE(type->Dirty) << "loading marks nothing";
  EXPECT_EQ(form->EditPX->text(), QStringLiteral("0.9"));

  // Inserted before the current affected point, and kept current; appended without one.
  form->AreasAllP->setCurrentItem(form->AreasAllP->findItems("S", Qt::MatchExactly).front());
  form->AreasInP->setCurrentRow(-1);
  form->ButAreaInclude->click();
  form->AreasInP->setCurrentRow(1);
  form->AreasAllP->setCurrentItem(form->AreasAllP->findItems("N", Qt::MatchExactly).front());
  form->ButAreaInclude->click();
  EXPECT_EQ(NameList(h.points), (QStringList{"Go", "N", "S"}));
  EXPECT_EQ(form->AreasInP->currentRow(), 1);

  QString title;
  AnswerDialogs({Answer("Close", &title)});
  form->AreasAllP->setCurrentItem(
      form->AreasAllP->findItems("Me \"menton\"", Qt::MatchExactly).front());
  form->ButAreaInclude->click();
  EXPECT_EQ(title,
            QStringLiteral("Cannot include this point.\r\n\r\nIt is used as the Master Point."));
  AnswerDialogs({Answer("Close", &title)});
  Choose(form->AnchorPtCB, "Go");
  EXPECT_TRUE(title.startsWith("Cannot use this point as Master Point."));
  EXPECT_EQ(form->AnchorPtCB->currentText(), QStringLiteral("Me \"menton\""));
  EXPECT_EQ(NameList(h.points).size(), 3);

  // The shares lie around the cross: -X left of +X, -Y above +Y.
  form->PageControl1->setCurrentIndex(1);
  QApplication::processEvents();
  const auto at = [this](QWidget* w) { return w->mapTo(form, QPoint(0, 0)); };
  EXPECT_LT(at(form->EditMX).x(), at(form->EditPX).x());
  EXPECT_LT(at(form->EditMY).y(), at(form->EditPY).y());
  EXPECT_EQ(at(form->EditMX).y(), at(form->EditPX).y());

  form->EditPX->setText("150");
  form->EditMY->setText("-20");
  form->EditR->setText("");
  EXPECT_TRUE(form->EditR->property("invalidEntry").toBool());
  form->RotationCB->click();
  form->AreasInP->setCurrentRow(0);
  form->ButAreaRemove->click();

  auto saved = Reloaded();
  auto* back = dynamic_cast<TXRHardSoft*>(saved->FindElement("Soft chin", xrHardSoft));
  ASSERT_NE(back, nullptr);
  EXPECT_DOUBLE_EQ(back->XPlus, 150);
  EXPECT_DOUBLE_EQ(back->YMinus, -20);
  EXPECT_DOUBLE_EQ(back->Rotation, 0);
  EXPECT_TRUE(back->RotAsTrans);
  EXPECT_EQ(NameList(back->points), (QStringList{"N", "S"}));
  EXPECT_EQ(static_cast<TXRayElement*>(back->Master),
            saved->FindElement("Me \"menton\"", xrDigPoint));

  // A new relationship shows its zero shares, not what the edits held before.
  New("Upper lip");
  for (QLineEdit* edit : {form->EditMX, form->EditPX, form->EditMY, form->EditPY, form->EditR})
    EXPECT_EQ(edit->text(), QStringLiteral("0")) << edit->objectName().toStdString();
  EXPECT_FALSE(form->RotationCB->isChecked());
  EXPECT_EQ(form->AreasInP->count(), 0);
}

TEST_F(SlidingEditorTest, ModesAndCurvesOfTheSelectionAndNoChangeFromAPlainClick)
{
  Choose(form->MainCB, "Slide profile");
  auto& g = Element<TXRSlidingGroup>("Slide profile", xrSlidingGroup);
  // A click that re-applies the selection's own mode changes nothing.
  SelectRowsNamed(form->PointsLB, {"Go"});
  EXPECT_TRUE(form->RadioButtons[1]->isChecked());
  EXPECT_EQ(form->SlidingCurvesCB->currentText(), QStringLiteral("Profile"));
  EXPECT_FALSE(type->Dirty);

  SelectRowsNamed(form->PointsLB, {"S", "N"});
  EXPECT_TRUE(form->RadioButtons[4]->isChecked()) << "both ignored";
  form->RadioButtons[1]->click();
  EXPECT_EQ(NameList(g.points), (QStringList{"Go", "S", "N"}));
  EXPECT_EQ(g.slidingCurves[1], nullptr);
  EXPECT_TRUE(form->SlidingCurvesCB->isEnabled());
  Choose(form->SlidingCurvesCB, "Profile");
  EXPECT_EQ(g.slidingCurves[2], type->FindElement("Profile", xrDigSnake));
  EXPECT_TRUE(type->Dirty);

  SelectRowsNamed(form->PointsLB, {"S"});
  form->RadioButtons[3]->click();
  EXPECT_EQ(g.slidingCurves[1], nullptr) << "free points slide on no curve";
  SelectRowsNamed(form->PointsLB, {"S", "N"});
  for (QRadioButton* radio : form->RadioButtons) EXPECT_FALSE(radio->isChecked());
  EXPECT_FALSE(form->SlidingCurvesCB->isEnabled());

  form->ActionSel[3]->trigger();  // "Fr&ee"
  EXPECT_EQ(form->PointsLB->selectedItems().size(), 1);
  EXPECT_EQ(form->PointsLB->selectedItems().front()->text(), QStringLiteral("S"));
  form->RadioButtons[4]->click();  // ignored: out of the group
  EXPECT_EQ(NameList(g.points), (QStringList{"Go", "N"}));
  EXPECT_EQ(form->ModeOfItem(form->PointsLB->row(form->PointsLB->selectedItems().front())), 4);

  auto saved = Reloaded();
  auto* back = dynamic_cast<TXRSlidingGroup*>(saved->FindElement("Slide profile", xrSlidingGroup));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(NameList(back->points), (QStringList{"Go", "N"}));
  EXPECT_EQ(back->slidingModes, (T1DIntegerArray{1, 1}));
  EXPECT_EQ(NameList(back->slidingCurves), (QStringList{"Profile", "Profile"}));
}

// "Se&lect..." drops its menu below itself; a click within half a second of the menu
// closing (the click that closed it) does not open it again.
TEST_F(SlidingEditorTest, SelectButtonMenuIsHeldOffRightAfterItCloses)
{
  Choose(form->MainCB, "Slide profile");
  form->SelectBut->click();
  ASSERT_TRUE(form->PopupMenu1->isVisible());
  EXPECT_EQ(form->PopupMenu1->pos().y(),
            form->SelectBut->mapToGlobal(QPoint(0, form->SelectBut->height())).y());
  form->PopupMenu1->hide();
  form->SelectBut->click();
  EXPECT_FALSE(form->PopupMenu1->isVisible());
  QTest::qWait(600);
  form->SelectBut->click();
  EXPECT_TRUE(form->PopupMenu1->isVisible());
  form->PopupMenu1->hide();
}

// The points list is drawn by the editor: rows on white, the selected one in light blue,
// each as high as the larger of its font and its 16-pixel picture plus 4 pixels.
TEST_F(SlidingEditorTest, RowsOnWhiteWithTheSelectionInLightBlue)
{
  Choose(form->MainCB, "Slide profile");
  SelectRowsNamed(form->PointsLB, {"S"});
  QApplication::processEvents();
  const QImage rows = form->PointsLB->viewport()->grab().toImage();
  EXPECT_GT(PixelsOf(rows, QColor(198, 211, 239)), 50);
  EXPECT_GT(PixelsOf(rows, Qt::white), 50);
  const QRect row = form->PointsLB->visualItemRect(form->PointsLB->item(0));
  EXPECT_GE(row.height(),
            std::max(form->PointsLB->fontMetrics().height(), 16) + 4);

  // Without a group the rows stay empty.
  form->MainCB->clear();
  form->MainCBChange(nullptr);
  QApplication::processEvents();
  const QImage empty = form->PointsLB->viewport()->grab().toImage();
  EXPECT_EQ(PixelsOf(empty, QColor(198, 211, 239)), 0) << "the selected row is not drawn";
}

TEST_F(PCAsEditorTest, TicksFollowListOrderAndTheDimensionSwitchIsKept)
{
  Choose(form->MainCB, "Shape");
  auto& s = Element<TXRPCA>("Shape", xrPCA);
  EXPECT_EQ(form->AreasAllPLbl->text(), QStringLiteral("Points: 3"));
  SelectRowsNamed(form->PointsCLB, {});
  form->PopupMenuSelect->actions()[3]->trigger();  // "U&ncheck All"
  EXPECT_TRUE(s.points.empty());
  form->PointsCLB->findItems("N", Qt::MatchExactly).front()->setCheckState(Qt::Checked);
  form->PointsCLB->findItems("S", Qt::MatchExactly).front()->setCheckState(Qt::Checked);
  EXPECT_EQ(NameList(s.points), (QStringList{"S", "N"})) << "list order, not ticking order";
  EXPECT_FALSE(form->DataLbl->isHidden());

  QString title;
  AnswerDialogs({Answer("Close", &title)});
  bool opened = false;
  form->OpenDialog = [&opened] {
    opened = true;
    return std::optional<std::string>();
  };
  form->GetDataBut->click();
  EXPECT_EQ(title, QStringLiteral("Not enough points: at least 3 points are required"));
  EXPECT_FALSE(opened);

  // "&Check Selected": the selected and the ticked lines.
  SelectRowsNamed(form->PointsCLB, {"Go", "Mid S-N"});
  form->PopupMenuSelect->actions()[0]->trigger();
  EXPECT_EQ(NameList(s.points), (QStringList{"S", "N", "Go", "Mid S-N"}));

  type->Dirty = false;
  form->DimensionsButtons->button(1)->click();
  EXPECT_TRUE(s.data3D);
  EXPECT_TRUE(type->Dirty) << "the switch must not be lost on close";

  auto saved = Reloaded();
  auto* back = dynamic_cast<TXRPCA*>(saved->FindElement("Shape", xrPCA));
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->data3D);
  EXPECT_EQ(NameList(back->points), (QStringList{"S", "N", "Go", "Mid S-N"}));

  // "&Uncheck Selected" on a ticked and an unticked item unticks both and keeps the rest;
  // "&Invert All" twice gives the same shape back.
  SelectRowsNamed(form->PointsCLB, {"N", "Me \"menton\""});
  form->PopupMenuSelect->actions()[1]->trigger();
  EXPECT_EQ(NameList(s.points), (QStringList{"S", "Go", "Mid S-N"}));
  form->PopupMenuSelect->actions()[4]->trigger();
  EXPECT_FALSE(NameList(s.points).contains("S"));
  EXPECT_TRUE(NameList(s.points).contains("N"));
  EXPECT_TRUE(NameList(s.points).contains("Me \"menton\""));
  form->PopupMenuSelect->actions()[4]->trigger();
  EXPECT_EQ(NameList(s.points), (QStringList{"S", "Go", "Mid S-N"}));
}

// An imported model is kept by the 2-D/3-D switch and removed by any change of the points;
// a file that is not a model is reported and leaves no data.
TEST_F(PCAsEditorTest, ImportThroughTheWindowAndWhatRemovesTheModel)
{
  Choose(form->MainCB, "Shape");
  auto& s = Element<TXRPCA>("Shape", xrPCA);
  form->PopupMenuSelect->actions()[3]->trigger();  // "U&ncheck All"
  for (const char* name : {"Go", "Mid S-N", "N", "S"})
    form->PointsCLB->findItems(name, Qt::MatchExactly).front()->setCheckState(Qt::Checked);
  ASSERT_EQ(s.points.size(), 4u);

  std::string file = std::string(MORVANE_TEST_DATA) + "/document/measure/shape_results_2d.txt";
  form->OpenDialog = [&file] { return std::optional<std::string>(file); };
  QString title;
  AnswerDialogs({Answer("Close", &title)});
  form->GetDataBut->click();
  EXPECT_EQ(title, QStringLiteral("Data successfully imported"));
  EXPECT_TRUE(s.dataValid());
  EXPECT_TRUE(form->DataLbl->isHidden());

  form->DimensionsButtons->button(1)->click();
  EXPECT_TRUE(s.dataValid()) << "the switch keeps the model";
  EXPECT_TRUE(form->DataLbl->isHidden());
  form->DimensionsButtons->button(0)->click();

  form->PointsCLB->findItems("Go", Qt::MatchExactly).front()->setCheckState(Qt::Unchecked);
  EXPECT_FALSE(s.dataValid());
  EXPECT_FALSE(form->DataLbl->isHidden());

  form->PointsCLB->findItems("Go", Qt::MatchExactly).front()->setCheckState(Qt::Checked);
  const TempFolder scratch;
  file = scratch.File("not a model.txt");
  std::ofstream(file) << "Sum of nothing\n";
  AnswerDialogs({Answer("Close", &title)});
  form->GetDataBut->click();
  EXPECT_EQ(title, QStringLiteral("Error loading Shape file."));
  EXPECT_FALSE(s.dataValid());
  EXPECT_FALSE(form->DataLbl->isHidden());
}

// The captions and tags of a check list's pop-up menu.
QStringList MenuItems(const QListWidget* list)
{
  QStringList items;
  for (const QAction* action : list->findChild<QMenu*>()->actions())
    items << action->text() + QStringLiteral(" ") + QString::number(Tag(action));
  return items;
}

TEST_F(AreasEditorTest, TicksToggleMembersAndMenuRebuildsInNameOrder)
{
  // Names sort as in the editors' other lists, whatever their case.
  type->AddElement("ar", xrDigPoint);
  form->FormActivateExtra();
  Choose(form->MainCB, "Face");
  auto& a = Element<TArea>("Face", xrArea);
  EXPECT_EQ(Lines(form->PointsCLB), (QStringList{"[ ] ar", "[ ] Go", "[x] Me \"menton\"", "[ ] N",
                                                 "[x] Profile", "[x] S"}));
  EXPECT_EQ(MenuItems(form->PointsCLB),
            (QStringList{"&Check Selected 4", "&Uncheck Selected 5", "Check &All 1",
                         "U&ncheck All 2", "&Invert All 3"}));
  SelectRowsNamed(form->PointsCLB, {"Go"});
  form->PointsCLB->findChild<QMenu*>()->actions()[0]->trigger();  // "&Check Selected"
  EXPECT_EQ(NameList(a.points), (QStringList{"Go", "Me \"menton\"", "Profile", "S"}));
  // Unticking and ticking again puts the member at the end.
  QListWidgetItem* me = form->PointsCLB->findItems("Me \"menton\"", Qt::MatchExactly).front();
  me->setCheckState(Qt::Unchecked);
  me->setCheckState(Qt::Checked);
  EXPECT_EQ(NameList(a.points), (QStringList{"Go", "Profile", "S", "Me \"menton\""}));

  auto saved = Reloaded();
  EXPECT_EQ(NameList(dynamic_cast<TArea&>(*saved->FindElement("Face", xrArea)).points),
            (QStringList{"Go", "Profile", "S", "Me \"menton\""}));

  // Without an area every line is unticked and only New is enabled.
  ASSERT_EQ(type->DeleteElement("Face", type->Areas).returnType, rtOK);
  form->show();
  form->MainCBChange(nullptr);
  EXPECT_FALSE(Lines(form->PointsCLB).join("").contains("[x]"));
  EXPECT_FALSE(form->PointsCLB->isEnabled());
  EXPECT_TRUE(form->ToolButtonNew->isEnabled());
}

TEST_F(ViewsEditorTest, DrawingsAndVariablesOfAViewInTemplateOrder)
{
  New("Everything");
  EXPECT_EQ(Lines(form->GraphicsCLB), (QStringList{"[ ] S-N line", "[ ] Triangle"}));
  EXPECT_EQ(MenuItems(form->VarsCLB),
            (QStringList{"&Check Selected 9", "&Uncheck Selected 10", "Check &All 6",
                         "U&ncheck All 7", "&Invert All 8"}));
  form->GraphicsCLB->findChild<QMenu*>()->actions()[2]->trigger();  // "Check &All"
  form->VarsCLB->findItems("Mid-Me", Qt::MatchExactly).front()->setCheckState(Qt::Checked);
  auto saved = Reloaded();
  auto* back = dynamic_cast<TXRView*>(saved->FindElement("Everything", xrView));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(NameList(back->points), (QStringList{"S-N line", "Triangle"}));
  EXPECT_EQ(NameList(back->viewVars), (QStringList{"Mid-Me"}));
}

// The views editor refills its lists when it is activated coming from another editor of
// its template (here the drawings editor, where a drawing got a new name), not when the
// user only switches between it and another window.
TEST(ViewsEditorActivation, ListsRefillComingFromAnotherEditorOfTheTemplate)
{
  TEditorWindows windows;
  TXRayType type;
  type.AddElement("Profile line", xrDrawing);
  type.AddElement("All", xrView);
  const auto activate = [](QWidget* w) {
    w->activateWindow();
    return QTest::qWaitForWindowActive(w, 1000) && QApplication::activeWindow() == w;
  };
  type.OpenDefiningDlg(xrView);
  auto* views = EditorWindow<TViewsForm>(type);
  type.OpenDefiningDlg(xrDrawing);
  auto* drawings = EditorWindow<TDrawingForm>(type);
  ASSERT_TRUE(views && drawings);
  views->show();
  drawings->show();
  ASSERT_TRUE(activate(views));
  EXPECT_EQ(Lines(views->GraphicsCLB), (QStringList{"[ ] Profile line"}));

  ASSERT_TRUE(activate(drawings));
  AnswerDialogs({TypeName("Chin line")});
  drawings->ToolButtonRename->click();
  ASSERT_NE(type.FindElement("Chin line", xrDrawing), nullptr);
  ASSERT_TRUE(activate(views));
  EXPECT_EQ(Lines(views->GraphicsCLB), (QStringList{"[ ] Chin line"}));

  QWidget other;
  other.show();
  ASSERT_EQ(type.RenameElement("Chin line", "Lip line", xrDrawing).returnType, rtOK);
  ASSERT_TRUE(activate(&other));
  ASSERT_TRUE(activate(views));
  EXPECT_EQ(Lines(views->GraphicsCLB), (QStringList{"[ ] Chin line"}))
      << "the views editor was its template's last active editor";
  views->close();
  drawings->close();
  FlushDeletes();
}

}  // namespace

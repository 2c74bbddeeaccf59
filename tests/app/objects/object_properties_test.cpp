// "Object Properties..." of a mesh, a volume, a point cloud and a slice through the real
// window: the dialog shows the record's figures (a closed sphere's Euler number, admesh's
// volume of the same sphere, nibabel's voxel counts and sizes) and the page of the
// record's kind, and applies what the user typed on OK.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <cmath>

#include <gtest/gtest.h>

#include "app/objects/volume_open.h"
#include "app/shell/frame_counter.h"
#include "document/elements/value_text.h"
#include "document/elements/xray_point.h"
#include "framework/files/file_io.h"
#include "framework/text/date_text.h"
#include "framework/text/date_time.h"
#include "framework/widgets/modal_driver.h"
#include "image/record/raw_image.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/pointcloud/point_cloud.h"
#include "object_window_fixture.h"
#include "support/decimal_comma.h"
#include "ui/objects/rad_obj_prop_dlg.h"
#include "volume/record/raw_volume.h"
#include "volume/slices/vol_slice.h"
#include "volume/volume_samples.h"

namespace {

QString TextOf(QWidget* dialog, const char* name)
{
  if (auto* edit = dialog->findChild<QLineEdit*>(name)) return edit->text();
  if (auto* label = dialog->findChild<QLabel*>(name)) return label->text();
  return QStringLiteral("<no %1>").arg(name);
}

void Type(QWidget* dialog, const char* name, const QString& text)
{
  dialog->findChild<QLineEdit*>(name)->setText(text);
}

QString ShownPage(QWidget* dialog)
{
  auto* pages = dialog->findChild<QTabWidget*>("PgCtrl");
  return pages->isVisible() ? pages->currentWidget()->objectName() : QStringLiteral("<none>");
}

class ObjectPropertiesTest : public ObjectWindowTest {
protected:
  void SetUp() override
  {
    ObjectWindowTest::SetUp();
    RegisterVolumeSliceRecordType();
  }
  // A slice made with "Create Slice" on the opened standard volume, selected.
  TVolSlice* CreateSlice()
  {
    files_.openFile = std::string(MORVANE_TEST_DATA) + "/volume/nibabel_standard.nii.gz";
    if (!Trigger("ActionVolumeOpen") || !Trigger("ActionSliceCreateCur")) return nullptr;
    return dynamic_cast<TVolSlice*>(Patient()->SelectedChild);
  }
};

TEST_F(ObjectPropertiesTest, AMeshShowsItsFiguresAndTakesWhatWasTyped)
{
  files_.openFiles = {Fixture("openscad_sphere.stl")};
  ASSERT_TRUE(Trigger("ActionMeshOpen"));
  auto* mesh = static_cast<TMeshSurface*>(Patient()->SelectedChild);
  QString info, euler, volume, clip;
  WhenModalShown([&](QWidget* dialog) {
    info = TextOf(dialog, "MeshInfoLbl");
    euler = TextOf(dialog, "MeshEulerLbl");
    volume = TextOf(dialog, "MeshVolEd");
    clip = TextOf(dialog, "MinusXEd");
    Type(dialog, "NameEd", QStringLiteral("Skull"));
    Type(dialog, "MeshScanDirX", QStringLiteral("1"));
    Type(dialog, "MeshScanDirY", QStringLiteral("not a number"));
    dialog->findChild<QAbstractButton*>("OKBut")->click();
  });
  ASSERT_TRUE(Trigger("ActionObjectProperties"));
  EXPECT_EQ(info, QStringLiteral("Vertices: 72  Edges: 210  Faces: 140"));
  EXPECT_EQ(euler, QStringLiteral("Euler: 2")) << "a closed surface of genus 0";
  // admesh measured 3734.293213 mm³ for the same sphere (references.json).
  EXPECT_NEAR(volume.toDouble(), 3734.293, 0.01);
  EXPECT_EQ(clip, QStringLiteral("0.000"));
  EXPECT_EQ(mesh->name, "Skull");
  EXPECT_EQ(mesh->scannerDir[0], 1.0f);
  EXPECT_EQ(mesh->scannerDir[1], 0.0f) << "an unreadable component is kept";
}

// "Calculate:" of an image fills "Noise SD:" with the noise estimate. A black picture
// holding one white pixel, worked by hand: the Laplacian-type mask answers 4 * 255 at the
// pixel, 2 * 255 at its four side neighbours and 255 at its four corners, 4080 in all, so
// sqrt(pi / 2) * 4080 / (6 * 8 * 6) = 17.75528.
TEST_F(ObjectPropertiesTest, AnImagesCalculateButtonShowsItsNoiseEstimate)
{
  ASSERT_GE(NewPatientByCommand(Open(), "1", "Name"), 0);
  auto* image = static_cast<TRawImage*>(Patient()->AddChild(&NewRecord<TRawImage>));
  image->RI_bitmap = Bitmap(10, 8);
  image->RI_bitmap.Fill(0xFF000000u);
  image->RI_bitmap.SetPixel(4, 3, 0xFFFFFFFFu);
  image->theMatrix = MatrixIdentity4x4D();
  Open().SetSelected(Patient(), image);
  QString page, before, after;
  WhenModalShown([&](QWidget* dialog) {
    page = ShownPage(dialog);
    before = TextOf(dialog, "ImageNoiseSD");
    dialog->findChild<QAbstractButton*>("CalcImageProperties")->click();
    after = TextOf(dialog, "ImageNoiseSD");
    dialog->findChild<QAbstractButton*>("CancelBut")->click();
  });
  ASSERT_TRUE(Trigger("ActionObjectProperties"));
  EXPECT_EQ(page, QStringLiteral("ImageTab"));
  EXPECT_TRUE(before.isEmpty()) << before.toStdString();
  EXPECT_EQ(after, QStringLiteral("17.75528"));
}

// The triangle histogram is drawn in light blue (RGB A6CDE3); F1 opens the dialog's help.
TEST_F(ObjectPropertiesTest, TheHistogramIsLightBlueAndF1OpensTheHelp)
{
  files_.openFiles = {Fixture("openscad_sphere.stl")};
  ASSERT_TRUE(Trigger("ActionMeshOpen"));
  std::string helpPage;
  Form().OpenHelpPage = [&helpPage](const std::string& page) { helpPage = page; };
  int blue = 0, other = 0;
  WhenModalShown([&](QWidget* dialog) {
    QApplication::setActiveWindow(dialog);
    EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
    QTest::keyClick(dialog, Qt::Key_F1);
    QWidget* page = dialog->findChild<QWidget*>("TabTriStats");
    ASSERT_NE(page, nullptr);
    for (QWidget* w = page->parentWidget(); w; w = w->parentWidget())
      if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
        tabs->setCurrentWidget(page);
        break;
      }
    QWidget* box = dialog->findChild<QWidget*>("PaintBoxHisto");
    const QImage picture = box->grab().toImage();
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) {
        const QColor c = picture.pixelColor(x, y);
        blue += c == QColor(0xA6, 0xCD, 0xE3);
        other += c == QColor(0xE3, 0xCD, 0xA6);
      }
    dialog->findChild<QAbstractButton*>("CancelBut")->click();
  });
  ASSERT_TRUE(Trigger("ActionObjectProperties"));
  EXPECT_GT(blue, 100);
  EXPECT_EQ(other, 0);
  EXPECT_NE(helpPage.find("213"), std::string::npos) << helpPage;
}

// Each histogram of the combo box counts every triangle (140) or every edge (210) of the
// closed sphere, as its copied text shows.
TEST_F(ObjectPropertiesTest, TheHistogramComboPicksWhatIsCounted)
{
  files_.openFiles = {Fixture("openscad_sphere.stl")};
  ASSERT_TRUE(Trigger("ActionMeshOpen"));
  std::vector<int> totals;
  std::vector<QString> lastLines;
  WhenModalShown([&](QWidget* dialog) {
    auto* combo = dialog->findChild<QComboBox*>("MeshHistoOptionCB");
    for (int option : {1, 2, 0}) {
      combo->setCurrentIndex(option);
      dialog->findChild<QAction*>("MeshHistoMenuCopyClip")->trigger();
      const QStringList lines = QApplication::clipboard()->text().split(
          QStringLiteral("\r\n"), Qt::SkipEmptyParts);
      int total = 0;
      for (const QString& line : lines) total += line.section(QLatin1Char('\t'), 0, 0).toInt();
      totals.push_back(total);
      lastLines.push_back(lines.value(99));
    }
    dialog->findChild<QAbstractButton*>("CancelBut")->click();
  });
  ASSERT_TRUE(Trigger("ActionObjectProperties"));
  EXPECT_EQ(totals, (std::vector<int>{210, 140, 140}));
  ASSERT_EQ(lastLines.size(), 3u);
  EXPECT_TRUE(lastLines[2].endsWith(QStringLiteral("\t0.99")) ||
              lastLines[2].endsWith(QStringLiteral("\t0,99")))
      << lastLines[2].toStdString();
  EXPECT_NE(lastLines[0], lastLines[1]);
}

// The histogram's menu button drops "Copy to Clipboard"; the click that follows the menu's
// closing does not open it again, a click after the guard has run out does.
TEST_F(ObjectPropertiesTest, TheHistogramMenuIsNotReopenedByTheClickThatClosedIt)
{
  files_.openFiles = {Fixture("openscad_sphere.stl")};
  ASSERT_TRUE(Trigger("ActionMeshOpen"));
  std::vector<bool> shown;
  WhenModalShown([&](QWidget* dialog) {
    dialog->findChild<QTabWidget*>("PgCtrl")
        ->currentWidget()
        ->findChild<QTabWidget*>()
        ->setCurrentIndex(2);
    auto* button = dialog->findChild<QAbstractButton*>("MeshHistoBut");
    auto* menu = dialog->findChild<QMenu*>("MeshHistoPopup");
    auto* guard = dialog->findChild<QTimer*>("TimerPopup");
    button->click();
    shown.push_back(menu->isVisible());
    menu->hide();
    button->click();
    shown.push_back(menu->isVisible());
    guard->stop();
    button->click();
    shown.push_back(menu->isVisible());
    menu->hide();
    dialog->findChild<QAbstractButton*>("CancelBut")->click();
  });
  ASSERT_TRUE(Trigger("ActionObjectProperties"));
  EXPECT_EQ(shown, (std::vector<bool>{true, false, true}));
}

// A record renamed in Properties has a change to save, so closing asks before losing it; OK
// with nothing changed leaves the record as saved.
TEST_F(ObjectPropertiesTest, ARenameIsAChangeToSaveAndOkAloneIsNot)
{
  files_.openFiles = {Fixture("openscad_sphere.stl")};
  ASSERT_TRUE(Trigger("ActionMeshOpen"));
  auto* mesh = static_cast<TMeshSurface*>(Patient()->SelectedChild);
  ASSERT_TRUE(Trigger("ActionSave"));
  ASSERT_FALSE(mesh->Dirty);

  WhenModalShown([](QWidget* dialog) { dialog->findChild<QAbstractButton*>("OKBut")->click(); });
  ASSERT_TRUE(Trigger("ActionObjectProperties"));
  EXPECT_FALSE(mesh->Dirty) << "OK without a change";

  WhenModalShown([](QWidget* dialog) {
    Type(dialog, "NameEd", QStringLiteral("Skull"));
    dialog->findChild<QAbstractButton*>("OKBut")->click();
  });
  ASSERT_TRUE(Trigger("ActionObjectProperties"));
  EXPECT_EQ(mesh->name, "Skull");
  EXPECT_TRUE(mesh->Dirty) << "the new name is a change to save";
}

TEST_F(ObjectPropertiesTest, AVolumeIsResizedToTheTypedVoxelSizeAndCancelChangesNothing)
{
  files_.openFile = std::string(MORVANE_TEST_DATA) + "/volume/nibabel_standard.nii.gz";
  ASSERT_TRUE(Trigger("ActionVolumeOpen"));
  auto* volume = static_cast<TRawVolume*>(Patient()->SelectedChild);
  QString voxels, sizeY;
  WhenModalShown([&](QWidget* dialog) {
    Type(dialog, "NameEd", QStringLiteral("Cancelled"));
    dialog->findChild<QAbstractButton*>("CancelBut")->click();
  });
  ASSERT_TRUE(Trigger("ActionObjectProperties"));
  EXPECT_EQ(volume->name, "nibabel_standard.nii.gz");

  WhenModalShown([&](QWidget* dialog) {
    voxels = TextOf(dialog, "VoxelNumberLbl");
    sizeY = TextOf(dialog, "VolPixelYEd");
    Type(dialog, "VolPixelXEd", QStringLiteral("2"));
    dialog->findChild<QAbstractButton*>("OKBut")->click();
  });
  ASSERT_TRUE(Trigger("ActionObjectProperties"));
  // nibabel: 4 x 5 x 7 voxels of 1 x 3 x 2 mm.
  EXPECT_EQ(voxels, QStringLiteral("Voxels: 4 x 5 x 7"));
  EXPECT_EQ(sizeY, QStringLiteral("3.00000"));
  EXPECT_NEAR(volume->PixelSize()[0], 20, 1e-4) << "2 mm in tenths";
}

// The volume's Clip tab through the window: the plus-x up arrow clips one voxel off the
// high border and shows 1; 500 typed on the minus side is limited to what is left, which
// leaves no extent (label 0); a text that is no number shows the amount clipped again.
// A mesh's 1.25 mm comes in 12.5 data units from its low border and shows 1.250.
TEST_F(ObjectPropertiesTest, ClipEditsAndArrowsAreLimitedToTheBoundingBox)
{
  files_.openFile = std::string(MORVANE_TEST_DATA) + "/volume/nibabel_standard.nii.gz";
  ASSERT_TRUE(Trigger("ActionVolumeOpen"));
  auto* volume = static_cast<TRawVolume*>(Patient()->SelectedChild);
  const TClipAr box = volume->boundingCoords;
  ASSERT_EQ(volume->clip, box);
  const double extent = box[1][0] - box[0][0];
  ASSERT_GE(extent, 2);
  struct Seen {
    QString plus, label, minus, labelAfter, plusAgain, halfMinus, halfLabel;
    double clipMax = 0, clipMin = 0, halfClipMin = 0;
  } seen;
  WhenModalShown([&](QWidget* dialog) {
    dialog->findChild<QAbstractButton*>("VolPlusXudUp")->click();
    seen.plus = TextOf(dialog, "VolPlusXEd");
    seen.label = TextOf(dialog, "VolClipXLbl");
    seen.clipMax = volume->clip[1][0];
    auto* minus = dialog->findChild<QLineEdit*>("VolMinusXEd");
    minus->setText(QStringLiteral("500"));
    Q_EMIT minus->editingFinished();
    seen.minus = minus->text();
    seen.labelAfter = TextOf(dialog, "VolClipXLbl");
    seen.clipMin = volume->clip[0][0];
    auto* plus = dialog->findChild<QLineEdit*>("VolPlusXEd");
    plus->setText(QStringLiteral("abc"));
    Q_EMIT plus->editingFinished();
    seen.plusAgain = plus->text();
    // Whole voxels shown round halves to the even neighbour; the value kept is as typed.
    minus->setText(QStringLiteral("2.5"));
    Q_EMIT minus->editingFinished();
    seen.halfMinus = minus->text();
    seen.halfLabel = TextOf(dialog, "VolClipXLbl");
    seen.halfClipMin = volume->clip[0][0];
    dialog->findChild<QAbstractButton*>("CancelBut")->click();
  });
  ASSERT_TRUE(Trigger("ActionObjectProperties"));
  EXPECT_EQ(seen.clipMax, box[1][0] - 1);
  EXPECT_EQ(seen.plus, QStringLiteral("1"));
  EXPECT_EQ(seen.label, QString::number(std::lround(extent - 1)));
  EXPECT_EQ(seen.clipMin, box[1][0] - 1) << "limited to the clip maximum";
  EXPECT_EQ(seen.minus, QString::number(std::lround(extent - 1)));
  EXPECT_EQ(seen.labelAfter, QStringLiteral("0"));
  EXPECT_EQ(seen.plusAgain, QStringLiteral("1"));
  ASSERT_GE(extent, 3.5);
  EXPECT_EQ(seen.halfMinus, QStringLiteral("2"));
  EXPECT_EQ(seen.halfClipMin, box[0][0] + 2.5);
  // extent - 1 - 2.5 voxels are left inside: a half, shown as its even neighbour.
  EXPECT_EQ(seen.halfLabel, QString::number(2 * std::floor((extent - 3.5) / 2 + 0.5)));
  EXPECT_EQ(volume->clip[1][0], box[1][0] - 1) << "Cancel does not undo a clip";

  files_.openFiles = {Fixture("openscad_sphere.stl")};
  ASSERT_TRUE(Trigger("ActionMeshOpen"));
  auto* mesh = static_cast<TMeshSurface*>(Patient()->SelectedChild);
  QString meshMinus;
  WhenModalShown([&](QWidget* dialog) {
    auto* minus = dialog->findChild<QLineEdit*>("MinusXEd");
    minus->setText(QStringLiteral("1.25"));
    Q_EMIT minus->editingFinished();
    meshMinus = minus->text();
    dialog->findChild<QAbstractButton*>("CancelBut")->click();
  });
  ASSERT_TRUE(Trigger("ActionObjectProperties"));
  EXPECT_EQ(meshMinus, QStringLiteral("1.250"));
  EXPECT_NEAR(mesh->clip[0][0] - mesh->boundingCoords[0][0], 12.5, 1e-9);
}

// An unreadable date keeps the dialog open; the record is not changed by it.
// The two "Copy to Clipboard" buttons of the selection statistics: the values of the
// selected voxels, z outermost, one per line, and of those with a face towards an
// unselected voxel (a neighbour outside the volume does not count).
TEST_F(ObjectPropertiesTest, TheSelectedVoxelValuesAreCopiedAllOrOnTheSurface)
{
  // Value x + 10 y + 100 z; the two upper layers (z = 1, 2) selected.
  auto made = MakeVolume(3, 3, 3, [](int x, int y, int z) { return x + 10 * y + 100 * z; });
  ASSERT_NE(made, nullptr);
  TRawVolume& volume = *made;
  ASSERT_TRUE(volume.AddLabels());
  volume.LabelVoxelsByThreshold(100, 1000);
  auto patient = std::make_unique<TQXPatient>();
  TQXPatient* p = patient.get();
  p->InsertChildLastPos(std::move(made));
  Open().PlacePatient(0, patient);
  Open().SetSelected(p, &volume);
  std::string layer1, layer2;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) {
      layer1 += std::to_string(100 + 10 * y + x) + "\r\n";
      layer2 += std::to_string(200 + 10 * y + x) + "\r\n";
    }
  QString all, surface;
  WhenModalShown([&](QWidget* dialog) {
    QApplication::clipboard()->setText(QStringLiteral("before"));
    dialog->findChild<QAbstractButton*>("VolCopyClipAll")->click();
    all = QApplication::clipboard()->text();
    dialog->findChild<QAbstractButton*>("VolCopyClipSurf")->click();
    surface = QApplication::clipboard()->text();
    dialog->findChild<QAbstractButton*>("CancelBut")->click();
  });
  ASSERT_TRUE(Trigger("ActionObjectProperties"));
  EXPECT_EQ(all.toStdString(), layer1 + layer2);
  EXPECT_EQ(surface.toStdString(), layer1) << "only the layer over the unselected one";
}

TEST_F(ObjectPropertiesTest, AnUnreadableDateKeepsTheDialogOpen)
{
  files_.openFiles = {Fixture("openscad_sphere.stl")};
  ASSERT_TRUE(Trigger("ActionMeshOpen"));
  TRadChild* mesh = Patient()->SelectedChild;
  const double taken = mesh->DateTaken;
  bool stayedOpen = false;
  WhenModalShown([&](QWidget* dialog) {
    Type(dialog, "DateTakenEd", QStringLiteral("31.31.31x"));
    dialog->findChild<QAbstractButton*>("OKBut")->click();
    stayedOpen = dialog->isVisible();
    dialog->findChild<QAbstractButton*>("CancelBut")->click();
  });
  ASSERT_TRUE(Trigger("ActionObjectProperties"));
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(mesh->DateTaken, taken);
}

// OK redraws the display only for a shown record: a hidden one takes its new name, a
// shown one is drawn again as well.
TEST_F(ObjectPropertiesTest, OnlyAShownRecordIsDrawnAgainAfterOk)
{
  files_.openFiles = {Fixture("openscad_sphere.stl")};
  ASSERT_TRUE(Trigger("ActionMeshOpen"));
  TRadChild* mesh = Patient()->SelectedChild;
  Form().DisplayPageCtrl->setCurrentWidget(Form().TabSheet2D);
  TFrameCounter frames(*Form().Display2D);
  const struct {
    bool shown;
    const char* name;
  } cases[] = {{false, "Hidden skull"}, {true, "Shown skull"}};
  for (const auto& c : cases) {
    mesh->SetVisible(c.shown);
    QTest::qWait(200);
    frames.frames = 0;
    WhenModalShown([&c](QWidget* dialog) {
      Type(dialog, "NameEd", QString::fromLatin1(c.name));
      dialog->findChild<QAbstractButton*>("OKBut")->click();
    });
    ASSERT_TRUE(Trigger("ActionObjectProperties"));
    QTest::qWait(200);
    EXPECT_EQ(mesh->name, c.name);
    EXPECT_EQ(frames.frames > 0, c.shown) << c.name;
  }
}

// A date taken before the patient's day of birth asks "Are you sure?"; the day of birth
// itself does not, whatever time of that day the birth carries.
TEST_F(ObjectPropertiesTest, OnlyADayBeforeBirthAsksAboutTheDateTaken)
{
  ASSERT_NE(OpenSphereMesh(), nullptr);
  TRadChild* mesh = Patient()->SelectedChild;
  Patient()->DateOfBirth = EncodeDate(2010, 3, 4) + EncodeTime(18, 0, 0, 0);
  for (const int day : {4, 3}) {
    SCOPED_TRACE(day);
    QStringList asked;
    int shown = 0;
    AnswerModals([this] { ASSERT_TRUE(Trigger("ActionObjectProperties")); },
                 [&](QWidget* dialog) {
                   if (!dialog->findChild<QLineEdit*>("DateTakenEd")) {
                     QStringList texts;
                     for (const QLabel* label : dialog->findChildren<QLabel*>())
                       texts << label->text();
                     asked << texts.join(QLatin1Char('|'));
                     // No: the properties stay open.
                     QMetaObject::invokeMethod(dialog->findChild<QAbstractButton*>("No"), "click",
                                               Qt::QueuedConnection);
                     return;
                   }
                   const char* button = ++shown == 1 ? "OKBut" : "CancelBut";
                   if (shown == 1)
                     Type(dialog, "DateTakenEd",
                          QString::fromStdString(UserShortDateText(EncodeDate(2010, 3, day))));
                   QMetaObject::invokeMethod(dialog->findChild<QAbstractButton*>(button), "click",
                                             Qt::QueuedConnection);
                 });
    if (day == 4) {
      EXPECT_TRUE(asked.isEmpty()) << asked.join(", ").toStdString();
      EXPECT_EQ(shown, 1);
      EXPECT_EQ(DateOf(mesh->DateTaken), EncodeDate(2010, 3, 4));
    } else {
      ASSERT_EQ(asked.size(), 1);
      EXPECT_TRUE(asked[0].contains(QStringLiteral("Date taken is earlier than date of birth")))
          << asked[0].toStdString();
      EXPECT_EQ(DateOf(mesh->DateTaken), EncodeDate(2010, 3, 4)) << "No keeps the date";
    }
  }
}

// The dialog once showed the page of the record before when a slice or a cloud had none,
// and its clip edits then moved the slice's box.
TEST_F(ObjectPropertiesTest, ASliceAfterAMeshShowsItsOwnPageAndTheMeshClipEditsAreGone)
{
  ASSERT_NE(OpenSphereMesh(), nullptr);
  QString page;
  WhenModalShown([&](QWidget* dialog) {
    page = ShownPage(dialog);
    dialog->findChild<QAbstractButton*>("CancelBut")->click();
  });
  ASSERT_TRUE(Trigger("ActionObjectProperties"));
  EXPECT_EQ(page, QStringLiteral("MeshTab"));

  TVolSlice* slice = CreateSlice();
  ASSERT_NE(slice, nullptr);
  const TClipAr clip = slice->clip;
  bool dateShown = true;
  WhenModalShown([&](QWidget* dialog) {
    page = ShownPage(dialog);
    dateShown = dialog->findChild<QLineEdit*>("DateTakenEd")->isVisible();
    auto* minus = dialog->findChild<QLineEdit*>("MinusXEd");
    minus->setText(QStringLiteral("5"));
    Q_EMIT minus->editingFinished();
    dialog->findChild<QAbstractButton*>("MinusXudUp")->click();
    dialog->findChild<QAbstractButton*>("CancelBut")->click();
  });
  ASSERT_TRUE(Trigger("ActionObjectProperties"));
  EXPECT_EQ(page, QStringLiteral("SliceTab"));
  EXPECT_FALSE(dateShown) << "a slice shows no date taken";
  EXPECT_EQ(slice->clip, clip);
}

// With a decimal comma the dialog shows its numbers with it and reads them back: a
// slice's untouched pixel sizes do not stop what was typed after them from being taken.
TEST_F(ObjectPropertiesTest, NumbersAreShownAndReadInTheUsersFormat)
{
  const DecimalCommaScope decimalComma;
  TVolSlice* slice = CreateSlice();
  ASSERT_NE(slice, nullptr);
  QString size;
  WhenModalShown([&](QWidget* dialog) {
    size = TextOf(dialog, "SlicePixelXEd");
    Type(dialog, "SlicePixelZNumEd", QStringLiteral("64"));
    dialog->findChild<QAbstractButton*>("OKBut")->click();
  });
  ASSERT_TRUE(Trigger("ActionObjectProperties"));
  EXPECT_EQ(size, QStringLiteral("0,25000"));
  EXPECT_FLOAT_EQ(slice->pixelDims[0], 2.5f);
  EXPECT_EQ(slice->depth, 64);

  files_.openFiles = {Fixture("openscad_sphere.stl")};
  ASSERT_TRUE(Trigger("ActionMeshOpen"));
  auto* mesh = static_cast<TMeshSurface*>(Patient()->SelectedChild);
  QString shown, typed;
  WhenModalShown([&](QWidget* dialog) {
    auto* minus = dialog->findChild<QLineEdit*>("MinusXEd");
    shown = minus->text();
    minus->setText(QStringLiteral("1,25"));
    Q_EMIT minus->editingFinished();
    typed = minus->text();
    dialog->findChild<QAbstractButton*>("CancelBut")->click();
  });
  ASSERT_TRUE(Trigger("ActionObjectProperties"));
  EXPECT_EQ(shown, QStringLiteral("0,000"));
  EXPECT_EQ(typed, QStringLiteral("1,250"));
  EXPECT_NEAR(mesh->clip[0][0] - mesh->boundingCoords[0][0], 12.5, 1e-9);
}

TEST_F(ObjectPropertiesTest, ASliceShowsItsPixelsAndPathAndTakesWhatWasTyped)
{
  TVolSlice* slice = CreateSlice();
  ASSERT_NE(slice, nullptr);
  slice->SetPoint(1, 10, -20, 2000);
  const size_t points = slice->pathPts.size();
  QString size, count, pointY, areaZ;
  int rows = 0;
  WhenModalShown([&](QWidget* dialog) {
    size = TextOf(dialog, "SlicePixelXEd");
    count = TextOf(dialog, "SlicePixelYNumEd");
    areaZ = TextOf(dialog, "SliceAreaZEd");
    auto* grid = dialog->findChild<QTableWidget*>("StringGrid1");
    rows = grid->rowCount();
    pointY = grid->item(1, 2)->text();
    Type(dialog, "SlicePixelXEd", QStringLiteral("0.5"));
    Type(dialog, "SlicePixelZNumEd", QStringLiteral("64"));
    grid->item(1, 3)->setText(QStringLiteral("150"));
    grid->item(1, 1)->setText(QString());
    dialog->findChild<QAbstractButton*>("OKBut")->click();
  });
  ASSERT_TRUE(Trigger("ActionObjectProperties"));
  EXPECT_EQ(size, QStringLiteral("0.25000")) << "2.5 units of 0.1 mm";
  EXPECT_EQ(count, QStringLiteral("256"));
  EXPECT_EQ(rows, int(points));
  EXPECT_EQ(pointY, QStringLiteral("-2"));
  EXPECT_EQ(areaZ, QStringLiteral("0.00000")) << "nothing selected in the volume";
  EXPECT_FLOAT_EQ(slice->pixelDims[0], 5.0f);
  EXPECT_EQ(slice->depth, 64);
  EXPECT_EQ(slice->pathPts.size(), points);
  EXPECT_DOUBLE_EQ(slice->pathPts[1]->GetZ(), 1500.0);
  EXPECT_DOUBLE_EQ(slice->pathPts[1]->GetX(), 10.0) << "an empty cell keeps the coordinate";

  // An unreadable count ends the reading there: the size before it is taken, the path not.
  WhenModalShown([&](QWidget* dialog) {
    Type(dialog, "SlicePixelYEd", QStringLiteral("1"));
    Type(dialog, "SlicePixelXNumEd", QStringLiteral("12.5"));
    dialog->findChild<QTableWidget*>("StringGrid1")->item(1, 3)->setText(QStringLiteral("1"));
    dialog->findChild<QAbstractButton*>("OKBut")->click();
  });
  ASSERT_TRUE(Trigger("ActionObjectProperties"));
  EXPECT_FLOAT_EQ(slice->pixelDims[1], 10.0f);
  EXPECT_EQ(slice->width, 256);
  EXPECT_DOUBLE_EQ(slice->pathPts[1]->GetZ(), 1500.0);
}

TEST_F(ObjectPropertiesTest, APointCloudShowsItsPageAndTakesWarping)
{
  ASSERT_NE(OpenSphereMesh(), nullptr);
  auto* cloud = static_cast<TPointCloud*>(Patient()->AddChild(&NewRecord<TPointCloud>));
  Open().SetSelected(Patient(), cloud);
  QString page;
  WhenModalShown([&](QWidget* dialog) {
    page = ShownPage(dialog);
    dialog->findChild<QAbstractButton*>("WarpingCloudCB")->click();
    dialog->findChild<QAbstractButton*>("OKBut")->click();
  });
  ASSERT_TRUE(Trigger("ActionObjectProperties"));
  EXPECT_EQ(page, QStringLiteral("PtCloudTab"));
  EXPECT_TRUE(cloud->WarpingEnabled);
}

}  // namespace

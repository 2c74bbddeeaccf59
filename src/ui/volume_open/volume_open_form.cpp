// The controls of the volume-open window: the tree of images, the selected image with its
// crop, edge directions and levels, and the page that builds a volume or loads an image.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "framework/widgets/control_helpers.h"
#include "framework/widgets/owner_drawn_menus.h"
#include "ui/volume_open/level_arrows.h"
#include "ui/volume_open/volume_open_dialog.h"

namespace {

// A control every build disables (the design's Tag 1).
template <class T>
T* Locked(T* control)
{
  // Hands back the same pointer with its own type, so the call can wrap a Named(new ...)
  // expression and the result still goes straight into a typed member.
  SetTag(control, 1);
  return control;
}

// Shared by the orientation and the size warnings. The label belongs to the parent, and the icon
// comes from the parent's style, so it matches the platform's own message boxes.
QLabel* WarningIcon(QWidget* parent, const char* name)
{
  auto* icon = Named(new QLabel(parent), name);
  icon->setPixmap(parent->style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
  return icon;
}

QFrame* Bevel(QWidget* parent, const char* name, QFrame::Shape shape)
{
  auto* bevel = Named(new QFrame(parent), name);
  bevel->setFrameShape(shape);
  bevel->setFrameShadow(QFrame::Sunken);
  return bevel;
}

}  // namespace

// taskMessage is filled before any control exists, so a message box can be shown from the first
// handler on. The caller may replace it after construction, because Message and AskYesNo look it
// up at each call.
TVolumeOpenSlicesDlg::TVolumeOpenSlicesDlg(QWidget* parent) : TBaseForm(parent)
{
  setObjectName("VolumeOpenSlicesDlg");
  taskMessage = [this](const QString& title, const QString& text, TTaskDialogIcon icon,
                       TTaskDialogCommonButtons buttons) {
    // The last argument follows the buttons: AskYesNo asks with Yes and No and gets tcbYes,
    // Message asks with Close alone and gets tcbClose.
    return ShowTaskMessage(this, title, text, icon, buttons,
                           (buttons & tcbYes) ? tcbYes : tcbClose);
  };
  CreateControls();
  AfterConstruction();
  resize(820, 600);
}

// Defaulted here rather than in the header, because the header only forward-declares TMenuStyle
// and the unique_ptr needs the complete type to delete it.
TVolumeOpenSlicesDlg::~TVolumeOpenSlicesDlg() = default;

// Builds the window from left to right and fills the control pointers, which have no initial
// values in the header. A handler that reads a control must therefore not run before the control's
// creation step.
void TVolumeOpenSlicesDlg::CreateControls()
{
  // Has to exist before CreateSelectedImageBox, which gives it to three menus. QWidget::setStyle
  // does not take ownership, so the window holds the style itself.
  menuStyle_ = std::make_unique<TMenuStyle>();
  TimerPopup = NewPopupGuard(this);
  auto* top = new QHBoxLayout(this);

  GroupBoxFiles = Named(new QGroupBox("Images", this), "GroupBoxFiles");
  auto* filesLayout = new QVBoxLayout(GroupBoxFiles);
  TreeView1 = Locked(Named(new QTreeWidget(GroupBoxFiles), "TreeView1"));
  TreeView1->setHeaderHidden(true);
  FileNamePatternEd = Locked(Named(new QLineEdit(GroupBoxFiles), "FileNamePatternEd"));
  FileNamePatternEd->setToolTip(
      "Use a pattern code between brackets. E.g.:\n For file names like CT001.tif use "
      "CT[3].tif\n For file names like CT123.0001.bmp use CT[3#.#4].bmp");
  FileListRefreshBut = Locked(Named(new QPushButton(GroupBoxFiles), "FileListRefreshBut"));
  FileListRefreshBut->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
  FileListRefreshBut->setToolTip("Refresh List");
  auto* patternRow = new QHBoxLayout;
  FileNamePatternLbl = new QLabel("&File name pattern:", GroupBoxFiles);
  // The buddy makes Alt+F, from the "&" in the caption, move the focus to the pattern edit.
  FileNamePatternLbl->setBuddy(FileNamePatternEd);
  patternRow->addWidget(FileNamePatternLbl);
  patternRow->addWidget(FileNamePatternEd, 1);
  patternRow->addWidget(FileListRefreshBut);
  filesLayout->addLayout(patternRow);
  filesLayout->addWidget(TreeView1);
  // Laid over the tree while discovery reads.
  ProgressBarStart = Named(new QProgressBar(GroupBoxFiles), "ProgressBarStart");
  // The bar is in no layout, so showing or hiding it does not shift the tree, and its position and
  // size have to be set by code.
  ProgressBarStart->setTextVisible(false);
  ProgressBarStart->hide();
  // Stretch 2 here against 1 for the right column: of 300 extra pixels in width, the tree's group
  // gets about 200.
  top->addWidget(GroupBoxFiles, 2);

  auto* right = new QVBoxLayout;
  right->addWidget(CreateSelectedImageBox());
  // Must be created before the two pages, since both use PgCtrl as the parent of their widgets.
  PgCtrl = Named(new QStackedWidget(this), "PgCtrl");
  TabImage = CreateImagePage();
  TabVolume = CreateVolumePage();
  // The order of adding fixes the indexes: the image page is 0 and the volume page 1. The first
  // page added is also the one a stacked widget shows until told otherwise.
  PgCtrl->addWidget(TabImage);
  PgCtrl->addWidget(TabVolume);
  right->addWidget(PgCtrl);
  right->addStretch();
  top->addLayout(right, 1);

  // Also fires when code changes the current item, not just on a click. The signal's arguments are
  // dropped, so SelectionChanged has to look up the current item itself.
  connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this] { SelectionChanged(); });
  connect(FileListRefreshBut, &QPushButton::clicked, this, [this] { FileListRefreshButClick(); });
  // Enter in the pattern lists again.
  connect(FileNamePatternEd, &QLineEdit::returnPressed, this, [this] { FileListRefreshButClick(); });
  // The box starts unchecked and emits no toggled signal for that, so its handler is run once by
  // hand. It comes last, when the level controls and both pages exist.
  AdjustLevelsCBoxClick();
}

// Builds the box from top to bottom: orientation warning, slice labels, a grid around the preview,
// then the levels. The box is returned for the caller to place in its layout.
QWidget* TVolumeOpenSlicesDlg::CreateSelectedImageBox()
{
  SelectedFileGB = Named(new QGroupBox("Selected image", this), "SelectedFileGB");
  auto* box = new QVBoxLayout(SelectedFileGB);
  auto* warning = new QHBoxLayout;
  ImageWarnOrientIm = WarningIcon(SelectedFileGB, "ImageWarnOrientIm");
  ImageWarnOrientLbl = Named(new QLabel("Images do not contain orientation info", SelectedFileGB),
                             "ImageWarnOrientLbl");
  warning->addWidget(ImageWarnOrientIm);
  warning->addWidget(ImageWarnOrientLbl, 1);
  box->addLayout(warning);
  SlicePosLbl = Locked(Named(new QLabel("Slice Location: -", SelectedFileGB), "SlicePosLbl"));
  SliceThickLbl = Locked(Named(new QLabel("Slice Thickness: -", SelectedFileGB), "SliceThickLbl"));
  box->addWidget(SlicePosLbl);
  box->addWidget(SliceThickLbl);

  // The directions the edges face: the top edge's button above the preview, the right
  // edge's at its right; the crop values along the edges, the first two over the
  // preview (left and right column), the others beside it (top and bottom row).
  QToolBar* bars[2];
  for (bool isTop : {true, false}) {
    // The two bars wait in bars until the grid that places them is made further down: index 0 is
    // the top edge's, index 1 the right edge's.
    auto* bar = bars[isTop ? 0 : 1] = Named(new QToolBar(SelectedFileGB), isTop ? "ToolBarTop" : "ToolBarRight");
    auto* button = Locked(Named(new QToolButton(bar), isTop ? "ToolButtonOrientTop" : "ToolButtonOrientRight"));
    auto* menu = Named(new QMenu(button), isTop ? "MenuOrientTop" : "MenuOrientRight");
    menu->setStyle(menuStyle_.get());
    // Anterior, Posterior, Right, Left, Superior, Inferior; the right edge's menu
    // lists Right, Left, Superior, Inferior first.
    const int32_t order[2][6] = {{1, 2, 3, 4, 5, 6}, {3, 4, 5, 6, 1, 2}};
    for (int i = 0; i < 6; ++i) {
      const int32_t code = order[isTop ? 0 : 1][i];
      // Separators before the third and fifth entries keep opposite directions together in pairs.
      // In the right edge's menu, for example, they fall before code 5 (Superior) and code 1
      // (Anterior).
      if (i == 2 || i == 4) menu->addSeparator();
      QAction* item = menu->addAction(OrientationName(code));
      item->setObjectName(QString(isTop ? "PopOrientT%1" : "PopOrientR%1").arg(code));
      // The tag also tells which edge the item belongs to: Right, code 3, is 3 in the top menu and
      // 13 in the right one. PopOrientTopClick thus receives 1 to 6 and PopOrientRightClick 11 to
      // 16, while the object names keep the plain code.
      const int32_t tag = isTop ? code : code + 10;
      SetTag(item, tag);
      // isTop and tag are captured by value, because both are gone when the item is chosen.
      connect(item, &QAction::triggered, this, [this, isTop, tag] {
        isTop ? PopOrientTopClick(tag) : PopOrientRightClick(tag);
      });
    }
    button->setMenu(menu);
    // A press opens the menu at once; the button has no click action of its own.
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(button);
    (isTop ? ToolButtonOrientTop : ToolButtonOrientRight) = button;
    (isTop ? MenuOrientTop : MenuOrientRight) = menu;
  }
  // The labels are not in the order of cropRect_, which runs top, right, bottom, left. Label 0
  // stands for cropRect_[3], 1 for cropRect_[1], 2 for cropRect_[0] and 3 for cropRect_[2]. The
  // object names count from 1.
  for (int i = 0; i < 4; ++i) {
    CropLbl[i] = new QLabel(SelectedFileGB);
    CropLbl[i]->setObjectName(QString("CropLbl%1").arg(i + 1));
  }
  BevelTop = Bevel(SelectedFileGB, "BevelTop", QFrame::HLine);
  BevelRight = Bevel(SelectedFileGB, "BevelRight", QFrame::VLine);
  DisplayPB = Locked(Named(new QLabel(SelectedFileGB), "DisplayPB"));
  // The size stays fixed whatever the image's shape, and the image is stretched over it, so
  // columns and rows have separate scales.
  DisplayPB->setFixedSize(256, 256);
  DisplayPB->setToolTip("Drag red lines to crop. Right click for menu.");
  // The preview is a plain QLabel, so its mouse events reach the crop dragging only through the
  // window's eventFilter.
  DisplayPB->installEventFilter(this);
  // Without tracking, Qt sends mouse moves only while a button is down; with it, the filter also
  // sees the pointer pass over a crop line before a press.
  DisplayPB->setMouseTracking(true);
  // Makes a right click emit customContextMenuRequested, which is connected below to the crop
  // menu.
  DisplayPB->setContextMenuPolicy(Qt::CustomContextMenu);
  auto* grid = new QGridLayout;
  grid->addWidget(bars[0], 0, 0, Qt::AlignHCenter);
  auto* columns = new QHBoxLayout;
  columns->addWidget(CropLbl[0]);
  columns->addWidget(BevelTop, 1);
  columns->addWidget(CropLbl[1]);
  grid->addLayout(columns, 1, 0);
  grid->addWidget(DisplayPB, 2, 0);
  auto* rows = new QVBoxLayout;
  rows->addWidget(CropLbl[2]);
  rows->addWidget(BevelRight, 1, Qt::AlignHCenter);
  rows->addWidget(CropLbl[3]);
  grid->addLayout(rows, 2, 1);
  grid->addWidget(bars[1], 2, 2, Qt::AlignVCenter);
  CropBut = Locked(Named(new QToolButton(SelectedFileGB), "CropBut"));
  CropBut->setText("Crop");
  CropBut->setToolTip("Crop");
  grid->addWidget(CropBut, 3, 0, Qt::AlignLeft);
  box->addLayout(grid);

  MenuCrop = Named(new QMenu(this), "MenuCrop");
  MenuCrop->setStyle(menuStyle_.get());
  QAction* title = MenuCrop->addAction("Crop");
  title->setObjectName("MenuCropTitle");
  // A disabled entry serves as the menu's heading and cannot be chosen, so it needs no handler.
  title->setEnabled(false);
  const std::pair<const char*, const char*> crops[] = {{"ActionResetCrop", "Reset Crop Extents"},
                                                       {"ActionCrop512Width", "Crop to 512 Width"},
                                                       {"ActionCrop512Height", "Crop to 512 Height"}};
  for (const auto& [name, caption] : crops) {
    QAction* action = MenuCrop->addAction(caption);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, [this, caption] { CropCommand(caption); });
  }
  // The button and a right click on the preview open the same menu. The right click's position is
  // relative to the preview, so it is mapped to the screen before popup.
  connect(CropBut, &QToolButton::clicked, this, [this] { PopupGuardedMenu(*TimerPopup, *MenuCrop, *CropBut); });
  connect(DisplayPB, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { MenuCrop->popup(DisplayPB->mapToGlobal(at)); });

  LevelsGB = Locked(Named(new QGroupBox("Adjust levels", SelectedFileGB), "LevelsGB"));
  auto* levels = new QVBoxLayout(LevelsGB);
  AdjustLevelsCBox = Locked(Named(new QCheckBox("&Manual levels: (for viewing here only)", LevelsGB),
                                  "AdjustLevelsCBox"));
  connect(AdjustLevelsCBox, &QCheckBox::toggled, this, [this] { AdjustLevelsCBoxClick(); });
  HistoPB = Named(new QLabel(LevelsGB), "HistoPB");
  // As wide as histogram_ has entries, 256, and as the arrows below it, so that a position on one
  // matches the same position on the other.
  HistoPB->setFixedSize(256, 64);
  DisplayArrows = Named(new TLevelArrows(levels_, LevelsGB), "DisplayArrows");
  DisplayArrows->setFixedWidth(256);
  DisplayArrows->released = [this] { ApplyArrows(); };
  auto* histoToolBar = Named(new QToolBar(LevelsGB), "HistoToolBar");
  const std::pair<const char*, const char*> commands[] = {{"ActionFitAllHisto", "Zoom Fit &All"},
                                                          {"ActionAutoFitHisto", "Zoom &Auto Fit"},
                                                          {"ActionResetLevels", "Reset Levels"},
                                                          {"ActionAutoSet", "Auto Set Levels"}};
  for (const auto& [objectName, text] : commands) {
    // Each pass appends its action at the end, so the size is the number of commands already
    // added. It is 2 only before the third, which puts one separator between the zoom commands and
    // the level commands. This relies on the list being empty at the start.
    if (levelActions_.size() == 2) histoToolBar->addSeparator()->setObjectName("ToolButtonSep1");
    QAction* action = Locked(histoToolBar->addAction(text));
    action->setObjectName(objectName);
    // The captured pointer leads to a string literal, so it stays valid after the commands array
    // is gone. LevelsCommand tells the commands apart by this name, not by the caption.
    connect(action, &QAction::triggered, this, [this, objectName] { LevelsCommand(objectName); });
    levelActions_ << action;
  }
  levels->addWidget(AdjustLevelsCBox);
  levels->addWidget(HistoPB);
  levels->addWidget(DisplayArrows);
  levels->addWidget(histoToolBar);
  box->addWidget(LevelsGB);
  return SelectedFileGB;
}

QWidget* TVolumeOpenSlicesDlg::CreateVolumePage()
{
  auto* page = Named(new QWidget(PgCtrl), "TabVolume");
  auto* pageLayout = new QVBoxLayout(page);
  pageLayout->setContentsMargins(0, 0, 0, 0);
  auto* volumeGB = Named(new QGroupBox("Volume", page), "VolumeGB");
  pageLayout->addWidget(volumeGB);
  auto* volume = new QFormLayout(volumeGB);
  auto* warning = new QHBoxLayout;
  ImageWarnSizeIm = WarningIcon(volumeGB, "ImageWarnSizeIm");
  ImageWarnSizeLbl = Named(new QLabel("Images do not contain size info", volumeGB), "ImageWarnSizeLbl");
  warning->addWidget(ImageWarnSizeIm);
  warning->addWidget(ImageWarnSizeLbl, 1);
  volume->addRow(warning);
  // Makes one labelled size row and stores both controls through the pointer references, so the
  // members are set before the handler is connected.
  const auto sizeRow = [&](QLabel*& label, QLineEdit*& edit, const char* labelName,
                           const char* editName, const char* caption) {
    // The initial "1" is given to the constructor, before the connection, so VolumeDataEdChange
    // does not run on a half-built page. Later setText calls do trigger it, as textChanged also
    // reports changes made by code.
    edit = Locked(Named(new QLineEdit("1", volumeGB), editName));
    label = Locked(Named(new QLabel(caption, volumeGB), labelName));
    label->setBuddy(edit);
    volume->addRow(label, edit);
    connect(edit, &QLineEdit::textChanged, this, [this] { VolumeDataEdChange(); });
  };
  sizeRow(PixelXLbl, PixelXEd, "PixelXLbl", "PixelXEd", "&X size:");
  sizeRow(PixelYLbl, PixelYEd, "PixelYLbl", "PixelYEd", "&Y size:");
  sizeRow(SliceThicknessLbl, SliceDistanceEd, "SliceThicknessLbl", "SliceDistanceEd",
          "&Z size (interslice):");
  SlicesAllRB = Locked(Named(new QRadioButton("All slices", volumeGB), "SlicesAllRB"));
  SlicesAllRB->setChecked(true);
  SlicesRangeRB = Locked(Named(new QRadioButton("Slices:", volumeGB), "SlicesRangeRB"));
  FromToEd = Locked(Named(new QLineEdit(volumeGB), "FromToEd"));
  FromToEd->setToolTip("Enter starting and ending numbers. For example: 1 - 100");
  volume->addRow(SlicesAllRB);
  volume->addRow(SlicesRangeRB, FromToEd);
  SkipSlicesCB = Locked(Named(new QComboBox(volumeGB), "SkipSlicesCB"));
  // The index equals the number of slices to skip: "Don't skip" is 0 and "3" is at index 3. New
  // entries must keep this match.
  SkipSlicesCB->addItems({"Don't skip", "1", "2", "3", "4", "5"});
  volume->addRow(Named(new QLabel("Skip slices:", volumeGB), "Label1"), SkipSlicesCB);
  ReversedSlicesCB = Locked(Named(new QCheckBox("Reverse slices", volumeGB), "ReversedSlicesCB"));
  volume->addRow(ReversedSlicesCB);
  PaintBox1 = Named(new QLabel(volumeGB), "PaintBox1");
  PaintBox1->setFixedSize(200, 200);
  volume->addRow(PaintBox1);
  VolDataLbl = Named(new QLabel(volumeGB), "VolDataLbl");
  VolSizeLbl = Named(new QLabel(volumeGB), "VolSizeLbl");
  volume->addRow(VolDataLbl);
  volume->addRow(VolSizeLbl);
  ProgressBar1 = Named(new QProgressBar(volumeGB), "ProgressBar1");
  volume->addRow(ProgressBar1);
  // Not wrapped in Locked, unlike the inputs above, so it does not carry the tag that disables a
  // control during a build.
  OKBtn = Named(new QPushButton("Build Volume", volumeGB), "OKBtn");
  volume->addRow(OKBtn);

  // The two radio buttons share a parent and exclude each other, so this one signal reports a
  // change in either direction. The connections come after setChecked and addItems above, which
  // would otherwise call UpdateVolumeData before the labels and OKBtn exist.
  connect(SlicesAllRB, &QRadioButton::toggled, this, [this] { UpdateVolumeData(); });
  // textEdited reports only the user's typing, so neither the setText below nor a range filled in
  // by code runs this handler.
  connect(FromToEd, &QLineEdit::textEdited, this, [this] {
    // Only digits, blanks and "-" stay; typing a range chooses it.
    QString text = FromToEd->text();
    text.remove(QRegularExpression("[^0-9 \\-]"));
    // The text is set only when something was removed, because setText moves the cursor to the end
    // and would disturb typing in the middle. Pasting "a1-50" leaves "1-50".
    if (text != FromToEd->text()) FromToEd->setText(text);
    SlicesRangeRB->setChecked(true);
    // Switching from all slices has already updated the data through the toggled signal. This call
    // is needed for the edits after that, when the range is already chosen and nothing toggles.
    UpdateVolumeData();
  });
  connect(SkipSlicesCB, &QComboBox::currentIndexChanged, this, [this] { UpdateVolumeData(); });
  // Reversal changes neither the number of slices nor their spacing, so redrawing the volume's
  // picture is enough.
  connect(ReversedSlicesCB, &QCheckBox::toggled, this, [this] { Draw3DVolume(); });
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  return page;
}

// The counterpart of CreateVolumePage for accepting a single image. Its size edits share
// VolumeDataEdChange with the volume page's.
QWidget* TVolumeOpenSlicesDlg::CreateImagePage()
{
  auto* page = Named(new QWidget(PgCtrl), "TabImage");
  auto* pageLayout = new QVBoxLayout(page);
  pageLayout->setContentsMargins(0, 0, 0, 0);
  auto* imageGB = Named(new QGroupBox("Image:", page), "ImageGB");
  pageLayout->addWidget(imageGB);
  auto* image = new QFormLayout(imageGB);
  ImagePixelXEd = Locked(Named(new QLineEdit("1", imageGB), "ImagePixelXEd"));
  ImagePixelYEd = Locked(Named(new QLineEdit("1", imageGB), "ImagePixelYEd"));
  auto* xLabel = Locked(Named(new QLabel("&X Size:", imageGB), "Label2"));
  auto* yLabel = Locked(Named(new QLabel("&Y Size:", imageGB), "Label3"));
  xLabel->setBuddy(ImagePixelXEd);
  yLabel->setBuddy(ImagePixelYEd);
  image->addRow(xLabel, ImagePixelXEd);
  image->addRow(yLabel, ImagePixelYEd);
  AutoPixelCB = Locked(Named(new QCheckBox("&Auto Pixel Size:", imageGB), "AutoPixelCB"));
  AutoPixelCB->setToolTip("Auto-Fit");
  image->addRow(AutoPixelCB);
  for (QLineEdit* edit : {ImagePixelXEd, ImagePixelYEd})
    connect(edit, &QLineEdit::textChanged, this, [this] { VolumeDataEdChange(); });
  ImageOKBut = Named(new QPushButton("&Load Image", imageGB), "ImageOKBut");
  image->addRow(ImageOKBut);
  connect(ImageOKBut, &QPushButton::clicked, this, [this] { ImageOKButClick(); });
  return page;
}

// For notices with nothing to decide: the only button is Close, and the result is dropped.
void TVolumeOpenSlicesDlg::Message(const QString& title, const QString& text)
{
  taskMessage(title, text, tdiNone, tcbClose);
}

// Only mrYes counts as consent; every other result, such as No, returns false.
bool TVolumeOpenSlicesDlg::AskYesNo(const QString& title, const QString& text, TTaskDialogIcon icon)
{
  return taskMessage(title, text, icon, tcbYes | tcbNo) == mrYes;
}

/*
 * Builds the modeless options window from one navigation table and keeps its controls in step with
 * the program's settings. The constructor makes the pages and tree items, then lets the Build
 * functions add controls, which register their fill callbacks with OnFill. Each window activation
 * runs those callbacks through FormActivate; a change made in a control travels the other way,
 * from its handler into the setting. The Updating flag keeps the two directions apart. BoundCheck
 * and BoundCombo package this pattern and hold on to the settings they are given, which must
 * outlive the dialog.
 */
#include "app/options/options_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <array>

#include "app/options/options_host.h"
#include "app/options/options_pages.h"
#include "framework/program/services.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/task_message.h"

namespace {

struct TNavigationNode {
  // Null gives the page no tree item; the page itself is still created.
  const char* caption;
  // Index of an earlier row, because the constructor looks the parent up among the items it has
  // already made.
  int parent;  // -1: top level
  const char* pageName;
  const char* pageCaption;
  int helpContext;
};

// Row order must equal TOptionsPage, because the row index serves as page index and as tree data.
// Parents are row numbers too: Morphing names 7, the Image row, which itself names 5, Patient.
// Inserting a row shifts all later ones, so parent values at or past that position must be raised
// as well.
const std::array<TNavigationNode, OptionsPageCount> Navigation{{
    {"General", -1, "TabGeneral", "General", 188},
    {"Icon area", 0, "TabIcon", "Icon area", 336},
    {"View", -1, "TabView", "View", 196},
    {"2D", 2, "TabView2D", "2D View", 330},
    {"3D", 2, "TabView3D", "3D View", 197},
    {"Patient", -1, "TabPatient", "Patient", 339},
    {"Dataset", 5, "TabDataset", "Dataset", 192},
    {"Image", 5, "TabImage", "Image", 337},
    {"Morphing", 7, "TabMorph", "Morphing", 190},
    {"Mesh", 5, "TabMesh", "Mesh", 338},
    {"Volume", 5, "TabVol", "Volume", 340},
    {"Digitizing", -1, "TabDig", "Digitizing", 187},
    {"Printing", -1, "TabPrint", "Printing", 191},
    {"Styles", -1, "TabStyle", "Styles", 195},
    {"Export", -1, "TabExport", "Export", 334},
    {"to Word", 14, "TabWord", "Send to Word", 194},
    {"to Excel", 14, "TabExcel", "Send to Excel", 194},
    {"to PowerPoint", 14, "TabPPT", "Send to PowerPoint", 194},
    {"Dynamics", -1, "TabDyn", "Dynamics", 333},
    {"Hardware", -1, "TabHardware", "Hardware", 193},
    {"Colour Maps", -1, "TabColorMap", "Colour Maps", 332},
    {"Code Editor", -1, "TabCodeEditor", "Code Editor", 331},
    {nullptr, -1, "TabNil", "Blank", 186},
}};

constexpr int DialogHelpContext = 186;

}  // namespace

TQXOptions::TQXOptions(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("QXOptions"));
  setWindowTitle(QStringLiteral("Morvane Options"));
  setModal(false);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  resize(692, 581);

  TreeView1 = Named(new QTreeWidget(this), "TreeView1");
  TreeView1->setHeaderHidden(true);
  TreeView1->setFixedWidth(156);
  TreeView1->setIndentation(25);
  PgCtrl = Named(new QStackedWidget(this), "PgCtrl");

  std::array<QTreeWidgetItem*, OptionsPageCount> nodes{};
  for (int i = 0; i < OptionsPageCount; ++i) {
    const TNavigationNode& node = Navigation[static_cast<size_t>(i)];
    auto* page = new QWidget(PgCtrl);
    page->setObjectName(QLatin1String(node.pageName));
    page->setProperty("HelpContext", node.helpContext);
    auto* layout = new QVBoxLayout(page);
    auto* caption = new QLabel(QLatin1String(node.pageCaption), page);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    layout->addWidget(caption);
    auto* content = new QVBoxLayout;
    layout->addLayout(content);
    layout->addStretch(1);
    // Stored as QObject* so that a QVariant can carry it; PageLayout casts it back.
    page->setProperty("ContentLayout", QVariant::fromValue(static_cast<QObject*>(content)));
    PgCtrl->addWidget(page);
    if (!node.caption) continue;
    auto* item = node.parent < 0 ? new QTreeWidgetItem(TreeView1)
                                 : new QTreeWidgetItem(nodes[static_cast<size_t>(node.parent)]);
    item->setText(0, QLatin1String(node.caption));
    item->setData(0, Qt::UserRole, i);
    nodes[static_cast<size_t>(i)] = item;
  }
  // Connected before the first item is selected below, so that selection already goes through
  // TreeView1Change.
  connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this] { TreeView1Change(); });

  HelpBut = Named(new QPushButton(QStringLiteral("&Help"), this), "HelpBut");
  SaveNowBut = Named(new QPushButton(QStringLiteral("Save Settings Now"), this), "SaveNowBut");
  RevertBut = Named(new QPushButton(QStringLiteral("Load Settings"), this), "RevertBut");
  CancelBut = Named(new QPushButton(QStringLiteral("Close"), this), "CancelBut");
  for (QPushButton* button : {HelpBut, SaveNowBut, RevertBut, CancelBut})
    button->setAutoDefault(false);
  connect(HelpBut, &QPushButton::clicked, this, [this] { HelpButClick(); });
  connect(SaveNowBut, &QPushButton::clicked, this, [this] { SaveNowButClick(); });
  connect(RevertBut, &QPushButton::clicked, this, [this] { RevertButClick(); });
  // Closing only hides the dialog and undoes nothing: settings already stored by the handlers stay
  // changed.
  connect(CancelBut, &QPushButton::clicked, this, [this] { hide(); });
  auto* help = new QShortcut(QKeySequence::HelpContents, this);
  connect(help, &QShortcut::activated, this, [this] { HelpButClick(); });

  auto* body = new QHBoxLayout;
  body->addWidget(TreeView1);
  body->addWidget(PgCtrl, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(HelpBut);
  buttons->addStretch(1);
  buttons->addWidget(SaveNowBut);
  buttons->addWidget(RevertBut);
  buttons->addWidget(CancelBut);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(body, 1);
  layout->addLayout(buttons);

  // The pages and their content layouts must exist by now. The order of these calls is also the
  // order in which FormActivate runs the fills.
  BuildGeneralPages(*this);
  BuildViewPage(*this);
  BuildView2DPage(*this);
  BuildView3DPage(*this);
  BuildDatasetPages(*this);
  BuildObjectPages(*this);
  BuildDigitizingPage(*this);
  BuildStylesPage(*this);
  BuildExportPages(*this);
  BuildHardwarePage(*this);
  BuildColourMapPage(*this);
  BuildCodeEditorPage(*this);

  TreeView1->setCurrentItem(nodes[0]);
  // A fixed border: the design size, or the pages' minimum where that is larger.
  layout->activate();
  // With a minimum of 720 by 500, for example, the 692 by 581 set above grows to 720 by 581.
  setFixedSize(size().expandedTo(minimumSizeHint()));
}

TQXOptions::~TQXOptions() = default;

QWidget* TQXOptions::Page(TOptionsPage page) const
{
  return PgCtrl->widget(page);
}

QVBoxLayout* TQXOptions::PageLayout(TOptionsPage page) const
{
  // The cast holds only because the constructor puts a QVBoxLayout into this property on each
  // page.
  return static_cast<QVBoxLayout*>(Page(page)->property("ContentLayout").value<QObject*>());
}

void TQXOptions::OnFill(std::function<void()> fill)
{
  fills_.push_back(std::move(fill));
}

void TQXOptions::OnFilled(std::function<void()> after)
{
  afterFills_.push_back(std::move(after));
}

// Runs the fills in order of registration. Setting a control can emit its change signal, so
// Updating must stay raised throughout, or half-filled pages would write old control values back
// into the settings. The second list runs once the flag is down, so signals raised there do reach
// the handlers.
void TQXOptions::FormActivate()
{
  TWaitCursor wait;
  Updating = true;
  for (const auto& fill : fills_) fill();
  Updating = false;
  for (const auto& after : afterFills_) after();
}

void TQXOptions::TreeView1Change()
{
  const QTreeWidgetItem* item = TreeView1->currentItem();
  if (!item) return;
  PgCtrl->setCurrentIndex(item->data(0, Qt::UserRole).toInt());
}

void TQXOptions::HelpButClick()
{
  const int context = PgCtrl->currentWidget()->property("HelpContext").toInt();
  MainServices().ShowHelpTopic(context != 0 ? context : DialogHelpContext);
}

void TQXOptions::SaveNowButClick()
{
  int result = -1;
  {
    // Scoped so that the wait cursor object is gone before the message opens; the same holds in
    // RevertButClick.
    TWaitCursor wait;
    result = OptionsHost().WriteSettings(false);
  }
  if (result == 0)
    ShowTaskMessage(this, QStringLiteral("Settings were saved."), QString(), tdiNone, tcbClose);
}

// Reads the settings first, then refills the controls from them. The fills run under Updating, so
// guarded handlers do none of their follow-up work; the calls after FormActivate refresh the rest
// of the program instead.
void TQXOptions::RevertButClick()
{
  {
    TWaitCursor wait;
    TOptionsHost& host = OptionsHost();
    host.ReadSettings();
    FormActivate();
    host.UpdatePrinterData();
    host.Rebuild3DFont();
    // Reads the check box, so it must come after the refill; without such a box the call is
    // skipped.
    if (auto* lifeSize = findChild<QCheckBox*>(QStringLiteral("ShowLifeCB")))
      host.SetAutoLifeSize(lifeSize->isChecked());
    MainServices().UpdateIconArea();
    MainServices().DrawDisplay();
    host.UpdateScriptEditor();
  }
  ShowTaskMessage(this, QStringLiteral("Settings were read from file."), QString(), tdiNone,
                  tcbClose);
}

void TQXOptions::showEvent(QShowEvent* event)
{
  TreeView1->expandAll();
  TBaseForm::showEvent(event);
}

bool TQXOptions::event(QEvent* event)
{
  if (event->type() == QEvent::WindowActivate) FormActivate();
  return TBaseForm::event(event);
}

void OptionsRedraw()
{
  MainServices().DrawDisplay();
}

QCheckBox* BoundCheck(TQXOptions& dialog, QWidget* parent, const char* name, const QString& caption,
                      bool& value, std::function<void()> after)
{
  auto* box = Named(new QCheckBox(caption, parent), name);
  dialog.OnFill([box, &value] { box->setChecked(value); });
  QObject::connect(box, &QCheckBox::toggled, box,
                   [&dialog, &value, after = std::move(after)](bool checked) {
                     // A fill that flips the box also emits toggled; without this test it would
                     // store and run the follow-up, such as a redraw, during activation.
                     if (dialog.Updating) return;
                     value = checked;
                     if (after) after();
                   });
  return box;
}

QComboBox* BoundCombo(TQXOptions& dialog, QWidget* parent, const char* name,
                      const QStringList& items, std::function<int()> read,
                      std::function<void(int)> store)
{
  auto* combo = Named(new QComboBox(parent), name);
  // Must come before the connect below: adding items to an empty list selects item 0 and signals
  // it, which would store 0 over the setting, as Updating is still false while the dialog is
  // built.
  combo->addItems(items);
  dialog.OnFill([combo, read = std::move(read)] { combo->setCurrentIndex(read()); });
  QObject::connect(combo, &QComboBox::currentIndexChanged, combo,
                   [&dialog, store = std::move(store)](int index) {
                     // An index outside the list, say 9 among five items, clears the selection and
                     // reports -1; that value is never passed to store, so the setting keeps its
                     // 9.
                     if (dialog.Updating || index < 0) return;
                     store(index);
                   });
  return combo;
}

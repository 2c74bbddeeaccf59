/*
 * Shows a set of templates as a tree and follows the links between their elements.
 * ShowTemplateBrowser stores the templates and runs the window modally; the show event then builds
 * the tree. A change of the current tree node runs TreeView1Change, which refills the header, the
 * two property grids and the list of referring elements. Clicks on element nodes and on property
 * links also go through Visit, which appends to theHistory before GotoElement moves the tree, and
 * Back pops that list. Tree nodes, cells and list items carry raw element pointers, so the
 * templates must outlive the showing.
 */
#include "ui/editors/browser/template_browser_form.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <algorithm>

#include "document/elements/xray_element.h"
#include "document/traced/sliding_group.h"
#include "document/tracing/xray_type.h"
#include "framework/widgets/control_helpers.h"
#include "ui/editors/browser/template_browser_icons.h"
#include "ui/editors/browser/template_browser_rows.h"

namespace {

// One role, two meanings: tree leaves, ValueGrid cells and RefLB items keep an element pointer
// here, while PropGrid cells keep 1 for a sub-row and 0 otherwise.
constexpr int kElementRole = Qt::UserRole;
// Set on the top-level nodes alone; TreeView1Change climbs to it to learn which template an
// element belongs to.
constexpr int kTemplateRole = Qt::UserRole + 1;
// Depth in the tree: 0 is a template, 1 a category, 2 an element.
constexpr int kLevelElement = 2;
constexpr int kIconRole = Qt::UserRole + 2;  // the image index of a node or link

// Property names on the button face, framed; sub-rows indented.
class TPropertyNameDelegate : public QStyledItemDelegate {
public:
  TPropertyNameDelegate(QObject* parent, int propertyIndent, int subRowIndent)
      : QStyledItemDelegate(parent), indent_{propertyIndent, subRowIndent}
  {}
  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override
  {
    // Starting one pixel up and left lets the frame overlap the line of the neighbouring cell
    // instead of drawing a double border.
    const QRect cell = option.rect.adjusted(-1, -1, 0, 0);
    p->save();
    p->fillRect(cell, option.palette.button());
    p->setPen(option.palette.color(QPalette::Mid));
    p->drawRect(cell);
    p->setPen(option.palette.color(QPalette::WindowText));
    const int indent = indent_[index.data(kElementRole).toInt() == 1 ? 1 : 0];
    p->drawText(option.rect.adjusted(indent, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                index.data().toString());
    p->restore();
  }

private:
  // Left indents in pixels: [0] for a property, [1] for a sub-row.
  int indent_[2];
};

// Values on white, framed: plain ones in black, links in blue after their element's image.
class TPropertyValueDelegate : public QStyledItemDelegate {
public:
  TPropertyValueDelegate(QObject* parent, int gap) : QStyledItemDelegate(parent), gap_(gap) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override
  {
    const QRect cell = option.rect.adjusted(-1, -1, 0, 0);
    p->save();
    p->fillRect(cell, Qt::white);
    p->setPen(option.palette.color(QPalette::Mid));
    p->drawRect(cell);
    const QRect r = option.rect;
    // AddRow stores a pointer for links alone; for a plain value the missing data converts to
    // null.
    const bool link = index.data(kElementRole).value<void*>() != nullptr;
    int left = r.left() + gap_;
    if (link) {
      const QPixmap icon = BrowserIcon(index.data(kIconRole).toInt());
      p->drawPixmap(r.left(), r.top() + (r.height() - icon.height()) / 2, icon);
      left = r.left() + BrowserIconSide + gap_;
    }
    p->setPen(link ? QColor(Qt::blue) : QColor(Qt::black));
    p->drawText(QRect(left, r.top(), r.right() - left, r.height()),
                Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
    p->restore();
  }

private:
  int gap_;
};

// The cast back from void* is unchecked, so what is stored under kElementRole must have been a
// TXRayElement pointer. Template and category nodes store none and give null.
TXRayElement* ElementOf(const QTreeWidgetItem* node)
{
  return node ? static_cast<TXRayElement*>(node->data(0, kElementRole).value<void*>()) : nullptr;
}

// Counts the ancestors of a node. Null gives 0, the same as a template node, so having no current
// item can never pass for an element.
int Level(const QTreeWidgetItem* node)
{
  int level = 0;
  for (const QTreeWidgetItem* p = node ? node->parent() : nullptr; p; p = p->parent()) ++level;
  return level;
}

// Cells can be neither edited nor selected, which leaves a click free to mean following a link.
QTableWidget* SingleColumnGrid(QWidget* parent, const char* name)
{
  auto* grid = Named(new QTableWidget(0, 1, parent), name);
  grid->horizontalHeader()->hide();
  grid->verticalHeader()->hide();
  grid->horizontalHeader()->setStretchLastSection(true);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionMode(QAbstractItemView::NoSelection);
  return grid;
}

}  // namespace

TQXRBrowser::TQXRBrowser(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("QXRBrowser"));
  setWindowTitle(QStringLiteral("Template Browser"));
  auto* layout = new QVBoxLayout(this);
  auto* toolBar = Named(new QToolBar(this), "ToolBar1");
  ActionBack = Named(toolBar->addAction(QStringLiteral("Back")), "ActionBack");
  toolBar->addSeparator();
  ActionCopy = Named(toolBar->addAction(QStringLiteral("Copy")), "ActionCopy");
  ActionPaste = Named(toolBar->addAction(QStringLiteral("Paste")), "ActionPaste");
  Named(toolBar->widgetForAction(ActionBack), "ToolButtonBack");
  Named(toolBar->widgetForAction(ActionCopy), "ToolButtonCopy");
  Named(toolBar->widgetForAction(ActionPaste), "ToolButtonPaste");
  layout->addWidget(toolBar);

  auto* splitter = Named(new QSplitter(this), "Splitter1");
  TreeView1 = Named(new QTreeWidget(splitter), "TreeView1");
  TreeView1->setHeaderHidden(true);
  auto* right = new QWidget(splitter);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  auto* header = Named(new QWidget(right), "PanelHeader");
  auto* headerRow = new QHBoxLayout(header);
  headerRow->setContentsMargins(MulDivDPI(4), MulDivDPI(4), MulDivDPI(4), MulDivDPI(4));
  ImageIcon = Named(new QLabel(header), "ImageIcon");
  ImageIcon->setFixedSize(BrowserIconSide, BrowserIconSide);
  HeaderLbl = Named(new QLabel(header), "HeaderLbl");
  QFont bold = HeaderLbl->font();
  bold.setBold(true);
  HeaderLbl->setFont(bold);
  headerRow->addWidget(ImageIcon);
  headerRow->addWidget(HeaderLbl, 1);
  rightLayout->addWidget(header);
  PageControl1 = Named(new QTabWidget(right), "PageControl1");
  auto* tabProp = Named(new QWidget(PageControl1), "TabProp");
  auto* propLayout = new QVBoxLayout(tabProp);
  propLayout->setContentsMargins(0, 0, 0, 0);
  // The panel's splitter stands between the two grids.
  auto* gridPanel = Named(new QSplitter(tabProp), "GridPanel");
  propLayout->addWidget(gridPanel);
  PropGrid = SingleColumnGrid(gridPanel, "PropGrid");
  ValueGrid = SingleColumnGrid(gridPanel, "ValueGrid");
  PropGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  PropGrid->setItemDelegate(new TPropertyNameDelegate(PropGrid, MulDivDPI(4), MulDivDPI(20)));
  ValueGrid->setItemDelegate(new TPropertyValueDelegate(ValueGrid, MulDivDPI(2)));
  PageControl1->addTab(tabProp, QStringLiteral("&Properties"));
  auto* tabRef = Named(new QWidget(PageControl1), "TabRef");
  auto* refLayout = new QVBoxLayout(tabRef);
  refLayout->setContentsMargins(0, 0, 0, 0);
  RefLB = Named(new QListWidget(tabRef), "RefLB");
  RefLB->setIconSize(QSize(BrowserIconSide, BrowserIconSide));
  RefLB->setUniformItemSizes(true);
  refLayout->addWidget(RefLB);
  PageControl1->addTab(tabRef, QStringLiteral("&Referenced by"));
  PageControl1->setCurrentIndex(1);
  rightLayout->addWidget(PageControl1);
  layout->addWidget(splitter);
  resize(700, 480);

  // Fires for mouse, keyboard and GotoElement alike, so the panels follow every way of moving. The
  // history is left to itemClicked below, otherwise going back would itself be recorded as a
  // visit.
  connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this] { TreeView1Change(); });
  connect(TreeView1, &QTreeWidget::itemClicked, this, [this] {
    if (Level(TreeView1->currentItem()) == kLevelElement) Visit(SelectedElement());
  });
  // Visit may move the tree, which refills ValueGrid and deletes the clicked item. The element
  // pointer is therefore read first, and item must not be used after the call.
  connect(ValueGrid, &QTableWidget::cellClicked, this, [this](int row, int) {
    if (QTableWidgetItem* item = ValueGrid->item(row, 0))
      if (auto* e = static_cast<TXRayElement*>(item->data(kElementRole).value<void*>())) Visit(e);
  });
  // The hand points at values that lead to an element.
  ValueGrid->setMouseTracking(true);
  // Without mouse tracking this signal would come only while a button is held. The cursor is set
  // on the viewport because that is the widget under the pointer.
  connect(ValueGrid, &QTableWidget::cellEntered, this, [this](int row, int) {
    const QTableWidgetItem* item = ValueGrid->item(row, 0);
    const bool link = item && item->data(kElementRole).value<void*>();
    ValueGrid->viewport()->setCursor(link ? Qt::PointingHandCursor : Qt::ArrowCursor);
  });
  // ValueGrid leads and PropGrid, whose own bar is hidden, follows. Equal scroll values mean equal
  // rows only because AddRow gives both grids the same rows and heights.
  connect(ValueGrid->verticalScrollBar(), &QScrollBar::valueChanged, PropGrid->verticalScrollBar(),
          &QScrollBar::setValue);
  // Calls GotoElement and not Visit, so a jump from this list adds nothing to theHistory.
  connect(RefLB, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    GotoElement(static_cast<TXRayElement*>(item->data(kElementRole).value<void*>()));
  });
  connect(ActionBack, &QAction::triggered, this, &TQXRBrowser::ActionBackExecute);
}

// With "Yes|No" the bar is at 3: true takes the first 3 characters, "Yes", and false what starts
// at 4, "No". Without a bar, true gives the whole text and false an empty one.
std::string TQXRBrowser::BoolToString(bool aB, const std::string& aStr)
{
  const size_t bar = aStr.find('|');
  if (bar == std::string::npos) return aB ? aStr : std::string();
  return aB ? aStr.substr(0, bar) : aStr.substr(bar + 1);
}

// The window is reused, so the history and the copied element of an earlier showing are dropped
// before the tree is built from theTypes.
void TQXRBrowser::showEvent(QShowEvent* event)
{
  TBaseForm::showEvent(event);
  elemToCopy = nullptr;
  theHistory.clear();
  FillTree();
  UpdateActionsMenus();
}

// Lets go of the template and element pointers at closing, because the window object lives on
// while the templates may change. theTypes is emptied too and has to be set again before the next
// exec.
void TQXRBrowser::done(int result)
{
  theHistory.clear();
  theTypes.clear();
  elemToCopy = nullptr;
  TreeView1->clear();
  TBaseForm::done(result);
}

// Builds template, category and element levels. Inserting at the top reverses the order: templates
// A, B are listed as B, A. A category gets its node even when it has no elements.
void TQXRBrowser::FillTree()
{
  TreeView1->clear();
  for (TXRayType* type : theTypes) {
    // Each template goes before the ones already listed.
    auto* node = new QTreeWidgetItem(QStringList(Q(type->name)));
    node->setIcon(0, BrowserIcon(200));
    node->setData(0, kTemplateRole, QVariant::fromValue(static_cast<void*>(type)));
    TreeView1->insertTopLevelItem(0, node);
    for (const TBrowserCategory& c : kBrowserCategories) {
      auto* category = new QTreeWidgetItem(node, QStringList(QString::fromLatin1(c.caption)));
      const QPixmap icon = BrowserIcon(c.icon);
      category->setIcon(0, icon);
      for (const auto& e : type->ElementList(c.kind)) {
        auto* leaf = new QTreeWidgetItem(category, QStringList(Q(e->name)));
        leaf->setIcon(0, icon);
        leaf->setData(0, kElementRole, QVariant::fromValue(static_cast<void*>(e.get())));
      }
    }
    node->setExpanded(true);
  }
}

TXRayElement* TQXRBrowser::SelectedElement() const
{
  const QTreeWidgetItem* node = TreeView1->currentItem();
  return Level(node) == kLevelElement ? ElementOf(node) : nullptr;
}

// Rebuilds the right-hand side for the current node. Template and category nodes, or no node at
// all, clear the header and the list and leave one blank property row.
void TQXRBrowser::TreeView1Change()
{
  RefLB->clear();
  ImageIcon->clear();
  TXRayElement* elem = SelectedElement();
  if (elem) {
    HeaderLbl->setText(Q(elem->name));
    ImageIcon->setPixmap(TreeView1->currentItem()->icon(0).pixmap(BrowserIconSide));
    // Climbs from the element over its category to the template node; references are searched in
    // that template only.
    QTreeWidgetItem* top = TreeView1->currentItem();
    while (top->parent()) top = top->parent();
    auto* type = static_cast<TXRayType*>(top->data(0, kTemplateRole).value<void*>());
    FillProperties(elem);
    if (type)
      for (TXRayElement* e : ElementsReferring(*type, elem)) {
        auto* item = new QListWidgetItem(BrowserIcon(CategoryIconIndex(e->ElementType())),
                                         Q(e->name), RefLB);
        item->setForeground(Qt::blue);
        item->setData(kElementRole, QVariant::fromValue(static_cast<void*>(e)));
      }
  } else {
    HeaderLbl->clear();
    FillProperties(nullptr);
  }
  UpdateActionsMenus();
}

// Appends one row to both grids at the same index. Names and values are matched by row number
// alone, so neither grid may gain or lose a row by itself.
void TQXRBrowser::AddRow(const std::string& name, bool subRow, const std::string& value,
                         TXRayElement* link, int icon)
{
  const int row = PropGrid->rowCount();
  PropGrid->setRowCount(row + 1);
  ValueGrid->setRowCount(row + 1);
  auto* nameItem = new QTableWidgetItem(Q(name));
  nameItem->setData(kElementRole, subRow ? 1 : 0);
  PropGrid->setItem(row, 0, nameItem);
  auto* valueItem = new QTableWidgetItem(Q(value));
  if (link) {
    valueItem->setForeground(Qt::blue);
    valueItem->setData(kElementRole, QVariant::fromValue(static_cast<void*>(link)));
    valueItem->setData(kIconRole, icon);
  }
  ValueGrid->setItem(row, 0, valueItem);
  const int height = ValueGrid->verticalHeader()->defaultSectionSize();
  // A link row must hold its image: a default height of 18 grows to 20, while one of 30 stays as
  // it is.
  const int rowHeight = link ? std::max(height, BrowserIconSide) : height;
  PropGrid->setRowHeight(row, rowHeight);
  ValueGrid->setRowHeight(row, rowHeight);
}

void TQXRBrowser::FillProperties(TXRayElement* aElem)
{
  PropGrid->setRowCount(0);
  ValueGrid->setRowCount(0);
  if (!aElem) {
    AddRow("", false, "", nullptr, 0);
    return;
  }
  // The points of a sliding group show how each may slide.
  const auto* group = dynamic_cast<const TXRSlidingGroup*>(aElem);
  for (const TBrowserRow& r : ElementProperties(*aElem)) {
    int icon = 0;
    if (r.link && group) {
      // The place of a point in the group selects its sliding mode: mode 1 gives image 215. A
      // place beyond slidingModes gives -1 and so image 218. A point listed twice shows the mode
      // of its first place.
      const auto at = std::find(group->points.begin(), group->points.end(), r.link);
      const size_t i = static_cast<size_t>(at - group->points.begin());
      icon = SlidingModeIconIndex(i < group->slidingModes.size() ? group->slidingModes[i] : -1);
    } else if (r.link) {
      icon = CategoryIconIndex(r.link->ElementType());
    }
    AddRow(r.name, r.subRow, r.value, r.link, icon);
  }
}

void TQXRBrowser::UpdateActionsMenus()
{
  ActionPaste->setEnabled(elemToCopy != nullptr);
  ActionCopy->setEnabled(SelectedElement() != nullptr);
}

// Walks the tree and compares pointers, not names. Making the node current triggers
// TreeView1Change, which updates the panels; when no node matches, the selection stays.
void TQXRBrowser::GotoElement(TXRayElement* aElem)
{
  if (!aElem) return;
  for (QTreeWidgetItemIterator it(TreeView1); *it; ++it)
    if (Level(*it) == kLevelElement && ElementOf(*it) == aElem) {
      TreeView1->setCurrentItem(*it);
      TreeView1->setFocus();
      return;
    }
}

// The last history entry is the latest visit, and repeated clicks on one element are recorded each
// time.
void TQXRBrowser::Visit(TXRayElement* aElem)
{
  if (!aElem) return;
  theHistory.push_back(aElem);
  ActionBack->setEnabled(true);
  GotoElement(aElem);
}

// After visits to A and then B, the first call drops B and shows A; the second drops A, disables
// Back and leaves the tree on A. The button can still be enabled from an earlier showing while the
// history is empty, hence the first test.
void TQXRBrowser::ActionBackExecute()
{
  if (theHistory.empty()) return;
  theHistory.pop_back();
  if (theHistory.empty())
    ActionBack->setEnabled(false);
  else
    GotoElement(theHistory.back());
}

// theTypes must be set before exec, since showing the window builds the tree from it. The call
// returns when the window closes.
void ShowTemplateBrowser(QWidget* owner, const std::vector<TXRayType*>& types)
{
  TQXRBrowser& browser = KeptForm<TQXRBrowser>(owner);
  browser.theTypes = types;
  browser.exec();
}

#include "ui/editors/browser/template_browser_form.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include "document/elements/xray_element.h"
#include "document/tracing/xray_type.h"
#include "framework/widgets/control_helpers.h"
#include "ui/editors/browser/template_browser_rows.h"

namespace {

constexpr int kElementRole = Qt::UserRole;
constexpr int kTemplateRole = Qt::UserRole + 1;
constexpr int kLevelElement = 2;

TXRayElement* ElementOf(const QTreeWidgetItem* node)
{
  return node ? static_cast<TXRayElement*>(node->data(0, kElementRole).value<void*>()) : nullptr;
}

int Level(const QTreeWidgetItem* node)
{
  int level = 0;
  for (const QTreeWidgetItem* p = node ? node->parent() : nullptr; p; p = p->parent()) ++level;
  return level;
}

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
  layout->addWidget(toolBar);

  auto* splitter = Named(new QSplitter(this), "Splitter1");
  TreeView1 = Named(new QTreeWidget(splitter), "TreeView1");
  TreeView1->setHeaderHidden(true);
  auto* right = new QWidget(splitter);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  HeaderLbl = Named(new QLabel(right), "HeaderLbl");
  QFont bold = HeaderLbl->font();
  bold.setBold(true);
  HeaderLbl->setFont(bold);
  rightLayout->addWidget(HeaderLbl);
  PageControl1 = Named(new QTabWidget(right), "PageControl1");
  auto* gridPanel = Named(new QSplitter(PageControl1), "GridPanel");
  PropGrid = SingleColumnGrid(gridPanel, "PropGrid");
  ValueGrid = SingleColumnGrid(gridPanel, "ValueGrid");
  PropGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  PageControl1->addTab(gridPanel, QStringLiteral("&Properties"));
  RefLB = Named(new QListWidget(PageControl1), "RefLB");
  PageControl1->addTab(RefLB, QStringLiteral("&Referenced by"));
  PageControl1->setCurrentIndex(1);
  rightLayout->addWidget(PageControl1);
  layout->addWidget(splitter);
  resize(700, 480);

  connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this] { TreeView1Change(); });
  connect(TreeView1, &QTreeWidget::itemClicked, this, [this] {
    if (Level(TreeView1->currentItem()) == kLevelElement) Visit(SelectedElement());
  });
  connect(ValueGrid, &QTableWidget::cellClicked, this, [this](int row, int) {
    if (QTableWidgetItem* item = ValueGrid->item(row, 0))
      if (auto* e = static_cast<TXRayElement*>(item->data(kElementRole).value<void*>())) Visit(e);
  });
  // The hand points at values that lead to an element.
  ValueGrid->setMouseTracking(true);
  connect(ValueGrid, &QTableWidget::cellEntered, this, [this](int row, int) {
    const QTableWidgetItem* item = ValueGrid->item(row, 0);
    const bool link = item && item->data(kElementRole).value<void*>();
    ValueGrid->viewport()->setCursor(link ? Qt::PointingHandCursor : Qt::ArrowCursor);
  });
  connect(ValueGrid->verticalScrollBar(), &QScrollBar::valueChanged, PropGrid->verticalScrollBar(),
          &QScrollBar::setValue);
  connect(RefLB, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    GotoElement(static_cast<TXRayElement*>(item->data(kElementRole).value<void*>()));
  });
  connect(ActionBack, &QAction::triggered, this, &TQXRBrowser::ActionBackExecute);
}

std::string TQXRBrowser::BoolToString(bool aB, const std::string& aStr)
{
  const size_t bar = aStr.find('|');
  if (bar == std::string::npos) return aB ? aStr : std::string();
  return aB ? aStr.substr(0, bar) : aStr.substr(bar + 1);
}

void TQXRBrowser::showEvent(QShowEvent* event)
{
  TBaseForm::showEvent(event);
  elemToCopy = nullptr;
  theHistory.clear();
  FillTree();
  UpdateActionsMenus();
}

void TQXRBrowser::done(int result)
{
  theHistory.clear();
  theTypes.clear();
  elemToCopy = nullptr;
  TreeView1->clear();
  TBaseForm::done(result);
}

void TQXRBrowser::FillTree()
{
  TreeView1->clear();
  for (TXRayType* type : theTypes) {
    // Each template goes before the ones already listed.
    auto* node = new QTreeWidgetItem(QStringList(Q(type->name)));
    node->setData(0, kTemplateRole, QVariant::fromValue(static_cast<void*>(type)));
    TreeView1->insertTopLevelItem(0, node);
    for (const TBrowserCategory& c : kBrowserCategories) {
      auto* category = new QTreeWidgetItem(node, QStringList(QString::fromLatin1(c.caption)));
      for (const auto& e : type->ElementList(c.kind)) {
        auto* leaf = new QTreeWidgetItem(category, QStringList(Q(e->name)));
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

void TQXRBrowser::TreeView1Change()
{
  RefLB->clear();
  TXRayElement* elem = SelectedElement();
  if (elem) {
    HeaderLbl->setText(Q(elem->name));
    QTreeWidgetItem* top = TreeView1->currentItem();
    while (top->parent()) top = top->parent();
    auto* type = static_cast<TXRayType*>(top->data(0, kTemplateRole).value<void*>());
    FillProperties(elem);
    if (type)
      for (TXRayElement* e : ElementsReferring(*type, elem)) {
        auto* item = new QListWidgetItem(Q(e->name), RefLB);
        item->setForeground(Qt::blue);
        item->setData(kElementRole, QVariant::fromValue(static_cast<void*>(e)));
      }
  } else {
    HeaderLbl->clear();
    FillProperties(nullptr);
  }
  UpdateActionsMenus();
}

void TQXRBrowser::AddRow(const std::string& name, bool subRow, const std::string& value,
                         TXRayElement* link)
{
  const int row = PropGrid->rowCount();
  PropGrid->setRowCount(row + 1);
  ValueGrid->setRowCount(row + 1);
  auto* nameItem = new QTableWidgetItem((subRow ? QStringLiteral("    ") : QString()) + Q(name));
  nameItem->setData(kElementRole, subRow ? 1 : 0);
  PropGrid->setItem(row, 0, nameItem);
  auto* valueItem = new QTableWidgetItem(Q(value));
  if (link) {
    valueItem->setForeground(Qt::blue);
    valueItem->setData(kElementRole, QVariant::fromValue(static_cast<void*>(link)));
  }
  ValueGrid->setItem(row, 0, valueItem);
}

void TQXRBrowser::FillProperties(TXRayElement* aElem)
{
  PropGrid->setRowCount(0);
  ValueGrid->setRowCount(0);
  if (!aElem) {
    AddRow("", false, "", nullptr);
    return;
  }
  for (const TBrowserRow& r : ElementProperties(*aElem)) AddRow(r.name, r.subRow, r.value, r.link);
}

void TQXRBrowser::UpdateActionsMenus()
{
  ActionPaste->setEnabled(elemToCopy != nullptr);
  ActionCopy->setEnabled(SelectedElement() != nullptr);
}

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

void TQXRBrowser::Visit(TXRayElement* aElem)
{
  if (!aElem) return;
  theHistory.push_back(aElem);
  ActionBack->setEnabled(true);
  GotoElement(aElem);
}

void TQXRBrowser::ActionBackExecute()
{
  if (theHistory.empty()) return;
  theHistory.pop_back();
  if (theHistory.empty())
    ActionBack->setEnabled(false);
  else
    GotoElement(theHistory.back());
}

void ShowTemplateBrowser(QWidget* owner, const std::vector<TXRayType*>& types)
{
  TQXRBrowser* browser = CreateForm<TQXRBrowser>(owner);
  browser->theTypes = types;
  browser->exec();
  delete browser;
}

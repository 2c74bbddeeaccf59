#include "ui/editors/browser/template_paste_form.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "document/elements/xray_element.h"
#include "document/tracing/xray_type.h"
#include "framework/program/services.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/help_key.h"
#include "ui/editors/browser/template_browser_icons.h"

namespace {

constexpr int kHelpContext = 126;
const char* const kCreateNew = "<- create new ->";

}  // namespace

TTemplatePasteForm::TTemplatePasteForm(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("TemplatePasteForm"));
  setWindowTitle(QStringLiteral("Template Paste"));
  auto* layout = new QVBoxLayout(this);
  MainGrid = Named(new QTableWidget(0, 3, this), "MainGrid");
  MainGrid->verticalHeader()->hide();
  MainGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  MainGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  MainGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  MainGrid->horizontalHeader()->setMinimumSectionSize(BrowserIconSide);
  layout->addWidget(MainGrid);
  MainCB = Named(new QComboBox(MainGrid->viewport()), "MainCB");
  MainCB->setMaxVisibleItems(16);
  MainCB->hide();
  auto* buttons = new QDialogButtonBox(this);
  Named(buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole), "OKBut")
      ->setDefault(true);
  Named(buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole), "CancelBut");
  Named(buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole), "HelpBut");
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(buttons, &QDialogButtonBox::helpRequested, this,
          [] { MainServices().ShowHelpTopic(kHelpContext); });
  AddHelpKey(this, kHelpContext);
  connect(MainGrid, &QTableWidget::currentCellChanged, this, [this] { PlaceCombo(); });
  connect(MainGrid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { PlaceCombo(); });
  connect(MainGrid->horizontalScrollBar(), &QScrollBar::valueChanged, this,
          [this] { PlaceCombo(); });
  connect(MainCB, &QComboBox::activated, this, &TTemplatePasteForm::MainCBChange);
  resize(520, 320);
}

void TTemplatePasteForm::FormCreate()
{
  TBaseForm::FormCreate();
  const int rowHeight = MainCB->sizeHint().height();
  MainGrid->verticalHeader()->setDefaultSectionSize(rowHeight);
  // The grid shows whole rows: the window loses what a part row would take.
  layout()->activate();
  const int rowsArea = MainGrid->height() - 2 * MainGrid->frameWidth() -
                       MainGrid->horizontalHeader()->sizeHint().height();
  resize(width(), height() - rowsArea % rowHeight);
}

void TTemplatePasteForm::showEvent(QShowEvent* event)
{
  TBaseForm::showEvent(event);
  FillGrid();
}

void TTemplatePasteForm::resizeEvent(QResizeEvent* event)
{
  TBaseForm::resizeEvent(event);
  const int icon = BrowserIconSide * 3 / 2;
  MainGrid->setColumnWidth(0, icon);
  const int rest = MainGrid->viewport()->width() - icon - 3 * MainGrid->lineWidth();
  MainGrid->setColumnWidth(1, rest / 2);
  MainGrid->setColumnWidth(2, rest / 2);
  PlaceCombo();
}

void TTemplatePasteForm::FillGrid()
{
  filling_ = true;
  bList.resize(aList.size(), nullptr);
  MainGrid->clearContents();
  MainGrid->setRowCount(int(aList.size()));
  MainGrid->setHorizontalHeaderLabels({QString(), aTemplate ? Q(aTemplate->name) : QString(),
                                       bTemplate ? Q(bTemplate->name) : QString()});
  for (size_t i = 0; i < aList.size(); ++i) {
    const int row = int(i);
    const TElementType kind = aList[i]->ElementType();
    auto* picture = new QLabel(MainGrid);
    picture->setPixmap(BrowserIcon(CategoryIconIndex(kind)));
    picture->setAlignment(Qt::AlignCenter);
    picture->setToolTip(Q(ElementListName(kind)));
    MainGrid->setItem(row, 0, new QTableWidgetItem);
    MainGrid->setCellWidget(row, 0, picture);
    MainGrid->setItem(row, 1, new QTableWidgetItem(Q(aList[i]->name)));
    MainGrid->setItem(row, 2, new QTableWidgetItem(bList[i] ? Q(bList[i]->name) : kCreateNew));
  }
  filling_ = false;
  MainCB->hide();
}

void TTemplatePasteForm::PlaceCombo()
{
  const int row = MainGrid->currentRow();
  if (filling_ || row < 0 || size_t(row) >= aList.size() || MainGrid->currentColumn() != 2 ||
      !bTemplate) {
    MainCB->hide();
    return;
  }
  const QRect cell = MainGrid->visualRect(MainGrid->model()->index(row, 2));
  if (!MainGrid->viewport()->rect().intersects(cell)) {
    MainCB->hide();
    return;
  }
  const TElementType kind = aList[size_t(row)]->ElementType();
  QSignalBlocker block(MainCB);
  MainCB->clear();
  MainCB->addItem(kCreateNew);
  QStringList names;
  for (const auto& e : bTemplate->ElementList(kind)) names << Q(e->name);
  names.sort();
  MainCB->addItems(names);
  const TXRayElement* target = bList[size_t(row)];
  MainCB->setCurrentIndex(target ? std::max(0, MainCB->findText(Q(target->name))) : 0);
  MainCB->setGeometry(cell);
  MainCB->show();
  MainCB->raise();
}

void TTemplatePasteForm::MainCBChange(int index)
{
  const int row = MainGrid->currentRow();
  if (row < 0 || size_t(row) >= aList.size() || index < 0) return;
  const QString text = MainCB->itemText(index);
  MainGrid->item(row, 2)->setText(text);
  MainCB->hide();
  MainGrid->setFocus();
  bList[size_t(row)] =
      index == 0 ? nullptr
                 : bTemplate->FindElement(text.toStdString(), aList[size_t(row)]->ElementType());
}

bool ChoosePasteTargets(QWidget* owner, const std::vector<TXRayElement*>& sources,
                        std::vector<TXRayElement*>& targets, TXRayType& from, TXRayType& to)
{
  TTemplatePasteForm* form = CreateForm<TTemplatePasteForm>(owner);
  form->setAttribute(Qt::WA_DeleteOnClose, false);
  form->aList = sources;
  form->bList = targets;
  form->aTemplate = &from;
  form->bTemplate = &to;
  const bool ok = form->exec() == QDialog::Accepted;
  if (ok) targets = form->bList;
  delete form;
  return ok;
}

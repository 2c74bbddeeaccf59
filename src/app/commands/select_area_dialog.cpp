/*
 * Lets the user pick any number of names from two lists in one modal dialog. Execute fills both
 * lists from the caller's names, preselects the earlier choice, and after OK replaces that choice
 * with what is selected. Names travel as plain text in both directions, so the text itself is the
 * key that ties a list row to the caller's data.
 */
#include "app/commands/select_area_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/program/services.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/help_key.h"

namespace {

QListWidget* AreaList(QWidget* owner, const char* name)
{
  auto* list = Named(new QListWidget(owner), name);
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  return list;
}

QPushButton* PlainButton(QWidget* owner, const char* name, const char* caption)
{
  auto* button = Named(new QPushButton(QString::fromUtf8(caption), owner), name);
  button->setAutoDefault(false);
  return button;
}

// The names sorted without regard to case, each chosen when it is in `chosen`.
void Fill(QListWidget* list, const std::vector<std::string>& names,
          const std::vector<std::string>& chosen)
{
  QStringList sorted;
  for (const std::string& name : names) sorted << Q(name);
  // The stable sort keeps names that differ only in case in the order they were given: b, A, a
  // becomes A, a, b.
  std::stable_sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
  });
  list->clear();
  list->addItems(sorted);
  for (int i = 0; i < list->count(); ++i) {
    const std::string name = list->item(i)->text().toStdString();
    // Unlike the sort, this match is case-sensitive. A chosen name that is not in the list selects
    // nothing and is therefore gone from the result after OK.
    list->item(i)->setSelected(std::find(chosen.begin(), chosen.end(), name) != chosen.end());
  }
}

// Names come back in list order, not in the order they were clicked.
std::vector<std::string> Chosen(const QListWidget* list)
{
  std::vector<std::string> names;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->isSelected()) names.push_back(list->item(i)->text().toStdString());
  return names;
}

}  // namespace

TSelectArea::TSelectArea(QWidget* owner) : TBaseForm(owner)
{
  setObjectName("SelectArea");
  setWindowTitle("Select Area");
  AreasLB = AreaList(this, "AreasLB");
  PointsLB = AreaList(this, "PointsLB");
  auto* areasLabel = new QLabel("Areas:", this);
  areasLabel->setBuddy(AreasLB);
  auto* pointsLabel = new QLabel("Additional Points and Curves:", this);
  pointsLabel->setBuddy(PointsLB);
  OKBut = PlainButton(this, "OKBut", "OK");
  OKBut->setDefault(true);
  CancelBut = PlainButton(this, "CancelBut", "Cancel");
  HelpBut = PlainButton(this, "HelpBut", "&Help");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(areasLabel);
  layout->addWidget(AreasLB);
  layout->addWidget(pointsLabel);
  layout->addWidget(PointsLB);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBut);
  buttons->addWidget(CancelBut);
  buttons->addWidget(HelpBut);
  layout->addLayout(buttons);
  // A double click in either list acts as OK for both, so the selection in the other list is
  // returned too.
  for (QListWidget* list : {AreasLB, PointsLB})
    connect(list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  connect(OKBut, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBut, &QPushButton::clicked, this, &TSelectArea::HelpButClick);
  AddHelpKey(this, HelpContext);
  AfterConstruction();
}

// chosenAreas and chosenPoints are both input and output. Cancel leaves them untouched, while OK
// with nothing selected empties them and still answers true.
bool TSelectArea::Execute(const std::vector<std::string>& areas,
                          const std::vector<std::string>& points,
                          std::vector<std::string>& chosenAreas,
                          std::vector<std::string>& chosenPoints)
{
  Fill(AreasLB, areas, chosenAreas);
  Fill(PointsLB, points, chosenPoints);
  CenterInOwner();
  if (exec() != QDialog::Accepted) return false;
  chosenAreas = Chosen(AreasLB);
  chosenPoints = Chosen(PointsLB);
  return true;
}

void TSelectArea::HelpButClick()
{
  MainServices().ShowHelpTopic(HelpContext);
}

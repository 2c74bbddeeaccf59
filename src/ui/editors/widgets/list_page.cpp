/*
 * Builds a tab page with two lists and the buttons between them, and fills lists with element
 * names. MakeListPage connects no signals and registers no drag sources, so the chosen list
 * refuses drops until the caller adds to its acceptedSources. The controls belong to the page; the
 * returned struct only points at them.
 */
#include "ui/editors/widgets/list_page.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "document/elements/xray_element.h"
#include "framework/widgets/control_helpers.h"
#include "ui/editors/widgets/ref_list_box.h"

namespace {

QLabel* Label(QWidget* parent, const char* control, const char* caption)
{
  return Named(new QLabel(QString::fromUtf8(caption), parent),
               (std::string(control) + "Lbl").c_str());
}

}  // namespace

TListPage MakeListPage(QTabWidget* pages, const char* pageName, const char* pageCaption,
                       TNamedList all, const char* includeName, TNamedList in,
                       const char* removeName)
{
  auto* page = Named(new QWidget, pageName);
  pages->addTab(page, QString::fromUtf8(pageCaption));
  TListPage p;
  p.all = Named(new TRefListBox(page), all.name);
  // Sorting moves added names, so a row here need not match the element's position in the vector.
  p.all->setSortingEnabled(true);
  // The TRefListBox constructor turned drops on; the candidates only serve as a source.
  p.all->setAcceptDrops(false);
  p.include = Named(new QPushButton(QStringLiteral("&Include >>"), page), includeName);
  p.in = Named(new TRefListBox(page), in.name);
  p.remove = Named(new QPushButton(QStringLiteral("<< Remo&ve"), page), removeName);
  QLabel* allLabel = Label(page, all.name, all.caption);
  allLabel->setBuddy(p.all);
  QLabel* inLabel = Label(page, in.name, in.caption);
  inLabel->setBuddy(p.in);
  auto* grid = new QGridLayout(page);
  grid->addWidget(allLabel, 0, 0);
  grid->addWidget(inLabel, 0, 2);
  grid->addWidget(p.all, 1, 0, 3, 1);
  grid->addWidget(p.include, 1, 1);
  grid->addWidget(p.remove, 2, 1);
  grid->addWidget(p.in, 1, 2, 3, 1);
  // The spare height goes to row 3, which only the lists span, so the buttons stay at the top.
  grid->setRowStretch(3, 1);
  return p;
}

void FillNameList(QListWidget* list, const std::vector<TXRayElement*>& elements)
{
  list->setUpdatesEnabled(false);
  list->clear();
  for (const TXRayElement* e : elements)
    list->addItem(e ? QString::fromStdString(e->name) : QString());
  SetListBoxHorizontalExtent(list, 0);
  list->setUpdatesEnabled(true);
}

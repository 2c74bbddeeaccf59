/*
 * Edits the variables and drawings of one analysis on two pages, each with a list of candidates
 * and a list of members. Buttons, double clicks and drops end in Include, Remove or Move, which
 * gather rows from the lists and hand the change to the analysis edit functions. MainCBChange then
 * refills the member lists from the analysis, so they show the stored order and are not edited in
 * place. The candidate lists come from the template and are filled in FormActivateExtra.
 */
#include "ui/editors/lists/analyses_form.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "document/analysis/xr_analysis.h"
#include "document/tracing/xray_type.h"
#include "framework/program/services.h"
#include "framework/widgets/control_helpers.h"
#include "ui/editors/widgets/list_page.h"
#include "ui/editors/widgets/ref_list_box.h"
#include "ui/editors/widgets/template_names.h"

TAnalysesForm::TAnalysesForm(QWidget* owner) : TTemplateForm(owner)
{
  setObjectName(QStringLiteral("AnalysesForm"));
  setWindowTitle(QStringLiteral("Analyses"));
  theElementType = xrAnalysis;
  SetHelpContext(107);

  PgCtrl = Named(new QTabWidget(ClientArea()), "PgCtrl");
  auto* client = new QVBoxLayout(ClientArea());
  client->setContentsMargins(0, 0, 0, 0);
  client->addWidget(PgCtrl);

  // The page builder returns its widgets in a struct; they are kept in members because the slots
  // need them later.
  TListPage vars =
      MakeListPage(PgCtrl, "TabVariables", "Varia&bles", {"AllVars", "Avai&lable variables:"},
                   "ButVarInclude", {"InVars", "Variable&s in analysis:"}, "ButVarRemove");
  AllVars = vars.all;
  ButVarInclude = vars.include;
  InVars = vars.in;
  ButVarRemove = vars.remove;
  TListPage graphics =
      MakeListPage(PgCtrl, "TabGraphics", "&Graphics", {"AllGr", "Avai&lable graphics:"},
                   "ButGrInclude", {"InGr", "Graphic&s in analysis:"}, "ButGrRemove");
  AllGr = graphics.all;
  ButGrInclude = graphics.include;
  InGr = graphics.in;
  ButGrRemove = graphics.remove;
  // Each member list names itself as its one drop source, so a drag reorders within a list and
  // does not carry entries from one to another.
  for (TRefListBox* in : {InVars, InGr}) in->acceptedSources = {in};

  connect(ButVarInclude, &QPushButton::clicked, this, &TAnalysesForm::ButVarIncludeClick);
  connect(AllVars, &QListWidget::itemDoubleClicked, this, &TAnalysesForm::ButVarIncludeClick);
  connect(ButVarRemove, &QPushButton::clicked, this, &TAnalysesForm::ButVarRemoveClick);
  connect(InVars, &QListWidget::itemDoubleClicked, this, &TAnalysesForm::ButVarRemoveClick);
  connect(ButGrInclude, &QPushButton::clicked, this, &TAnalysesForm::ButGrIncludeClick);
  connect(AllGr, &QListWidget::itemDoubleClicked, this, &TAnalysesForm::ButGrIncludeClick);
  connect(ButGrRemove, &QPushButton::clicked, this, &TAnalysesForm::ButGrRemoveClick);
  connect(InGr, &QListWidget::itemDoubleClicked, this, &TAnalysesForm::ButGrRemoveClick);
  // The drop point is turned into a row here; InVarsDragDrop works with row numbers alone.
  connect(InVars, &TRefListBox::Dropped, this,
          [this](QWidget*, const QPoint& pos) { InVarsDragDrop(InVars->RowAt(pos)); });
  connect(InGr, &TRefListBox::Dropped, this,
          [this](QWidget*, const QPoint& pos) { InGrDragDrop(InGr->RowAt(pos)); });
}

TXRAnalysis* TAnalysesForm::Analysis() const
{
  // Null when there is no current element or it is of another class; the callers test for that.
  return dynamic_cast<TXRAnalysis*>(CurrentElement());
}

void TAnalysesForm::FormShow()
{
  // Fills the candidate lists before the base class does its part of showing the form.
  FormActivateExtra();
  TTemplateForm::FormShow();
}

void TAnalysesForm::FormActivateExtra()
{
  // Without a template the lists stay as they are.
  if (!theXRType) return;
  FillNameList(AllVars, ElementPtrs(theXRType->Variables));
  FillNameList(AllGr, ElementPtrs(theXRType->Xgraphics));
}

void TAnalysesForm::MainCBChange(QObject*)
{
  // The sender is not used, so the edit methods below can pass null to get a refresh.
  if (TXRAnalysis* analysis = Analysis()) {
    EnableAll();
    FillNameList(InGr, analysis->anGraphics);
    FillNameList(InVars, analysis->points);
  } else {
    InGr->clear();
    InVars->clear();
    DisableAllButNew();
  }
  // Reached with and without an analysis, so the display also follows when the last one goes.
  MainServices().DrawDisplay();
}

void TAnalysesForm::Include(QListWidget* all, TRefListBox* in, TElementType kind,
                            TAnalysisList list)
{
  TXRAnalysis* analysis = Analysis();
  if (!analysis) return;
  TElementRefs candidates;
  // The rows are walked from top to bottom, so the candidates keep the order of the list, not that
  // of the clicks: with rows 4 and 1 selected, row 1 goes first. The list holds names, so each
  // element is looked up again by name and kind.
  for (int row = 0; row < all->count(); ++row)
    if (all->item(row)->isSelected())
      candidates.push_back(theXRType->FindElement(all->item(row)->text().toStdString(), kind));
  IncludeInAnalysis(*theXRType, *analysis, list, candidates, in->SingleSelectedRow());
  // Comes last, because it refills the list whose selected row was just read as the insert
  // position.
  MainCBChange(nullptr);
}

void TAnalysesForm::Remove(TRefListBox* in, TAnalysisList list)
{
  TXRAnalysis* analysis = Analysis();
  if (!analysis) return;
  // The selected rows go over in one call, numbered as the list shows them before anything is
  // removed.
  RemoveFromAnalysis(*theXRType, *analysis, list, in->SelectedRows());
  MainCBChange(nullptr);
}

void TAnalysesForm::Move(TRefListBox* in, TAnalysisList list, int row)
{
  TXRAnalysis* analysis = Analysis();
  if (!analysis) return;
  // Both the selected rows and the target row count in the list as it stood at the drop.
  MoveInAnalysis(*theXRType, *analysis, list, in->SelectedRows(), row);
  MainCBChange(nullptr);
}

void TAnalysesForm::ButVarIncludeClick()
{
  // Kind and list have to match: the kind decides where names are looked up, the list which part
  // of the analysis changes.
  Include(AllVars, InVars, xrVariable, TAnalysisList::Variables);
}

void TAnalysesForm::ButGrIncludeClick()
{
  Include(AllGr, InGr, xrDrawing, TAnalysisList::Drawings);
}

void TAnalysesForm::ButVarRemoveClick()
{
  Remove(InVars, TAnalysisList::Variables);
}

void TAnalysesForm::ButGrRemoveClick()
{
  Remove(InGr, TAnalysisList::Drawings);
}

void TAnalysesForm::InVarsDragDrop(int row)
{
  Move(InVars, TAnalysisList::Variables, row);
}

void TAnalysesForm::InGrDragDrop(int row)
{
  Move(InGr, TAnalysisList::Drawings, row);
}

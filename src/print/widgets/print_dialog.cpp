/*
 * Builds the print dialog's controls and leaves the printer and options actions to callbacks that
 * the caller assigns. The constructor only creates and wires the controls; each showing runs
 * FormShow, which lays them out, reloads the printer list and enables the options buttons that
 * have a callback. Choosing a printer passes the index to the caller and runs FormShow again, so
 * the list follows what the callbacks then report. The toggles hold their state in the widgets:
 * SetSelection writes them on its first call and Selection reads them back.
 */
#include "print/widgets/print_dialog.h"

#include "framework/program/services.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/help_key.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

TQXPrintDialog::TQXPrintDialog(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("QXPrintDialog"));
  setWindowTitle(QStringLiteral("Print"));
  PrintersLbl = Named(new QLabel(QStringLiteral("&Printer:"), this), "PrintersLbl");
  PrintersLbl->setGeometry(8, 12, 60, 20);
  PrintersCB = Named(new QComboBox(this), "PrintersCB");
  PrintersCB->setGeometry(70, 10, 300, 24);
  PrintersLbl->setBuddy(PrintersCB);
  ButSetup = Named(new QPushButton(QStringLiteral("&Setup..."), this), "ButSetup");
  ButSetup->setGeometry(390, 10, 100, 26);

  GB = Named(new QGroupBox(QStringLiteral("Select to Print"), this), "GB");
  GB->setGeometry(8, 44, 484, 134);
  ToolBar1 = Named(new QToolBar(GB), "ToolBar1");
  ToolBar1->setGeometry(6, 20, 472, 64);
  ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
  const char* captions[] = {"2D Display ", "Text ", "Extended ", "3D Display "};
  const char* toggles[] = {"ToolButton_2D", "ToolButton_Txt", "ToolButton_Ext", "ToolButton_3D"};
  const char* options[] = {"&Options...", "Op&tions...", "Opt&ions...", "Optio&ns..."};
  const char* optionNames[] = {"TracOptBut", "PageSetupBut", "ExtOptBut", "D3OptBut"};
  for (size_t i = 0; i < 4; ++i) {
    if (i > 0) ToolBar1->addSeparator();
    auto* button = Named(new QToolButton(ToolBar1), toggles[i]);
    button->setText(QString::fromLatin1(captions[i]));
    button->setCheckable(true);
    button->setChecked(true);
    button->setFixedWidth(112);
    ToolBar1->addWidget(button);
    ToolButtons[i] = button;
    auto* optionsButton =
        Named(new QPushButton(QString::fromLatin1(options[i]), GB), optionNames[i]);
    optionsButton->setGeometry(int(6 + i * 119), 94, 108, 26);
    OptionButtons[i] = optionsButton;
    // The callback is looked up at the click, not here, because showOptions can only be assigned
    // after construction; i is captured by value since the loop variable is gone by then.
    connect(optionsButton, &QPushButton::clicked, this, [this, i] {
      if (showOptions[i]) showOptions[i]();
    });
  }

  OKBut = Named(new QPushButton(QStringLiteral("Print"), this), "OKBut");
  OKBut->setGeometry(226, 192, 84, 28);
  OKBut->setDefault(true);
  CancelBut = Named(new QPushButton(QStringLiteral("Close"), this), "CancelBut");
  CancelBut->setGeometry(316, 192, 84, 28);
  HelpBut = Named(new QPushButton(QStringLiteral("&Help"), this), "HelpBut");
  HelpBut->setGeometry(406, 192, 84, 28);
  connect(HelpBut, &QPushButton::clicked, this, [] { MainServices().ShowHelpTopic(HelpContext); });
  AddHelpKey(this, HelpContext);

  connect(OKBut, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);
  connect(ButSetup, &QPushButton::clicked, this, [this] {
    if (setupPrinter) setupPrinter();
  });
  // activated fires only on a user's choice, so the setCurrentIndex in FormShow does not come back
  // here and loop.
  connect(PrintersCB, &QComboBox::activated, this, [this](int index) {
    if (choosePrinter) choosePrinter(index);
    FormShow();
  });
}

void TQXPrintDialog::SetSelection(const std::array<bool, 4>& kinds)
{
  if (selectionSet_) return;
  selectionSet_ = true;
  for (size_t i = 0; i < 4; ++i) ToolButtons[i]->setChecked(kinds[i]);
}

std::array<bool, 4> TQXPrintDialog::Selection() const
{
  std::array<bool, 4> kinds{};
  for (size_t i = 0; i < 4; ++i) kinds[i] = ToolButtons[i]->isChecked();
  return kinds;
}

void TQXPrintDialog::showEvent(QShowEvent* event)
{
  TBaseForm::showEvent(event);
  FormShow();
}

// Works from the controls' current sizes in dependent order: tool bar, group box, right column,
// then the dialog itself. Positions are set, not added to, so the repeated calls from FormShow do
// not make the controls drift.
void TQXPrintDialog::LayOut()
{
  const int gap = MulDivDPI(8);
  QToolBar* bar = ToolBar1;
  bar->resize(bar->sizeHint());
  bar->move(MulDivDPI(6), MulDivDPI(20));
  const int barLeft = bar->x(), barWidth = bar->width();
  GB->move(gap, ButSetup->geometry().bottom() + 1 + gap);
  const int buttonWidth = OptionButtons[0]->width();
  // Each quarter of the bar holds one button with d on both sides: a bar 472 wide and buttons 108
  // wide give d = 40 / 8 = 5, so the buttons start 118 apart.
  const int d = (barWidth - 4 * buttonWidth) / 8;
  int left = barLeft + d;
  for (QPushButton* button : OptionButtons) {
    button->move(left, bar->geometry().bottom() + 1 + gap);
    left += buttonWidth + 2 * d;
  }
  GB->resize(2 * barLeft + barWidth, OptionButtons[0]->geometry().bottom() + 1 + gap);
  // QRect::right() is x + width - 1, hence the + 1 before the gap.
  const int column = GB->geometry().right() + 1 + gap;
  OKBut->move(column, GB->y());
  CancelBut->move(column, 0);
  HelpBut->move(column, 0);
  const int clientHeight = GB->geometry().bottom() + 1 + gap;
  const int clientWidth = OKBut->geometry().right() + 1 + gap;
  // The column is filled from the bottom up: Help needs clientHeight, and Close needs Help's final
  // y.
  HelpBut->move(column, clientHeight - HelpBut->height() - gap);
  CancelBut->move(column, HelpBut->y() - CancelBut->height() - gap);
  // The printer row spans the group box: label, list, set-up button at its right edge.
  ButSetup->move(GB->geometry().right() + 1 - ButSetup->width(), ButSetup->y());
  PrintersCB->resize(ButSetup->x() - gap - PrintersCB->x(), PrintersCB->height());
  setFixedSize(clientWidth, clientHeight);
}

void TQXPrintDialog::FormShow()
{
  LayOut();
  const QStringList names = printerNames ? printerNames() : QStringList();
  // An empty list or an unset callback leaves the combo box as it was.
  if (!names.isEmpty()) {
    PrintersCB->clear();
    PrintersCB->addItems(names);
    PrintersCB->setCurrentIndex(currentPrinter ? currentPrinter() : 0);
  }
  for (size_t i = 0; i < 4; ++i) OptionButtons[i]->setEnabled(bool(showOptions[i]));
}

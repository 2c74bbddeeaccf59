/*
 * Shows the digitizing summary as captioned numbers and two read-only lists, and returns the
 * user's answer to whether digitizing should end. Ask builds the dialog, runs it modally and
 * destroys it; the constructor only copies values out of the statistics into its controls.
 */
#include "ui/digitize/dig_stats_dlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/widgets/control_helpers.h"
#include "framework/widgets/help_key.h"
#include "ui/digitize/dig_statistics.h"

namespace {

// Changes only the weight of the label's own font and returns the label, so that creating, naming
// and placing it can be one expression.
QLabel* Bold(QLabel* label, bool bold)
{
  QFont font = label->font();
  font.setBold(bold);
  label->setFont(font);
  return label;
}

// An empty list hides the memo instead of showing a blank box. Each string becomes one paragraph,
// and the leading tab of coincident names indents them under their coordinates.
QPlainTextEdit* Memo(QWidget* owner, const char* name, const std::vector<std::string>& lines)
{
  auto* memo = Named(new QPlainTextEdit(owner), name);
  memo->setReadOnly(true);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  for (const std::string& line : lines) memo->appendPlainText(Q(line));
  memo->setVisible(!lines.empty());
  return memo;
}

}  // namespace

TDigStatsDlg::TDigStatsDlg(QWidget* owner, const TDigStatistics& s) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("DigStatsDlg"));
  setWindowTitle(QStringLiteral("Statistics"));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  const auto row = [&](int r, const char* caption, const char* name, int32_t value, bool bold) {
    grid->addWidget(Bold(new QLabel(QString::fromUtf8(caption), this), bold), r, 0);
    grid->addWidget(Bold(Named(new QLabel(QString::number(value), this), name), bold), r, 1);
  };
  row(0, "Total points:", "TotalPts", s.total, false);
  row(1, "Points digitized:", "DigPts", s.digitized, false);
  row(2, "Points auto-located:", "AutoPts", s.autoLocated, false);
  // Bold only when something is missing, as with the coincident count below, so that a count
  // needing attention stands out.
  row(3, "Points missing:", "MisPts", s.missing, s.missing != 0);
  layout->addLayout(grid);
  layout->addWidget(Memo(this, "MissingMemo", s.missingNames));
  auto* coincident = new QGridLayout;
  coincident->addWidget(
      Bold(new QLabel(QStringLiteral("Coincident points:"), this), s.coincident != 0), 0, 0);
  coincident->addWidget(
      Bold(Named(new QLabel(QString::number(s.coincident), this), "DuplPts"), s.coincident != 0), 0,
      1);
  layout->addLayout(coincident);
  layout->addWidget(Memo(this, "CoincidentMemo", s.coincidentLines));
  layout->addWidget(
      Bold(Named(new QLabel(QStringLiteral("End Digitization?"), this), "EndDigLbl"), true));
  auto* buttons = new QHBoxLayout;
  auto* yes = Named(new QPushButton(QStringLiteral("&Yes"), this), "YesBut");
  auto* no = Named(new QPushButton(QStringLiteral("&No"), this), "NoBut");
  // Enter therefore ends digitizing, while Escape rejects the dialog like No.
  yes->setDefault(true);
  connect(yes, &QPushButton::clicked, this, &QDialog::accept);
  connect(no, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(yes);
  buttons->addWidget(no);
  layout->addLayout(buttons);
  AddHelpKey(this, HelpContext);
}

// Any way out other than Yes gives false.
bool TDigStatsDlg::Ask(QWidget* owner, const TDigStatistics& stats)
{
  TDigStatsDlg* dialog = CreateForm<TDigStatsDlg>(owner, stats);
  const bool yes = dialog->exec() == QDialog::Accepted;
  // The dialog is a heap object handed an owner, so without this each question would leave another
  // one behind.
  delete dialog;
  return yes;
}

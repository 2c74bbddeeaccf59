#include "app/shell/main_form_tracing_questions.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/commands/patient_open.h"
#include "app/settings/settings_values.h"
#include "app/shell/main_form.h"
#include "app/shell/status_panels.h"
#include "document/elements/xray_point.h"
#include "document/tracing/xray_type.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/task_message.h"

namespace {

TTaskDialogIcon DialogIcon(TMessageIcon icon)
{
  switch (icon) {
    case TMessageIcon::Warning: return tdiWarning;
    case TMessageIcon::Error: return tdiError;
    case TMessageIcon::None: break;
  }
  return tdiNone;
}

// "Caption|*.a;*.b|..." as a Qt filter "Caption (*.a *.b);;...".
QString QtFilter(const std::string& filter)
{
  const QStringList parts = Q(filter).split(QLatin1Char('|'));
  QStringList entries;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    entries << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
  }
  return entries.join(QStringLiteral(";;"));
}

// A radio group of the TPS dialog: captions with their codes, the first checked.
QButtonGroup* AddRadioGroup(QDialog& dialog, QVBoxLayout& layout, const char* objectName,
                            const QString& caption, const QStringList& items,
                            const QList<int>& codes, int checkedCode)
{
  auto* box = new QGroupBox(caption, &dialog);
  box->setObjectName(QLatin1String(objectName));
  auto* boxLayout = new QVBoxLayout(box);
  auto* group = new QButtonGroup(box);
  for (qsizetype i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(items[i], box);
    boxLayout->addWidget(button);
    group->addButton(button, codes[i]);
    button->setChecked(codes[i] == checkedCode);
  }
  layout.addWidget(box);
  return group;
}

}  // namespace

void TMainFormTracingQuestions::ShowMessage(const std::string& title, const std::string& text,
                                            TMessageIcon icon)
{
  ShowTaskMessage(&form_, Q(title), Q(text), DialogIcon(icon), tcbClose, tcbClose);
}

bool TMainFormTracingQuestions::AskYesNo(const std::string& title, const std::string& text,
                                         TMessageIcon icon)
{
  return ShowTaskMessage(&form_, Q(title), Q(text), DialogIcon(icon),
                         TTaskDialogCommonButtons(tcbYes | tcbNo), tcbNo) == mrYes;
}

bool TMainFormTracingQuestions::AskNewDataset(TNewPatientFields& fields)
{
  return form_.AskNewDataset(fields);
}

std::optional<std::string> TMainFormTracingQuestions::AskSaveFile(const std::string& filter,
                                                                  const std::string& folder,
                                                                  const std::string& defaultExt)
{
  QFileDialog dialog(&form_, QString(), Q(folder), QtFilter(filter));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(Q(defaultExt));
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first().toStdString();
}

std::optional<std::string> TMainFormTracingQuestions::AskOpenFile(const std::string& filter,
                                                                  const std::string& folder,
                                                                  const std::string& defaultExt)
{
  QFileDialog dialog(&form_, QString(), Q(folder), QtFilter(filter));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(Q(defaultExt));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first().toStdString();
}

std::optional<int32_t> TMainFormTracingQuestions::ChooseOne(const std::string& label,
                                                            const std::vector<std::string>& items)
{
  QStringList list;
  for (const std::string& item : items) list << Q(item);
  bool ok = false;
  const QString chosen =
      QInputDialog::getItem(&form_, QStringLiteral("Select"), Q(label), list, 0, false, &ok);
  if (!ok) return std::nullopt;
  return static_cast<int32_t>(list.indexOf(chosen));
}

std::optional<int32_t> TMainFormTracingQuestions::AskInputSource(bool& sameNextTime)
{
  struct TSource {
    int code;
    const char* caption;
    const char* label;
  };
  static constexpr TSource sources[] = {
      {1, "None", ""},
      {2, "&Digitizer", "Connect to an external digitizer tablet"},
      {3, "&Image", "Load an image from a file"},
      {4, "&Scanner", "Connect to a scanner"},
      {5, "&Mesh", "Load a mesh from a file"},
      {6, "&Point Cloud", "Load a point cloud from a file"},
      {7, "&Volume", "Load a volume from a file"}};
  QDialog dialog(&form_);
  dialog.setObjectName(QStringLiteral("SelectDigInput"));
  dialog.setWindowTitle(QStringLiteral("Select Digitizing Input"));
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(
      new QLabel(QStringLiteral("Select an input source for the dataset, if needed:")));
  int chosen = 0;
  for (const TSource& source : sources) {
    auto* row = new QHBoxLayout;
    auto* button = new QPushButton(QString::fromUtf8(source.caption), &dialog);
    SetTag(button, source.code);
    QObject::connect(button, &QPushButton::clicked, &dialog,
                     [&dialog, &chosen, code = source.code] {
                       chosen = code;
                       dialog.accept();
                     });
    row->addWidget(button);
    row->addWidget(new QLabel(QString::fromUtf8(source.label), &dialog));
    layout->addLayout(row);
  }
  auto* sameBox = new QCheckBox(QStringLiteral("Use the same choice next time"), &dialog);
  sameBox->setObjectName(QStringLiteral("DefCB"));
  layout->addWidget(sameBox);
  if (dialog.exec() != QDialog::Accepted || chosen == 0) return std::nullopt;
  sameNextTime = sameBox->isChecked();
  return chosen;
}

void TMainFormTracingQuestions::StartInputSource(int32_t code)
{
  static constexpr const char* openActions[] = {
      "ActionImageOpen", "ActionAcquire", "ActionMeshOpen", "ActionCloudOpen", "ActionVolumeOpen"};
  if (code < 3 || code > 7) return;
  const char* name = openActions[code - 3];
  if (form_.HasCommand(name)) form_.Action(name)->trigger();
}

bool TMainFormTracingQuestions::AskTpsWarping(bool referenceOffered, TTpsChoice& choice)
{
  QDialog dialog(&form_);
  dialog.setObjectName(QStringLiteral("GetCoordsTPSForm"));
  dialog.setWindowTitle(QStringLiteral("Get Coordinates via Thin Plate Spline warping"));
  auto* layout = new QVBoxLayout(&dialog);
  QButtonGroup* source =
      AddRadioGroup(dialog, *layout, "SourceRG", QStringLiteral("Get coordinates from:"),
                    {QStringLiteral("Template"), QStringLiteral("Reference")}, {0, 1},
                    referenceOffered && choice.fromReference ? 1 : 0);
  source->button(1)->parentWidget()->setEnabled(referenceOffered);
  QButtonGroup* fixed =
      AddRadioGroup(dialog, *layout, "FixedRG", QStringLiteral("Base TPS on available:"),
                    {QStringLiteral("Points"), QStringLiteral("Curves"), QStringLiteral("All")},
                    {1, 2, 3}, choice.baseOn);
  QButtonGroup* affect =
      AddRadioGroup(dialog, *layout, "AffectRG", QStringLiteral("Compute coordinates for missing:"),
                    {QStringLiteral("Points"), QStringLiteral("Curves"), QStringLiteral("All")},
                    {4, 8, 12}, choice.compute);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  if (dialog.exec() != QDialog::Accepted) return false;
  choice.fromReference = source->checkedId() == 1;
  choice.baseOn = fixed->checkedId();
  choice.compute = affect->checkedId();
  return true;
}

bool TMainFormTracingQuestions::AskSelectArea(const std::vector<std::string>& areas,
                                              const std::vector<std::string>& points,
                                              std::vector<std::string>& chosenAreas,
                                              std::vector<std::string>& chosenPoints)
{
  QDialog dialog(&form_);
  dialog.setObjectName(QStringLiteral("SelectArea"));
  dialog.setWindowTitle(QStringLiteral("Select Area"));
  auto* layout = new QVBoxLayout(&dialog);
  auto addList = [&](const char* name, const QString& caption,
                     const std::vector<std::string>& items,
                     const std::vector<std::string>& chosen) {
    layout->addWidget(new QLabel(caption, &dialog));
    auto* list = new QListWidget(&dialog);
    list->setObjectName(QLatin1String(name));
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    for (const std::string& item : items) {
      auto* row = new QListWidgetItem(Q(item), list);
      row->setSelected(std::find(chosen.begin(), chosen.end(), item) != chosen.end());
    }
    layout->addWidget(list);
    return list;
  };
  QListWidget* areaList = addList("AreasLB", QStringLiteral("Areas:"), areas, chosenAreas);
  QListWidget* pointList =
      addList("PointsLB", QStringLiteral("Additional Points and Curves:"), points, chosenPoints);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  if (dialog.exec() != QDialog::Accepted) return false;
  auto chosen = [](QListWidget* list) {
    std::vector<std::string> names;
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->isSelected()) names.push_back(list->item(i)->text().toStdString());
    return names;
  };
  chosenAreas = chosen(areaList);
  chosenPoints = chosen(pointList);
  return true;
}

bool TMainFormTracingQuestions::EditPointCoordinates(TRadiograph& aRad, TRadChild*)
{
  if (!aRad.xRType) return false;
  aRad.TransferTo();
  std::vector<TXRPoint*> points;
  for (const auto& element : aRad.xRType->DigPoints)
    points.push_back(static_cast<TXRPoint*>(element.get()));
  QDialog dialog(&form_);
  dialog.setObjectName(QStringLiteral("PointCoordsFrm"));
  dialog.setWindowTitle(QStringLiteral("Coordinates"));
  auto* layout = new QVBoxLayout(&dialog);
  auto* grid = new QTableWidget(int(points.size()), 3, &dialog);
  grid->setObjectName(QStringLiteral("CoordsGrid"));
  grid->setHorizontalHeaderLabels({QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")});
  const QLocale locale;
  for (size_t row = 0; row < points.size(); ++row) {
    TXRPoint& p = *points[row];
    grid->setVerticalHeaderItem(int(row), new QTableWidgetItem(Q(p.name)));
    const double values[] = {p.GetX(), p.GetY(), p.GetZ()};
    for (int col = 0; col < 3; ++col)
      grid->setItem(int(row), col,
                    new QTableWidgetItem(p.GetValid() ? locale.toString(values[col]) : QString()));
  }
  layout->addWidget(grid);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  if (dialog.exec() != QDialog::Accepted) return false;
  // A row whose three cells all read as numbers sets its point; any other row is left.
  for (size_t row = 0; row < points.size(); ++row) {
    double values[3];
    bool all = true;
    for (int col = 0; col < 3 && all; ++col)
      values[col] = locale.toDouble(grid->item(int(row), col)->text(), &all);
    if (all) points[row]->SetXYZ(values[0], values[1], values[2]);
  }
  aRad.TransferFrom();
  return true;
}

void TMainFormTracingQuestions::ShowTemplateBrowser(const std::vector<TXRayType*>& types)
{
  std::string names;
  for (const TXRayType* type : types) names += type->name + "\n";
  ShowTaskMessage(&form_, QStringLiteral("Templates in use"), Q(names), tdiInformation, tcbClose,
                  tcbClose);
}

void TMainFormTracingQuestions::SetSelectionStatus(const std::string& text)
{
  form_.TheStatusBar->SetPanelText(1, Q(text));  // the selection panel
}

#include "ui/editors/relations/element_editor_helpers.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QVBoxLayout>
#include <algorithm>

#include "document/analysis/slot_kind_element.h"
#include "document/elements/xray_element.h"
#include "document/tracing/xray_type.h"
#include "framework/text/format_settings.h"
#include "framework/widgets/control_helpers.h"
#include "ui/editors/widgets/editor_controls.h"
#include "ui/editors/widgets/schematic_box.h"

namespace {

const char* const kNone = "<none>";

}  // namespace

std::vector<TXRayElement*> SlotCandidates(TXRayType& aType, TElementType slotType)
{
  std::vector<TXRayElement*> result;
  auto add = [&result](TElementOwnList& list) {
    for (auto& e : list) result.push_back(e.get());
  };
  if (slotType == xrAllPoints) {
    add(aType.DigPoints);
    add(aType.DerPoints);
  } else if (slotType == xrDrawingSnake) {
    add(aType.Xgraphics);
    add(aType.DigSnakes);
  } else if (TXRayType::HasList(slotType)) {
    add(aType.ElementList(slotType));
  }
  return result;
}

TXRayElement* SlotChoice(TXRayType& aType, TElementType slotType, const QString& text)
{
  if (text == QLatin1String(kNone)) return nullptr;
  for (TXRayElement* e : SlotCandidates(aType, slotType))
    if (Q(e->name) == text) return e;
  return nullptr;
}

void LoadSlots(TSlotControls& controls, TXRayType& aType, TXRSlotKindElement& aElem)
{
  const array4ElementType types = aElem.GetPointsTypes();
  const int used = aElem.NumberOfPoints();
  for (int i = 0; i < 4; ++i) {
    QComboBox* combo = controls.combos[size_t(i)];
    QLabel* label = controls.labels[size_t(i)];
    const bool shown = i < used;
    combo->setVisible(shown);
    label->setVisible(shown);
    if (!shown) continue;
    const QSignalBlocker block(combo);
    QStringList names;
    for (TXRayElement* e : SlotCandidates(aType, types[size_t(i)])) names << Q(e->name);
    names.sort(Qt::CaseInsensitive);
    combo->clear();
    combo->addItem(QLatin1String(kNone));
    combo->addItems(names);
    label->setText(Q(ElementListName(types[size_t(i)])) + QStringLiteral(" &") +
                   QString::number(i + 1) + QLatin1Char(':'));
    const TXRayElement* ref = aElem.points[size_t(i)];
    const int index = ref ? combo->findText(Q(ref->name), Qt::MatchExactly) : 0;
    combo->setCurrentIndex(std::max(0, index));
  }
}

void HideSlots(TSlotControls& controls)
{
  for (size_t i = 0; i < 4; ++i) {
    controls.labels[i]->hide();
    controls.combos[i]->hide();
  }
}

QString ShownNumber(double value, const char* picture)
{
  return Q(FormatFloat(picture, value, DefaultLocaleFormatSettings()));
}

bool ReadNumberEdit(QLineEdit* edit, double& value)
{
  const std::optional<double> read = ParseLocalReal(edit->text());
  MarkEditValid(edit, read.has_value());
  if (read) value = *read;
  return read.has_value();
}

bool TickedAfter(int command, bool ticked, bool selected)
{
  switch (command) {
    case 1: return true;
    case 2: return false;
    case 3: return !ticked;
    case 4: return selected || ticked;
    case 5: return ticked && !selected;
    default: return ticked;
  }
}

QMenu* CheckListMenu(QListWidget* list, std::function<void(int)> run, int tagOffset)
{
  list->setToolTip(QStringLiteral("Right-click for menu"));
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  auto* menu = new QMenu(list);
  const std::pair<const char*, int> items[] = {{"&Check Selected", 4},
                                               {"&Uncheck Selected", 5},
                                               {"Check &All", 1},
                                               {"U&ncheck All", 2},
                                               {"&Invert All", 3}};
  for (const auto& [caption, command] : items) {
    QAction* action = menu->addAction(QString::fromLatin1(caption));
    SetTag(action, command + tagOffset);
    QObject::connect(action, &QAction::triggered, list, [run, c = command] { run(c); });
  }
  list->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(list, &QWidget::customContextMenuRequested, menu,
                   [list, menu](const QPoint& at) { menu->popup(list->mapToGlobal(at)); });
  return menu;
}

QWidget* SchematicPanel(QWidget* parent, TSchematicBox*& box,
                        std::function<void(QPainter&, int, int)> paint)
{
  auto* panel = Named(new QWidget(parent), "PanelType");
  auto* glPanel = Named(new QWidget(panel), "OpenGLPanel");
  box = Named(new TSchematicBox(glPanel, std::move(paint), [] {}), "OpenGLPaintBox");
  box->setToolTip(QString());  // still: a click does nothing
  (new QVBoxLayout(glPanel))->addWidget(box);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(glPanel);
  return panel;
}

/*
 * Keeps a sorted copy of the templates in step with the combo's items, so an item's index is also
 * its index in entries_. Fill builds both together. The popup's delegate and PaintCurrent then
 * turn an index back into text through ItemName and ItemFile. The name width that Fill measures
 * sets the file column in the popup and, in showPopup, part of the popup's width.
 */
#include "app/commands/template_names_combo.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>
#include <filesystem>

namespace {

// Draws a list item as name and grey file name at the common column.
class TTemplateItemDelegate : public QStyledItemDelegate {
public:
  // The combo is the delegate's parent, so it deletes the delegate, and the pointer kept here
  // stays valid as long as the delegate is used.
  explicit TTemplateItemDelegate(TTemplateNamesCombo* combo)
      : QStyledItemDelegate(combo), combo_(combo)
  {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override
  {
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& palette = option.palette;
    // The base class paint is not called, so background and selection colour must be filled here
    // before any text is drawn.
    painter->fillRect(option.rect, selected ? palette.highlight() : palette.base());
    const QRect r = option.rect;
    painter->setPen(selected ? palette.highlightedText().color() : palette.text().color());
    painter->drawText(r.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                      combo_->ItemName(index.row()));
    painter->setPen(selected ? palette.highlightedText().color() : QColor(Qt::gray));
    // The file starts at the same column in each row: with a column width of 120 the text begins
    // 122 pixels from the left, the 2 being the margin the name has too.
    painter->drawText(r.adjusted(combo_->NameColumnWidth() + 2, 0, 0, 0),
                      Qt::AlignVCenter | Qt::AlignLeft, combo_->ItemFile(index.row()));
  }

private:
  TTemplateNamesCombo* combo_;
};

}  // namespace

TTemplateNamesCombo::TTemplateNamesCombo(QWidget* parent) : TOwnerDrawnCombo(parent)
{
  setItemDelegate(new TTemplateItemDelegate(this));
}

void TTemplateNamesCombo::Fill(TTemplateFileNameArray templates, const std::string& defaultType)
{
  setEnabled(true);
  ClearTemplates();
  // Sorting brings equal names next to each other, which the neighbour test in ItemName relies on;
  // the stable sort leaves names that compare equal in the order they were passed.
  std::stable_sort(templates.begin(), templates.end(),
                   [](const TTemplateFileName& a, const TTemplateFileName& b) {
                     return QString::localeAwareCompare(QString::fromStdString(a.templateName),
                                                        QString::fromStdString(b.templateName)) < 0;
                   });
  // Stored before the first addItem, because adding to an empty combo already makes item 0 current
  // and whoever reacts to that may ask for its entry.
  entries_ = std::move(templates);
  const QFontMetrics metrics(font());
  int selected = -1;
  for (size_t i = 0; i < entries_.size(); ++i) {
    const QString name = QString::fromStdString(entries_[i].templateName);
    addItem(name);
    nameWidth_ = std::max(nameWidth_, metrics.horizontalAdvance(name + QStringLiteral("---")));
    // The first match wins, so of several templates named defaultType the topmost is selected.
    if (selected < 0 && entries_[i].templateName == defaultType) selected = static_cast<int>(i);
  }
  if (selected < 0 && !entries_.empty()) selected = 0;
  // An empty list leaves the index at -1, and SelectedEntry then returns false.
  setCurrentIndex(selected);
}

void TTemplateNamesCombo::ClearTemplates()
{
  clear();
  entries_.clear();
  nameWidth_ = 0;
}

bool TTemplateNamesCombo::SelectedEntry(TTemplateFileName& entry) const
{
  const int index = currentIndex();
  if (index < 0 || index >= static_cast<int>(entries_.size())) {
    entry = {};
    return false;
  }
  entry = entries_[static_cast<size_t>(index)];
  return true;
}

int TTemplateNamesCombo::FindEntry(const std::string& templateName,
                                   const std::string& fileName) const
{
  // The whole stored file string is compared, folder included, so the same file written with
  // another path is not found.
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].templateName == templateName &&
        QString::fromStdString(entries_[i].fileName)
                .compare(QString::fromStdString(fileName), Qt::CaseInsensitive) == 0)
      return static_cast<int>(i);
  return -1;
}

QString TTemplateNamesCombo::ItemName(int index) const
{
  if (index < 0 || index >= static_cast<int>(entries_.size())) return {};
  const auto i = static_cast<size_t>(index);
  const std::string& name = entries_[i].templateName;
  // For the names A, A, B items 0 and 1 are marked and item 2 is not. Testing i > 0 first keeps
  // the unsigned i - 1 from wrapping around at the first item.
  const bool twin = (i > 0 && entries_[i - 1].templateName == name) ||
                    (i + 1 < entries_.size() && entries_[i + 1].templateName == name);
  return QString::fromStdString(name) + (twin ? QStringLiteral(" \u00bb") : QString());
}

QString TTemplateNamesCombo::ItemFile(int index) const
{
  if (index < 0 || index >= static_cast<int>(entries_.size())) return {};
  return QString::fromStdString(
      std::filesystem::path(entries_[static_cast<size_t>(index)].fileName).filename().string());
}

void TTemplateNamesCombo::showPopup()
{
  const QFontMetrics metrics(font());
  int fileWidth = 0;
  for (int i = 0; i < count(); ++i)
    fileWidth = std::max(fileWidth, metrics.horizontalAdvance(ItemFile(i)));
  // A widest file name of 150 and a name column of 120 give 280 pixels, plus a scroll bar when not
  // all items fit. The popup is never made narrower than the combo.
  int width = fileWidth + nameWidth_ + 10;
  if (count() > maxVisibleItems()) width += style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  view()->setMinimumWidth(std::max(width, this->width()));
  QComboBox::showPopup();
}

void TTemplateNamesCombo::PaintCurrent(QPainter& painter, const QRect& field, int index)
{
  const QString name = ItemName(index);
  painter.setPen(
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
  painter.drawText(field.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, name);
  // The closed field places the file right after its own name, mark included, not at the popup's
  // common column.
  const int fileLeft = fontMetrics().horizontalAdvance(name + QStringLiteral("---"));
  painter.setPen(QColor(Qt::gray));
  painter.drawText(field.adjusted(fileLeft + 2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   ItemFile(index));
}

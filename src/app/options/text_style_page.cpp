/*
 * Builds the options page on which text styles are picked from a list of samples and edited. Row i
 * of the list stands for TextStyles[i], and each edit is written straight into that entry, after
 * which the row is drawn afresh. Selecting a row loads its style into the controls, with
 * dialog.Updating set so that the change handlers do not store the values back. The sample rows
 * get their look from ShowStyleItem, which fills the item's data, and from the delegate, which
 * paints from that data.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <cmath>

#include "app/options/option_controls.h"
#include "app/options/options_dialog.h"
#include "app/options/options_pages.h"
#include "app/settings/text_styles.h"
#include "framework/widgets/control_helpers.h"

namespace {

QFont StyleFont(const TMyStyles& style)
{
  QFont font(Q(style.Name));
  // A size of zero or less is not a valid point size for Qt, so the font then keeps its default
  // size.
  if (style.Size > 0) font.setPointSize(style.Size);
  font.setBold((style.Style & tsBold) != 0);
  font.setItalic((style.Style & tsItalic) != 0);
  font.setUnderline((style.Style & tsUnderline) != 0);
  font.setStrikeOut((style.Style & tsStrikeOut) != 0);
  return font;
}

// The list item of a style: its caption in its own font, colour and alignment, as high
// as 2.2 times its size (rounded, halves to even).
void ShowStyleItem(QListWidgetItem* item, const TMyStyles& style)
{
  item->setText(Q(style.Caption));
  item->setFont(StyleFont(style));
  // The colour has red in its lowest byte and blue in its third, so 0x0000FF is pure red and
  // 0xFF0000 pure blue.
  item->setForeground(
      QColor(style.Color & 0xFF, (style.Color >> 8) & 0xFF, (style.Color >> 16) & 0xFF));
  const Qt::Alignment horizontal = style.Alignment == saRight    ? Qt::AlignRight
                                   : style.Alignment == saCenter ? Qt::AlignHCenter
                                                                 : Qt::AlignLeft;
  item->setTextAlignment(horizontal | Qt::AlignVCenter);
  // A size of 12 gives 26.4 and so a row 26 pixels high.
  item->setSizeHint(QSize(0, static_cast<int>(std::nearbyint(2.2 * style.Size))));
}

// Draws a style's item: white, or light blue while selected, under its caption in the
// style's own font and colour, on one line, vertically centred, aligned as the style says
// (an ampersand shows as it is).
class TStyleItemDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* canvas, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override
  {
    // The view paints its other items with the same painter, so font and pen are put back at the
    // end.
    canvas->save();
    canvas->fillRect(option.rect, option.state & QStyle::State_Selected
                                      ? QColor(0xA6, 0xCA, 0xF0)
                                      : QColor(Qt::white));
    canvas->setFont(index.data(Qt::FontRole).value<QFont>());
    canvas->setPen(index.data(Qt::ForegroundRole).value<QBrush>().color());
    canvas->drawText(option.rect, index.data(Qt::TextAlignmentRole).toInt() | Qt::TextSingleLine,
                     index.data().toString());
    canvas->restore();
  }
};

}  // namespace

void BuildStylesPage(TQXOptions& dialog)
{
  QWidget* page = dialog.Page(TabStyle);
  QVBoxLayout* layout = dialog.PageLayout(TabStyle);
  layout->addWidget(new QLabel(QStringLiteral("Select a Style, then edit its properties:"), page));
  auto* list = Named(new QListWidget(page), "SampleStyleLB");
  list->setFrameShape(QFrame::NoFrame);
  // The view does not take ownership of a delegate, so the list is made its parent to have it
  // deleted along.
  list->setItemDelegate(new TStyleItemDelegate(list));
  // An item constructed with the list appends itself and belongs to it, so the rows come out in
  // the order of TextStyles.
  for (const TMyStyles& style : TextStyles) ShowStyleItem(new QListWidgetItem(list), style);
  auto* listLabel = new QLabel(QStringLiteral("S&tyles:"), page);
  listLabel->setBuddy(list);
  layout->addWidget(listLabel);
  layout->addWidget(list, 1);

  auto* group = Named(new QGroupBox(QStringLiteral("Properties"), page), "StylePropsGB");
  auto* form = new QFormLayout(group);
  auto* alignment = Named(new QComboBox(group), "AlignmentCB");
  // The item positions are cast to and from TStyleAlignment, so the order of these texts is tied
  // to the values of that enumeration.
  alignment->addItems({"Left", "Right", "Centre"});
  form->addRow(QStringLiteral("A&lignment:"), alignment);
  // First line, left, right: the labels, the values loaded in showStyle and the fields stored by
  // the change handler follow this same order and must be changed together.
  const char* indentNames[] = {"FirstLineEd", "LeftIndentEd", "RightIndentEd"};
  const char* indentLabels[] = {"&First Line:", "Left &Indent:", "Right I&ndent:"};
  // Each indent edit with its up-down, 0 to 200.
  std::array<QSpinBox*, 3> indents{};
  for (size_t i = 0; i < 3; ++i) {
    indents[i] = Named(new QSpinBox(group), indentNames[i]);
    // A spin box clamps what it is given: a stored indent of 250 shows as 200, yet the style keeps
    // 250 until the user edits the box, since loading stores nothing.
    indents[i]->setRange(0, 200);
    form->addRow(QLatin1String(indentLabels[i]), indents[i]);
  }
  auto* font = Named(new QPushButton(QStringLiteral("&Font..."), group), "StyleFontBut");
  auto* asterisks =
      Named(new QCheckBox(QStringLiteral("Show &Asterisks"), group), "StyleAsterisksCB");
  auto* varColour =
      Named(new QCheckBox(QStringLiteral("Use &Variable Colour"), group), "VarColorCB");
  form->addRow(font);
  form->addRow(asterisks);
  form->addRow(varColour);
  layout->addWidget(group);

  // Looks the style up afresh at every call, so no handler holds a pointer from an earlier
  // selection. It is null while no row is current, which each caller has to test.
  auto selected = [list]() -> TMyStyles* {
    const int row = list->currentRow();
    return row < 0 ? nullptr : &TextStyles.at(static_cast<size_t>(row));
  };
  auto repaint = [list, selected] {
    if (TMyStyles* style = selected()) ShowStyleItem(list->currentItem(), *style);
  };
  // Loads the selected style's fields into the controls without storing them back.
  auto showStyle = [=, &dialog] {
    const TMyStyles* style = selected();
    if (!style) return;
    // The former value is restored rather than false, so that a call made while the dialog is
    // already updating does not lift the outer guard.
    const bool saved = dialog.Updating;
    dialog.Updating = true;
    alignment->setCurrentIndex(style->Alignment);
    const std::array<int32_t, 3> values{style->FirstIndent, style->LeftIndent, style->RightIndent};
    for (size_t i = 0; i < 3; ++i) indents[i]->setValue(values[i]);
    asterisks->setChecked(style->Asterisks);
    varColour->setChecked(style->VarColor);
    dialog.Updating = saved;
  };
  // The rows are made once, when the page is built; a fill only refreshes them, so TextStyles must
  // still have an entry for each row or at() throws.
  dialog.OnFill([list, showStyle] {
    for (int i = 0; i < list->count(); ++i)
      ShowStyleItem(list->item(i), TextStyles.at(static_cast<size_t>(i)));
    // The list signals only a change of row. If row 0 is current already, nothing would reload the
    // controls, hence the direct call that follows.
    list->setCurrentRow(0);
    showStyle();
  });
  QObject::connect(list, &QListWidget::currentRowChanged, list, showStyle);
  QObject::connect(alignment, &QComboBox::currentIndexChanged, alignment, [=, &dialog](int index) {
    TMyStyles* style = selected();
    // A combo box reports index -1 when it has no current item, which is no alignment to store.
    if (dialog.Updating || !style || index < 0) return;
    style->Alignment = static_cast<TStyleAlignment>(index);
    repaint();
  });
  // Each handler captures its own copy of i and thereby stays bound to one indent field.
  for (size_t i = 0; i < 3; ++i)
    QObject::connect(indents[i], &QSpinBox::valueChanged, indents[i], [=, &dialog](int value) {
      TMyStyles* style = selected();
      if (dialog.Updating || !style) return;
      int32_t* fields[] = {&style->FirstIndent, &style->LeftIndent, &style->RightIndent};
      *fields[i] = value;
      repaint();
    });
  // Either box stores both flags, which is right only while both show the selected style. In
  // showStyle the first setChecked fires while the second box still shows the previous style;
  // without the Updating test that old flag would be stored in the newly selected style.
  for (QCheckBox* box : {asterisks, varColour})
    QObject::connect(box, &QCheckBox::toggled, box, [=, &dialog] {
      TMyStyles* style = selected();
      if (dialog.Updating || !style) return;
      style->Asterisks = asterisks->isChecked();
      style->VarColor = varColour->isChecked();
      repaint();
    });
  QObject::connect(font, &QPushButton::clicked, font, [=] {
    TMyStyles* style = selected();
    if (!style) return;
    // The picker works on copies of the font and colour, so the style stays untouched unless it
    // answers true; an unset picker counts as a refusal.
    QFont chosen = StyleFont(*style);
    TColor colour = style->Color;
    const TOptionsDialogs& dialogs = OptionsDialogs();
    if (!dialogs.PickFontAndColour || !dialogs.PickFontAndColour(font->window(), chosen, colour))
      return;
    style->Name = chosen.family().toStdString();
    style->Color = colour;
    style->Size = chosen.pointSize();
    // The byte is built anew from the four font attributes, the reverse of what StyleFont reads
    // from it.
    style->Style = static_cast<uint8_t>(
        (chosen.bold() ? tsBold : 0) | (chosen.italic() ? tsItalic : 0) |
        (chosen.underline() ? tsUnderline : 0) | (chosen.strikeOut() ? tsStrikeOut : 0));
    repaint();
  });
}

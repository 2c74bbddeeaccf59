#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <cmath>

#include "app/options/option_controls.h"
#include "app/options/options_dialog.h"
#include "app/options/options_pages.h"
#include "app/settings/text_styles.h"
#include "framework/widgets/balloon_tip.h"
#include "framework/widgets/control_helpers.h"

namespace {

QFont StyleFont(const TMyStyles& style)
{
  QFont font(Q(style.Name));
  if (style.Size > 0) font.setPointSize(style.Size);
  font.setBold((style.Style & tsBold) != 0);
  font.setItalic((style.Style & tsItalic) != 0);
  font.setUnderline((style.Style & tsUnderline) != 0);
  font.setStrikeOut((style.Style & tsStrikeOut) != 0);
  return font;
}

// The list item of a style: its caption in its own font, colour and alignment, as high
// as 2.2 times its size.
void ShowStyleItem(QListWidgetItem* item, const TMyStyles& style)
{
  item->setText(Q(style.Caption));
  item->setFont(StyleFont(style));
  item->setForeground(
      QColor(style.Color & 0xFF, (style.Color >> 8) & 0xFF, (style.Color >> 16) & 0xFF));
  const Qt::Alignment horizontal = style.Alignment == saRight    ? Qt::AlignRight
                                   : style.Alignment == saCenter ? Qt::AlignHCenter
                                                                 : Qt::AlignLeft;
  item->setTextAlignment(horizontal | Qt::AlignVCenter);
  item->setSizeHint(QSize(0, static_cast<int>(std::lround(2.2 * style.Size))));
}

}  // namespace

void BuildStylesPage(TQXOptions& dialog)
{
  QWidget* page = dialog.Page(TabStyle);
  QVBoxLayout* layout = dialog.PageLayout(TabStyle);
  layout->addWidget(new QLabel(QStringLiteral("Select a Style, then edit its properties:"), page));
  auto* list = Named(new QListWidget(page), "SampleStyleLB");
  list->setFrameShape(QFrame::NoFrame);
  for (const TMyStyles& style : TextStyles) ShowStyleItem(new QListWidgetItem(list), style);
  layout->addWidget(new QLabel(QStringLiteral("S&tyles:"), page));
  layout->addWidget(list, 1);

  auto* group = Named(new QGroupBox(QStringLiteral("Properties"), page), "StylePropsGB");
  auto* form = new QFormLayout(group);
  auto* alignment = Named(new QComboBox(group), "AlignmentCB");
  alignment->addItems({"Left", "Right", "Centre"});
  form->addRow(QStringLiteral("A&lignment:"), alignment);
  const char* indentNames[] = {"FirstLineEd", "LeftIndentEd", "RightIndentEd"};
  const char* indentLabels[] = {"&First Line:", "Left &Indent:", "Right I&ndent:"};
  std::array<QLineEdit*, 3> indents{};
  for (size_t i = 0; i < 3; ++i) {
    indents[i] = Named(new QLineEdit(group), indentNames[i]);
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
    const bool saved = dialog.Updating;
    dialog.Updating = true;
    alignment->setCurrentIndex(style->Alignment);
    const std::array<int32_t, 3> values{style->FirstIndent, style->LeftIndent, style->RightIndent};
    for (size_t i = 0; i < 3; ++i) {
      indents[i]->setStyleSheet(QString());
      indents[i]->setText(QString::number(values[i]));
    }
    asterisks->setChecked(style->Asterisks);
    varColour->setChecked(style->VarColor);
    dialog.Updating = saved;
  };
  dialog.OnFill([list, showStyle] {
    for (int i = 0; i < list->count(); ++i)
      ShowStyleItem(list->item(i), TextStyles.at(static_cast<size_t>(i)));
    list->setCurrentRow(0);
    showStyle();
  });
  QObject::connect(list, &QListWidget::currentRowChanged, list, showStyle);
  QObject::connect(alignment, &QComboBox::currentIndexChanged, alignment, [=, &dialog](int index) {
    TMyStyles* style = selected();
    if (dialog.Updating || !style || index < 0) return;
    style->Alignment = static_cast<TStyleAlignment>(index);
    repaint();
  });
  // An indent is a whole number from 0 to 200; other text is refused with a tip and
  // leaves the field as it was.
  for (size_t i = 0; i < 3; ++i)
    QObject::connect(
        indents[i], &QLineEdit::textEdited, indents[i], [=, &dialog](const QString& text) {
          TMyStyles* style = selected();
          if (dialog.Updating || !style) return;
          bool whole = false;
          const int value = text.trimmed().toInt(&whole);
          if (!whole || value < 0 || value > 200) {
            indents[i]->setStyleSheet(
                QStringLiteral("QLineEdit { background: red; color: white; }"));
            if (BalloonTip)
              BalloonTip->Show(
                  indents[i], 2, QString(),
                  QStringLiteral(
                      "Enter a whole number from 0 to 200; the indent was not changed."));
            return;
          }
          indents[i]->setStyleSheet(QString());
          int32_t* fields[] = {&style->FirstIndent, &style->LeftIndent, &style->RightIndent};
          *fields[i] = value;
          repaint();
        });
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
    QFont chosen = StyleFont(*style);
    if (!OptionsDialogs().PickFont || !OptionsDialogs().PickFont(font->window(), chosen, false))
      return;
    style->Name = chosen.family().toStdString();
    style->Size = chosen.pointSize();
    style->Style = static_cast<uint8_t>(
        (chosen.bold() ? tsBold : 0) | (chosen.italic() ? tsItalic : 0) |
        (chosen.underline() ? tsUnderline : 0) | (chosen.strikeOut() ? tsStrikeOut : 0));
    repaint();
  });
}

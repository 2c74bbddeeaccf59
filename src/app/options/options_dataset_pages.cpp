/*
 * Builds the dataset, image and print pages of the options dialog and ties their controls to the
 * program's settings. Each builder creates its controls once and registers OnFill callbacks that
 * copy settings into them; the signal handlers write user changes straight back, with no separate
 * apply step here. Signals such as textChanged and toggled also fire when a fill sets a control,
 * so their handlers return while dialog.Updating is set. Handlers that rely on user-only signals,
 * such as activated, need no such test. Changes that affect the drawing end with OptionsRedraw().
 */
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <tuple>

#include "app/commands/image_open.h"
#include "app/options/option_controls.h"
#include "app/options/options_dialog.h"
#include "app/options/options_host.h"
#include "app/options/options_pages.h"
#include "app/settings/settings_values.h"
#include "document/measure/render/position_styles.h"
#include "document/patient/display_defaults.h"
#include "document/tracing/template_files.h"
#include "document/tracing/xray.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/qcolor_conversions.h"
#include "image/record/raw_image.h"

namespace {

// The rows of the width list in order: row 6 stands for width 10. The list and both conversions
// between row and width use this array, so a new width needs adding only here.
constexpr std::array<int32_t, 8> LineWidths{0, 1, 2, 3, 4, 5, 10, 20};

// Out-of-range values are clamped, so at() cannot throw: -1 gives a solid line and 9 gives the
// custom dash.
Qt::PenStyle PenStyleOf(int dash)
{
  static constexpr std::array<Qt::PenStyle, 6> styles{Qt::SolidLine,      Qt::DashLine,
                                                      Qt::DotLine,        Qt::DashDotLine,
                                                      Qt::DashDotDotLine, Qt::CustomDashLine};
  return styles.at(static_cast<size_t>(std::clamp(dash, 0, 5)));
}

// A sample of a line in a list item, on `background`.
QPixmap LinePicture(QColor colour, int width, int dash, QColor background = Qt::white)
{
  QPixmap picture(80, 14);
  // A new pixmap has undefined contents, so it must be filled before drawing, also when the
  // background is transparent.
  picture.fill(background);
  QPainter painter(&picture);
  // Width 0 is drawn as 1 in the sample; the stored width is not changed.
  QPen pen(colour, std::max(width, 1), PenStyleOf(dash));
  // Pattern lengths count in pen widths: at width 2 the custom line has dashes of 8 pixels and
  // gaps of 4.
  if (dash == 5) pen.setDashPattern({4, 2});
  painter.setPen(pen);
  painter.drawLine(2, 7, 78, 7);
  return picture;
}

QIcon LineIcon(QColor colour, int width, int dash)
{
  return QIcon(LinePicture(colour, width, dash));
}

// A list whose items show their line samples at full size, in the open list as well.
void ShowSamplesInList(QComboBox* combo)
{
  combo->setIconSize(QSize(80, 14));
  combo->setItemDelegate(new QStyledItemDelegate(combo));
  // The open list is a separate view with its own icon size, so setting the combo's size alone
  // would leave its samples small.
  combo->view()->setIconSize(combo->iconSize());
}

// A dash style's item: the line in the text colour over the item's own background, in the
// highlighted-text colour while the item is the highlighted one.
QIcon DashIcon(const QPalette& palette, int dash)
{
  QIcon icon(LinePicture(palette.color(QPalette::WindowText), 2, dash, Qt::transparent));
  const QPixmap highlighted =
      LinePicture(palette.color(QPalette::HighlightedText), 2, dash, Qt::transparent);
  // Item views draw the highlighted item's picture as selected, menu-styled lists as active.
  icon.addPixmap(highlighted, QIcon::Selected);
  // Both modes get the same picture, so the dash stays readable on the highlight whichever mode
  // the list asks for.
  icon.addPixmap(highlighted, QIcon::Active);
  return icon;
}

// The ten numbered drawing styles: choose a style, then its dash, width and colour.
void BuildDrawingStyles(TQXOptions& dialog, QWidget* parent, QVBoxLayout* layout)
{
  auto* group = Named(new QGroupBox(QStringLiteral("Drawing styles"), parent), "DrawStylesGB");
  auto* form = new QFormLayout(group);
  auto* styles = Named(new QComboBox(group), "DSColorsCB");
  styles->setMaxVisibleItems(10);
  ShowSamplesInList(styles);
  for (int i = 0; i < 10; ++i) styles->addItem(QStringLiteral("Style %1").arg(i));
  auto* dashes = Named(new QComboBox(group), "LineStyleCB");
  ShowSamplesInList(dashes);
  // The row number is the stored dash value, 0 to 4. The custom dash 5 can be displayed for a
  // style but not chosen here.
  for (int i = 0; i < 5; ++i) dashes->addItem(DashIcon(dashes->palette(), i), QString());
  auto* widths = Named(new QComboBox(group), "WidthCB");
  for (int32_t width : LineWidths) widths->addItem(QString::number(width));
  auto* colour = new TColourPanel(group, "PosStyleColor");
  form->addRow(styles);
  form->addRow(QStringLiteral("&Line Style:"), dashes);
  form->addRow(QStringLiteral("L&ine Width:"), widths);
  form->addRow(QString(), colour);
  layout->addWidget(group);

  // Redraws all ten samples from PositionStyles, so the style list follows any change of dash,
  // width or colour.
  auto repaint = [styles] {
    for (int i = 0; i < 10; ++i) {
      const TPositionStyle& style = PositionStyles[static_cast<size_t>(i)];
      styles->setItemIcon(i, LineIcon(ToQColor(style.color), style.width, style.dashStyle));
    }
  };
  // Points into PositionStyles itself, so writing through the result changes the live setting. It
  // is null when no row is selected, which each caller checks.
  auto selected = [styles]() -> TPositionStyle* {
    const int index = styles->currentIndex();
    return index < 0 ? nullptr : &PositionStyles.at(static_cast<size_t>(index));
  };
  // Selecting a style shows its dash, width and colour; these writes store nothing.
  auto showStyle = [=] {
    const TPositionStyle* style = selected();
    if (!style) return;
    const QSignalBlocker blockDashes(dashes), blockWidths(widths);
    // Dash 5 has no row, so the list shows no choice instead of a wrong one.
    dashes->setCurrentIndex(style->dashStyle < 5 ? style->dashStyle : -1);
    // A stored width of 10 selects row 6; a width missing from the list, such as 7, selects
    // nothing and stays stored until the user picks another.
    const auto width = std::find(LineWidths.begin(), LineWidths.end(), style->width);
    widths->setCurrentIndex(width == LineWidths.end()
                                ? -1
                                : static_cast<int>(std::distance(LineWidths.begin(), width)));
    colour->SetColour(style->color);
  };
  dialog.OnFill([=] {
    repaint();
    styles->setCurrentIndex(0);
    // Called explicitly because currentIndexChanged stays silent when row 0 is already current,
    // and the settings behind it may have changed since the last fill.
    showStyle();
  });
  QObject::connect(styles, &QComboBox::currentIndexChanged, styles, showStyle);
  // activated fires for the user's choice only, so showing another style does not write the old
  // row into it.
  QObject::connect(dashes, &QComboBox::activated, dashes, [=](int index) {
    if (TPositionStyle* style = selected()) style->dashStyle = static_cast<DashStyle>(index);
    repaint();
    OptionsRedraw();
  });
  QObject::connect(widths, &QComboBox::activated, widths, [=](int index) {
    if (TPositionStyle* style = selected())
      style->width = LineWidths.at(static_cast<size_t>(index));
    repaint();
    OptionsRedraw();
  });
  // Runs after the user picks a colour, not from SetColour() in showStyle, so showing a style
  // cannot store one.
  colour->changed = [=] {
    if (TPositionStyle* style = selected()) style->color = colour->Colour();
    repaint();
    OptionsRedraw();
  };
}

void BuildDataset(TQXOptions& dialog)
{
  QWidget* page = dialog.Page(TabDataset);
  QVBoxLayout* layout = dialog.PageLayout(TabDataset);
  // A reference to settings that live outside this function, so the handlers that capture `r` by
  // reference stay valid after it returns.
  TRadiographSettings& r = RadiographSettings;
  for (auto [name, caption, value] :
       std::initializer_list<std::tuple<const char*, const char*, bool*>>{
           {"AutoOrientateCB", "A&uto Orientate on Loading", &r.autoOrientate},
           {"BestFitOnLoading", "Zoom to Best &Fit on Loading", &r.bestFitOnLoading},
           {"BestFitOnSelecting", "Zoom to &Best Fit on Selecting", &r.bestFitOnSelecting}})
    layout->addWidget(BoundCheck(dialog, page, name, QLatin1String(caption), *value));
  auto* lifeSize =
      Named(new QCheckBox(QStringLiteral("Auto Scale to Life Si&ze"), page), "ShowLifeCB");
  dialog.OnFill([lifeSize] { lifeSize->setChecked(ShowLifeSize); });
  // The state is read from ShowLifeSize, but a change goes through the host, not directly into the
  // variable.
  QObject::connect(lifeSize, &QCheckBox::clicked, lifeSize, [&dialog](bool checked) {
    if (dialog.Updating) return;
    OptionsHost().SetAutoLifeSize(checked);
    OptionsRedraw();
  });
  layout->addWidget(lifeSize);

  auto* analysis = Named(new QGroupBox(QStringLiteral("Text analysis"), page), "TextAnalysisGB");
  auto* analysisLayout = new QHBoxLayout(analysis);
  auto* normals =
      Named(new QCheckBox(QStringLiteral("Sho&w Normal Values"), analysis), "DetailedNormalCB");
  auto* graph = Named(new QCheckBox(QStringLiteral("S&how Graph"), analysis), "DetailedGraphCB");
  analysisLayout->addWidget(normals);
  analysisLayout->addWidget(graph);
  dialog.OnFill([=, &r] {
    // The two boxes share one integer: bit 1 for the normal values and bit 2 for the graph, so 3
    // ticks both.
    normals->setChecked((r.textFormat & 1) != 0);
    graph->setChecked((r.textFormat & 2) != 0);
  });
  // Makes a handler for one bit, with the mask copied into it. From 3, unticking the normal values
  // gives 3 & 2 = 2; from 1, ticking the graph gives 1 | 2 = 3. Unticking also clears anything
  // outside these two bits.
  auto bit = [&dialog, &r](int32_t mask) {
    return [&dialog, &r, mask](bool checked) {
      if (dialog.Updating) return;
      r.textFormat = checked ? (r.textFormat | mask) : (r.textFormat & (3 & ~mask));
    };
  };
  QObject::connect(normals, &QCheckBox::toggled, normals, bit(1));
  QObject::connect(graph, &QCheckBox::toggled, graph, bit(2));
  analysisLayout->addWidget(
      BoundCheck(dialog, analysis, "DetailedWrapCB", QStringLiteral("&Word Wrap"), r.textWordWrap));
  layout->addWidget(analysis);

  BuildDrawingStyles(dialog, page, layout);

  auto* defaults =
      Named(new QGroupBox(QStringLiteral("Default values"), page), "DatasetDefaultsGB");
  auto* form = new QFormLayout(defaults);
  auto* taken = Named(new QLineEdit(defaults), "DateTakenEd");
  auto* comments = Named(new QLineEdit(defaults), "CommentsEd");
  auto* magnification = Named(new QLineEdit(defaults), "MagnEd");
  form->addRow(QStringLiteral("Date&Taken:"), taken);
  form->addRow(QStringLiteral("&Comments:"), comments);
  form->addRow(QStringLiteral("Ma&gnification:"), magnification);
  dialog.OnFill([=, &r] {
    taken->setText(Q(r.defaultDateTaken));
    comments->setText(Q(r.defaultComments));
    magnification->setText(Q(r.defaultMagnification));
  });
  // One handler stores all three texts, which makes the Updating test essential. Without it,
  // filling the date would store the comments and magnification still standing in the other edits,
  // before their own settings had been read.
  for (QLineEdit* edit : {taken, comments, magnification})
    QObject::connect(edit, &QLineEdit::textChanged, edit, [=, &dialog, &r] {
      if (dialog.Updating) return;
      r.defaultDateTaken = taken->text().toStdString();
      r.defaultComments = comments->text().toStdString();
      r.defaultMagnification = magnification->text().toStdString();
    });
  auto* type = Named(new QComboBox(defaults), "DefaultTypeCB");
  form->addRow(QStringLiteral("D&efault Template:"), type);
  dialog.OnFill([type, &r] {
    type->setEnabled(true);
    // Templates are listed anew at each fill, so the old rows go first. Clearing and adding rows
    // changes the current text, and without the Updating test in the handler below that would
    // overwrite the stored template before it is looked up.
    type->clear();
    for (const TTemplateFileName& entry : GetTemplates()) type->addItem(Q(entry.templateName));
    const int found = IndexOfTextExact(
        [type] {
          QStringList names;
          for (int i = 0; i < type->count(); ++i) names << type->itemText(i);
          return names;
        }(),
        Q(r.defaultType));
    // A stored name that is no longer listed falls back to the first template, and an empty list
    // to no selection. With dialog.Updating set the fallback is merely shown; the stored name
    // stays until the user chooses.
    type->setCurrentIndex(found >= 0 ? found : (type->count() > 0 ? 0 : -1));
  });
  QObject::connect(type, &QComboBox::currentTextChanged, type, [&dialog, &r](const QString& text) {
    if (dialog.Updating) return;
    r.defaultType = text.toStdString();
  });
  auto* notAvailable = Named(new QLineEdit(defaults), "NAEd");
  notAvailable->setToolTip(
      QStringLiteral("The text that appears when a measurement cannot be calculated."));
  form->addRow(new QLabel(QStringLiteral("Text to show when measurement cannot be calculated:")));
  form->addRow(notAvailable);
  dialog.OnFill([notAvailable] { notAvailable->setText(Q(InvalidValueText)); });
  // Stores and redraws at each keystroke, so measurements that cannot be calculated show the new
  // text while it is typed.
  QObject::connect(notAvailable, &QLineEdit::textChanged, notAvailable,
                   [&dialog](const QString& text) {
                     if (dialog.Updating) return;
                     InvalidValueText = text.toStdString();
                     OptionsRedraw();
                   });
  layout->addWidget(defaults);
  layout->addWidget(
      BoundCheck(dialog, page, "SnapGridCB",
                 QStringLiteral("S&nap Dataset Movements (to 1 mm and 1 degree increments)"),
                 ViewSettings.snapMovements));
}

// A track bar with the value label to its right.
QSlider* Track(QWidget* parent, const char* name, int lo, int hi, int step, int page, int ticks,
               QLabel** valueLabel, const char* labelName)
{
  auto* track = Named(new QSlider(Qt::Horizontal, parent), name);
  // Raises the slider's initial 0 to `lo`, so slider and label agree from the start. Values set
  // later are clamped to this range.
  track->setRange(lo, hi);
  track->setSingleStep(step);
  track->setPageStep(page);
  // Zero ticks means a bar without marks.
  if (ticks > 0) {
    track->setTickPosition(QSlider::TicksBelow);
    track->setTickInterval(ticks);
  }
  // Shows the position from the start: a stored value equal to it moves nothing.
  *valueLabel = Named(new QLabel(QString::number(lo), parent), labelName);
  // The label pointer is copied into the handler because the caller reuses its variable for the
  // next bar. With the label as receiver, the connection ends when the label is destroyed.
  QObject::connect(track, &QSlider::valueChanged, *valueLabel,
                   [label = *valueLabel](int value) { label->setNum(value); });
  return track;
}

void BuildImage(TQXOptions& dialog)
{
  QWidget* page = dialog.Page(TabImage);
  QVBoxLayout* layout = dialog.PageLayout(TabImage);
  TGeneralSettings& g = GeneralSettings;
  auto* scaling = Named(new QGroupBox(QStringLiteral("Image scaling"), page), "ImageScalingGB");
  auto* form = new QFormLayout(scaling);
  for (auto [name, label, value] :
       std::initializer_list<std::tuple<const char*, const char*, double*>>{
           {"ImageScaleEdX", "Default Pixel size in tenths of mm (&X):", &g.bmpScaleX},
           {"ImageScaleEdY", "(&Y):", &g.bmpScaleY}}) {
    auto* edit = new TNumberEdit(scaling, name, "0.###");
    // Both limits are allowed: 0.01 and 100 are stored, 0 and 100.5 turn the edit red.
    edit->valid = [](double v) { return v >= 0.01 && v <= 100; };
    // Copies the pointer to the setting into the lambda, since the loop variable is gone by the
    // time the edit is used. X and Y therefore write to separate settings.
    edit->read = [value = value] { return *value; };
    edit->store = [value = value](double v) { *value = v; };
    dialog.OnFill([edit] { edit->ShowValue(); });
    form->addRow(QLatin1String(label), edit);
  }
  form->addRow(BoundCheck(dialog, scaling, "ResAutoDetectCB",
                          QStringLiteral("Au&to-detect resolution from Scanner"),
                          g.autoDetectResolution, OptionsRedraw));
  layout->addWidget(scaling);

  auto* dicom = Named(new QGroupBox(QStringLiteral("DICOM files"), page), "DicomGB");
  auto* dicomLayout = new QVBoxLayout(dicom);
  dicomLayout->addWidget(
      BoundCheck(dialog, dicom, "DicomAutoWinCB",
                 QStringLiteral("Set &Brightness/Contrast to DICOM file settings"),
                 g.dicomWindowAdjust, [] { OptionsRedraw(); }));
  auto* patientData = new TRadioGroup(
      dicom, "DicomGetPatientInfoRG", QStringLiteral("&Update Patient data from DICOM file:"),
      {"Do not update", "Ask before updating", "Update automatically"});
  // The row number is the stored value, from 0 for no update to 2 for an automatic one, so the
  // order of the captions must not change.
  dialog.OnFill([patientData, &g] { patientData->SetItemIndex(g.dicomPatientData); });
  patientData->clicked = [patientData, &g] {
    g.dicomPatientData = patientData->ItemIndex();
    OptionsRedraw();
  };
  dicomLayout->addWidget(patientData);
  dicomLayout->addWidget(BoundCheck(dialog, dicom, "InterpolateSlicesCB",
                                    QStringLiteral("Smooth Pixels of Images"), InterpolatePixels,
                                    OptionsRedraw));
  layout->addWidget(dicom);

  auto* adjust =
      Named(new QGroupBox(QStringLiteral("Image adjust parameters"), page), "ImageAdjustGB");
  auto* adjustForm = new QFormLayout(adjust);
  // Track() leaves its new label here and addTrack() places it in the row, so each bar must be
  // added before the next one is made. Otherwise the later label would land in the wrong row and
  // the earlier one in none.
  QLabel* label = nullptr;
  auto addTrack = [&](QSlider* track, const char* caption) {
    auto* row = new QHBoxLayout;
    row->addWidget(track, 1);
    row->addWidget(label);
    adjustForm->addRow(QLatin1String(caption), row);
  };
  auto* adaptive = Track(adjust, "AdaptiveSizeBar", 2, 50, 5, 5, 5, &label, "AdaptiveSizeLbl");
  addTrack(adaptive, "A&daptive Size (% image size):");
  auto* levels = Track(adjust, "ImageLevelsBar", 0, 10, 1, 5, 0, &label, "ImageLevelsLbl");
  addTrack(levels, "Auto &Levels Cut-off (%):");
  auto* clahe = Track(adjust, "ClaheBar", 0, 100, 10, 10, 10, &label, "ClaheLbl");
  addTrack(clahe, "&CLAHE Limit:");
  dialog.OnFill([=, &g] {
    adaptive->setValue(g.adaptiveSize);
    levels->setValue(g.levelsCutoff);
    // The slider counts in tenths: a limit of 2.5 is shown as 25 and read back as 25 / 10.0 = 2.5.
    // Rounding keeps a product just below a whole number from losing a step.
    clahe->setValue(static_cast<int>(std::nearbyint(g.claheClip * 10)));
  });
  // The slider clamps what it shows: a stored 80 appears as 50. The Updating test keeps such a
  // clamped value from replacing the stored one during a fill.
  QObject::connect(adaptive, &QSlider::valueChanged, adaptive, [&dialog, &g](int v) {
    if (!dialog.Updating) g.adaptiveSize = v;
  });
  QObject::connect(levels, &QSlider::valueChanged, levels, [&dialog, &g](int v) {
    if (!dialog.Updating) g.levelsCutoff = v;
  });
  QObject::connect(clahe, &QSlider::valueChanged, clahe, [&dialog, &g](int v) {
    // The divisor is a double on purpose; an integer division would turn 25 into 2.
    if (!dialog.Updating) g.claheClip = v / 10.0;
  });
  layout->addWidget(adjust);
}

void BuildPrinting(TQXOptions& dialog)
{
  QWidget* page = dialog.Page(TabPrint);
  QVBoxLayout* layout = dialog.PageLayout(TabPrint);
  auto* buttons = new QHBoxLayout;
  // Numbers the buttons from 0 for 2D to 3 for 3D, the index the host receives, so the order of
  // this list matters.
  int which = 0;
  for (auto [name, caption] :
       std::initializer_list<std::pair<const char*, const char*>>{{"TracOptBut", "2D..."},
                                                                  {"PageSetupBut", "&Text..."},
                                                                  {"ExtOptBut", "E&xtended..."},
                                                                  {"Print3DOptBut", "3D..."}}) {
    auto* button = Named(new QPushButton(QLatin1String(caption), page), name);
    // `which` is captured by value. By reference, the handlers would refer to a local counter that
    // no longer exists when a button is clicked.
    QObject::connect(button, &QPushButton::clicked, button, [which] {
      TOptionsHost& host = OptionsHost();
      host.ShowPrintOptions(which);
      // Runs after the options window call returns, whether or not the user changed anything
      // there.
      host.UpdatePrinterData();
    });
    // Asked once, while the page is built; a later fill does not update the button.
    button->setEnabled(OptionsHost().HasPrintOptions(which));
    buttons->addWidget(button);
    ++which;
  }
  layout->addLayout(buttons);
  auto* deviation =
      new TRadioGroup(page, "PrintDevMeanRG", QStringLiteral("Show deviation from normal values:"),
                      {"In Colour", "With Asterisks", "Colour and Asterisks"});
  dialog.OnFill([deviation] { deviation->SetItemIndex(PrintSettings.deviationFromMean); });
  // Stores the row number directly, so the three captions must keep their order. No redraw
  // follows, as the setting belongs to the printout.
  deviation->clicked = [deviation] { PrintSettings.deviationFromMean = deviation->ItemIndex(); };
  layout->addWidget(deviation);
}

}  // namespace

// Call once for each dialog: a second call would append another set of controls and fill callbacks
// to the same pages.
void BuildDatasetPages(TQXOptions& dialog)
{
  BuildDataset(dialog);
  BuildImage(dialog);
  BuildPrinting(dialog);
}

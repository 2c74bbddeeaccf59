/*
 * Fills a table of functions with Qt's standard dialogs and implements the number edit, colour
 * panel and radio group built for options pages. The controls keep no setting themselves: a page
 * assigns callbacks, and `store`, `changed` and `clicked` answer user actions, not values set by
 * the program. The colour panel looks its picker up through OptionsDialogs() at each click, so an
 * entry replaced at run time takes effect at once. Dialog functions that receive a preset value
 * leave it untouched on cancel, so a caller may pass the current value directly.
 */
#include "app/options/option_controls.h"

#include <QButtonGroup>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QIcon>
#include <QInputDialog>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/options/options_host.h"
#include "framework/text/format_settings.h"
#include "framework/widgets/color_choice.h"
#include "framework/widgets/color_dialog.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/qcolor_conversions.h"

namespace {

// The files chosen in a file dialog of the mode (none when cancelled); a name typed without
// an extension gets defaultSuffix.
std::vector<std::string> RunFileDialog(QWidget* owner, const QString& filter,
                                       const std::string& start, const QString& defaultSuffix,
                                       QFileDialog::AcceptMode accept, QFileDialog::FileMode mode)
{
  // An empty result is the sole sign of a cancel, so callers test for it before taking the first
  // file.
  QFileDialog dialog(owner, QString(), Q(start), filter);
  dialog.setAcceptMode(accept);
  dialog.setFileMode(mode);
  dialog.setDefaultSuffix(defaultSuffix);
  std::vector<std::string> files;
  if (dialog.exec() != QDialog::Accepted) return files;
  for (const QString& file : dialog.selectedFiles()) files.push_back(file.toStdString());
  return files;
}

}  // namespace

// The table is returned by value and its functions capture nothing, so a copy stays usable on its
// own and one entry can be replaced without touching the rest.
TOptionsDialogs ProgramOptionsDialogs()
{
  TOptionsDialogs dialogs;
  dialogs.PickColour = [](QWidget* owner, TColor& colour) {
    // The shared dialog is used when there is one; otherwise the local one, which ends with this
    // call, stands in. Everything below works through the one reference.
    QColorDialog* shared = SharedColorDialog;
    QColorDialog local(owner);
    QColorDialog& dialog = shared ? *shared : local;
    // Transparency is offered only to be warned of: the settings keep the colour alone.
    const bool hadAlpha = dialog.testOption(QColorDialog::ShowAlphaChannel);
    dialog.setOption(QColorDialog::ShowAlphaChannel, true);
    dialog.setCurrentColor(ToQColor(colour));
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // Put back before either return: the shared dialog outlives this call, and its next user would
    // otherwise find the alpha option switched on.
    dialog.setOption(QColorDialog::ShowAlphaChannel, hadAlpha);
    if (!accepted) return false;
    const QColor chosen = dialog.selectedColor();
    colour = MakeColorRGB(static_cast<uint8_t>(chosen.red()), static_cast<uint8_t>(chosen.green()),
                          static_cast<uint8_t>(chosen.blue()));
    // Only alpha 0 sets the mark. Fully transparent pure red comes back as 0xFF0000FF, while the
    // same red at alpha 128 comes back as plain 0x0000FF.
    if (chosen.alpha() == 0) colour |= kTransparentColourMark;
    return true;
  };
  dialogs.PickFolder = [](QWidget* owner, std::string& folder) {
    const QString chosen =
        QFileDialog::getExistingDirectory(owner, QStringLiteral("Select Folder"), Q(folder));
    if (chosen.isEmpty()) return false;
    folder = chosen.toStdString();
    return true;
  };
  dialogs.OpenFiles = [](QWidget* owner, const QString& filter, const std::string& start,
                         const QString& defaultSuffix, bool multiple,
                         std::vector<std::string>& files) {
    // `files` is replaced even on cancel, when it becomes empty; the single-file functions below
    // keep the caller's text instead.
    files = RunFileDialog(owner, filter, start, defaultSuffix, QFileDialog::AcceptOpen,
                          multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    return !files.empty();
  };
  dialogs.PickFile = [](QWidget* owner, const QString& filter, const std::string& start,
                        const QString& defaultSuffix, bool mustExist, std::string& file) {
    const std::vector<std::string> chosen =
        RunFileDialog(owner, filter, start, defaultSuffix, QFileDialog::AcceptOpen,
                      mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (chosen.empty()) return false;
    file = chosen.front();
    return true;
  };
  dialogs.SaveFile = [](QWidget* owner, const QString& filter, const std::string& start,
                        const QString& defaultSuffix, std::string& file) {
    const std::vector<std::string> chosen = RunFileDialog(
        owner, filter, start, defaultSuffix, QFileDialog::AcceptSave, QFileDialog::AnyFile);
    if (chosen.empty()) return false;
    file = chosen.front();
    return true;
  };
  dialogs.PickFont = [](QWidget* owner, QFont& font, bool monospaced) {
    bool ok = false;
    // getFont returns a font on cancel too, so `ok` decides whether the caller's font is replaced.
    const QFont chosen = QFontDialog::getFont(
        &ok, font, owner, QString(),
        monospaced ? QFontDialog::MonospacedFonts : QFontDialog::FontDialogOptions());
    if (ok) font = chosen;
    return ok;
  };
  dialogs.PickFontAndColour = [](QWidget* owner, QFont& font, TColor& colour) {
    QDialog dialog(owner);
    dialog.setWindowTitle(QStringLiteral("Font"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* fonts = new QFontDialog(font, &dialog);
    // A QFontDialog is a window of its own even with a parent. Making it a plain widget lets the
    // layout hold it, and changing the flags hides it, hence the explicit show() below.
    fonts->setWindowFlags(Qt::Widget);
    fonts->setOption(QFontDialog::NoButtons);
    // Enter and Escape inside the embedded font chooser answer the whole dialog.
    QObject::connect(fonts, &QDialog::accepted, &dialog, &QDialog::accept);
    QObject::connect(fonts, &QDialog::rejected, &dialog, &QDialog::reject);
    layout->addWidget(fonts);
    fonts->show();
    // The choice is collected in a local copy that the button's handlers hold by reference. It
    // outlives exec(), and `colour` is written from it only after OK.
    TColor picked = colour;
    auto* colourButton = Named(new QPushButton(QStringLiteral("&Colour..."), &dialog),
                               "FontColourBut");
    const auto showColour = [colourButton, &picked] {
      QPixmap swatch(16, 16);
      swatch.fill(ToQColor(picked));
      colourButton->setIcon(QIcon(swatch));
    };
    showColour();
    QObject::connect(colourButton, &QPushButton::clicked, &dialog, [&dialog, &picked, showColour] {
      // This dialog offers no alpha channel, so unlike PickColour the result carries no
      // transparency mark.
      QColorDialog colours(ToQColor(picked), &dialog);
      if (colours.exec() != QDialog::Accepted) return;
      const QColor c = colours.selectedColor();
      picked = MakeColorRGB(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()),
                            static_cast<uint8_t>(c.blue()));
      showColour();
    });
    layout->addWidget(colourButton);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted) return false;
    // OK belongs to the outer button box and does not pass through the embedded chooser, so the
    // font is read from its current state, not from its accepted selection.
    font = fonts->currentFont();
    colour = picked;
    return true;
  };
  dialogs.InputText = [](QWidget* owner, const QString& caption, const QString& prompt,
                         QString& text) {
    bool ok = false;
    const QString typed =
        QInputDialog::getText(owner, caption, prompt, QLineEdit::Normal, text, &ok);
    if (ok) text = typed;
    return ok;
  };
  return dialogs;
}

TOptionsDialogs& OptionsDialogs()
{
  // Returns the host's own table by reference, so assigning to an entry changes what the next
  // caller runs.
  return OptionsHost().Dialogs();
}

bool ParseLocaleNumber(const QString& text, double& value)
{
  return TryStrToFloat(text.toStdString(), value, DefaultLocaleFormatSettings());
}

QString FormatLocaleNumber(const char* pattern, double value)
{
  return Q(FormatFloat(pattern, value, DefaultLocaleFormatSettings()));
}

TNumberEdit::TNumberEdit(QWidget* parent, const char* name, const char* pattern)
    : QLineEdit(parent), pattern_(pattern)
{
  setObjectName(QLatin1String(name));
  // textEdited fires for typing but not for setText, so ShowValue() can rewrite the text without
  // storing the rounded value back into the setting.
  connect(this, &QLineEdit::textEdited, this, [this](const QString& text) { Edited(text); });
}

void TNumberEdit::ShowValue()
{
  // Without `read` the text stays as it is.
  if (read) setText(FormatLocaleNumber(pattern_.c_str(), read()));
}

void TNumberEdit::SetInvalid(bool invalid)
{
  invalid_ = invalid;
  // An empty style sheet removes the override, so the edit falls back to the colours it inherits.
  setStyleSheet(invalid ? QStringLiteral("QLineEdit { background: red; color: white; }")
                        : QString());
}

void TNumberEdit::Edited(const QString& text)
{
  double value = 0;
  // The range test runs only on text that parsed, and a missing `valid` accepts every number. Each
  // keystroke counts: typing 15 stores 1 and then 15. With a range of 0.01 to 100, going on to 150
  // turns the edit red and leaves 15 stored.
  const bool ok = ParseLocaleNumber(text, value) && (!valid || valid(value));
  SetInvalid(!ok);
  if (ok && store) store(value);
}

void TNumberEdit::focusOutEvent(QFocusEvent* event)
{
  // Rejected text was not stored, so the mark is cleared and the text rewritten from the last good
  // value. The base class call must stay, as QLineEdit ends its own editing state there.
  SetInvalid(false);
  if (left)
    left();
  else
    ShowValue();
  QLineEdit::focusOutEvent(event);
}

TColourPanel::TColourPanel(QWidget* parent, const char* name) : QPushButton(parent)
{
  setObjectName(QLatin1String(name));
  setFixedSize(40, 20);
  setToolTip(QStringLiteral("Click here to change the colour."));
  connect(this, &QPushButton::clicked, this, [this] { Pick(); });
  SetColour(0);
}

void TColourPanel::SetColour(TColor colour)
{
  // Drops the highest byte, so the transparency mark from the dialog does not reach Colour():
  // 0xFF0000FF is kept as 0x0000FF. Setting a colour here does not run `changed`, which lets a
  // page fill the panel without a store.
  colour_ = colour & 0xFFFFFF;
  setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid gray; }")
                    .arg(ToQColor(colour_).name()));
}

void TColourPanel::Pick()
{
  TColor colour = colour_;
  // The dialog edits a copy. An unset picker or a cancel leaves the panel as it was and runs
  // nothing.
  if (!OptionsDialogs().PickColour || !OptionsDialogs().PickColour(window(), colour)) return;
  // The mark has to be tested before SetColour() strips it. `changed` comes last so that its
  // handler reads the new colour, and it runs even when the same colour was picked again.
  if ((colour & kTransparentColourMark) == kTransparentColourMark) WarnOfTransparentColour(this);
  SetColour(colour);
  if (changed) changed();
}

TRadioGroup::TRadioGroup(QWidget* parent, const char* name, const QString& caption,
                         const QStringList& items)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this))
{
  setObjectName(QLatin1String(name));
  auto* layout = new QVBoxLayout(this);
  for (int i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(items[i], this);
    button->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i));
    // The button's id is its row, so checkedId() can serve directly as the item index.
    group_->addButton(button, i);
    layout->addWidget(button);
  }
  // idClicked comes from clicks, not from setChecked, so SetItemIndex() does not run `clicked`.
  connect(group_, &QButtonGroup::idClicked, this, [this] {
    if (clicked) clicked();
  });
}

int TRadioGroup::ItemIndex() const
{
  return group_->checkedId();
}

void TRadioGroup::SetItemIndex(int index)
{
  if (QAbstractButton* button = group_->button(index)) {
    button->setChecked(true);
    return;
  }
  // An index without a button, such as -1, clears the group. An exclusive group refuses to uncheck
  // its checked button, so exclusivity is lifted for the loop and then restored.
  group_->setExclusive(false);
  for (QAbstractButton* button : group_->buttons()) button->setChecked(false);
  group_->setExclusive(true);
}

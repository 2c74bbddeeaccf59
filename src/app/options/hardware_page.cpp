/*
 * Builds the options page for the OpenGL context, the multi-axis controller, image multi-scanning
 * and shader export. BuildHardwarePage fetches the page and its layout, and two helpers add their
 * groups of controls to it in display order. The settings live in globals: fill callbacks
 * registered with OnFill load them into the controls, and the change handlers write them straight
 * back. Signals that also fire when code moves a control are guarded by dialog.Updating, so that
 * filling the page is not taken for a user's choice. Changes to the OpenGL settings also offer a
 * restart.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/options/option_controls.h"
#include "app/options/options_dialog.h"
#include "app/options/options_host.h"
#include "app/options/options_pages.h"
#include "app/options/shader_export.h"
#include "app/settings/settings_values.h"
#include "framework/program/program_folders.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/task_message.h"
#include "image/record/raw_image.h"
#include "render/render_foundation.h"

namespace {

const QStringList OpenGLVersions{"3.3", "4.0", "4.1", "4.2", "4.3", "4.4", "4.5"};
// Position of "Central Average" in the NoiseReductionRG list and so its value in
// MultiScanCombination. Reordering that list changes the meaning of stored values; the minimum of
// three scans is a separate number.
constexpr int CentralAverage = 3;

// Settings read when the OpenGL context is made: offer to restart now.
void OfferRestart(QWidget* owner)
{
  // Only Yes restarts; with any other answer the program keeps running.
  if (ShowTaskMessage(owner,
                      QStringLiteral("Some changes will be applied after Morvane is restarted."),
                      QStringLiteral("Do you want to restart now?"), tdiInformation, tcbYes | tcbNo,
                      tcbNo) == mrYes)
    OptionsHost().RestartApplication();
}

void BuildOpenGL(TQXOptions& dialog, QWidget* page, QVBoxLayout* layout)
{
  TGeneralSettings& g = GeneralSettings;
  auto* form = new QFormLayout;
  auto* version = Named(new QComboBox(page), "OpenGLVersionCB");
  version->addItems(OpenGLVersions);
  form->addRow(QStringLiteral("OpenGL Version (Major.Minor):"), version);
  form->addRow(QString(), new QLabel(QStringLiteral("Recommended setting: 3.3"), page));
  dialog.OnFill([version] {
    // Versions 4 and 1 give "4.1", which is index 2. A version that is not in the list gives -1
    // and leaves the box without a selection.
    version->setCurrentIndex(
        OpenGLVersions.indexOf(QStringLiteral("%1.%2").arg(GLVersionMajor).arg(GLVersionMinor)));
  });
  QObject::connect(version, &QComboBox::currentIndexChanged, version,
                   [&dialog, version](int index) {
                     // This signal fires for program changes too, so filling the page would
                     // otherwise offer a restart. The index is -1 when nothing is selected, and
                     // the empty text would then have no characters to read.
                     if (dialog.Updating || index < 0) return;
                     const QString text = version->itemText(index);
                     // Characters 0 and 2 are the two digits: "4.3" gives 4 and 3. This holds only
                     // while major and minor have one digit each.
                     GLVersionMajor = text.at(0).digitValue();
                     GLVersionMinor = text.at(2).digitValue();
                     OfferRestart(version->window());
                   });
  auto* profile = new TRadioGroup(page, "OpenGLProfileRG", QStringLiteral("OpenGL Profile:"),
                                  {"Core (recommended)", "Compatibility"});
  dialog.OnFill([profile] { profile->SetItemIndex(GLCoreProfile ? 0 : 1); });
  profile->clicked = [profile] {
    GLCoreProfile = profile->ItemIndex() == 0;
    OfferRestart(profile->window());
  };
  form->addRow(profile);
  auto offer = [page] { OfferRestart(page->window()); };
  form->addRow(BoundCheck(dialog, page, "FallBackGammaCB",
                          QStringLiteral("Gamma correction in shaders"), g.noSRGBFramebuffer,
                          offer));
  form->addRow(BoundCheck(dialog, page, "UseAntialiasingCB",
                          QStringLiteral("Apply multisample antialiasing (if available; slows down "
                                         "volume rendering)"),
                          g.multisampleAntialiasing, offer));
  form->addRow(new QLabel(QStringLiteral("The above settings require Morvane restart"), page));
  layout->addLayout(form);
}

void BuildInputHardware(TQXOptions& dialog, QWidget* page, QVBoxLayout* layout)
{
  TGeneralSettings& g = GeneralSettings;
  auto* speed = new TRadioGroup(page, "MultiaxisControllerRG",
                                QStringLiteral("Multi-axis controller sensitivity:"),
                                {"High", "Medium", "Low"});
  // The radio index is the stored value: 0 for High, 1 for Medium, 2 for Low.
  dialog.OnFill([speed] { speed->SetItemIndex(View3DSettings.multiAxisControllerSpeed); });
  speed->clicked = [speed] { View3DSettings.multiAxisControllerSpeed = speed->ItemIndex(); };
  layout->addWidget(speed);

  auto* group =
      Named(new QGroupBox(QStringLiteral("Image multi-scanning for noise reduction"), page),
            "MultiScanGB");
  auto* form = new QFormLayout(group);
  auto* scans = Named(new QSpinBox(group), "MultiscanUD");
  scans->setRange(1, 5);
  form->addRow(QStringLiteral("S&cans:"), scans);
  auto* reduction = new TRadioGroup(group, "NoiseReductionRG", QString(),
                                    {"Average", "Median", "Minimum", "Central Average"});
  form->addRow(reduction);
  layout->addWidget(group);
  dialog.OnFill([=, &g] {
    reduction->SetItemIndex(MultiScanCombination);
    // The minimum must be set before the value. Going from Central Average to Average with one
    // scan, setValue(1) under the old minimum of 3 would show 3.
    scans->setMinimum(MultiScanCombination == CentralAverage ? 3 : 1);
    scans->setValue(g.multiscan);
  });
  reduction->clicked = [=, &g] {
    // Central averaging drops the extremes: it needs three scans at least.
    scans->setMinimum(reduction->ItemIndex() == CentralAverage ? 3 : 1);
    // Raising the minimum may have moved the box, for example from 1 to 3, so the count is read
    // back. Returning to another method lowers the minimum but leaves the count as it is.
    g.multiscan = scans->value();
    MultiScanCombination = reduction->ItemIndex();
  };
  QObject::connect(scans, &QSpinBox::valueChanged, scans, [&dialog, &g](int value) {
    if (!dialog.Updating) g.multiscan = value;
  });
}

}  // namespace

void BuildHardwarePage(TQXOptions& dialog)
{
  QWidget* page = dialog.Page(TabHardware);
  QVBoxLayout* layout = dialog.PageLayout(TabHardware);
  BuildOpenGL(dialog, page, layout);
  BuildInputHardware(dialog, page, layout);
  auto* exportShaders =
      Named(new QPushButton(QStringLiteral("Export Shaders..."), page), "ExportShadersBut");
  layout->addWidget(exportShaders);
  QObject::connect(exportShaders, &QPushButton::clicked, exportShaders, [exportShaders] {
    // The picker starts at the data folder and puts the user's choice into this same string. With
    // no picker installed, or when it returns false, nothing is exported.
    std::string folder = DataFilePath;
    if (!OptionsDialogs().PickFolder ||
        !OptionsDialogs().PickFolder(exportShaders->window(), folder))
      return;
    // An empty string means success, which is not reported; other text is shown as the error.
    const std::string error = ExportShaders(folder);
    if (!error.empty())
      ShowTaskMessage(exportShaders->window(), Q(error), QString(), tdiError, tcbClose);
  });
}

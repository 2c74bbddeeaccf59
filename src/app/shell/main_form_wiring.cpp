// The program's wiring: which part of the window answers each interface the lower folders
// call through, and which concern registers which commands, in the order the window is
// made. The settings link is installed by the program's start (program_entry.cpp) and the
// document link with InstallShellLinks once the window exists; the object tree gets its
// host when the panels are made (CreatePanels). The readers of image/formats go into the
// open patients here, before any command can open an image.

#include "app/commands/exchange/exchange_commands.h"
#include "app/commands/image_analysis_commands.h"
#include "app/commands/image_input_commands.h"
#include "app/commands/image_menu_commands.h"
#include "app/commands/linked_object_commands.h"
#include "app/commands/movement_commands.h"
#include "app/commands/patient_commands.h"
#include "app/commands/patient_file_commands.h"
#include "app/commands/results_commands.h"
#include "app/commands/tracing/placement_commands.h"
#include "app/commands/tracing/record_commands.h"
#include "app/commands/tracing/tracing_commands.h"
#include "app/display3d/view3d_commands.h"
#include "app/objects/create_page_commands.h"
#include "app/objects/mesh_creation_commands.h"
#include "app/objects/mesh_texture_commands.h"
#include "app/objects/object_commands.h"
#include "app/objects/object_resize.h"
#include "app/objects/points_on_mesh.h"
#include "app/objects/slice_commands.h"
#include "app/objects/volume_label_files.h"
#include "app/objects/volume_processing.h"
#include "app/panels/create_page.h"
#include "app/panels/object_tree.h"
#include "app/panels/property_pages.h"
#include "app/shell/image_format_readers.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_command_host.h"
#include "app/shell/main_form_properties.h"
#include "app/shell/main_form_services.h"
#include "app/shell/main_form_shell_links.h"
#include "app/state/open_patients.h"
#include "framework/program/services.h"

void TMainForm::WireWindowParts()
{
  // What logic code asks of the window: gauges, messages, the records' windows.
  services_ = std::make_unique<TMainFormServices>(*this);
  InstallMainServices(services_.get());
  tracingWindows_ = std::make_unique<TMainFormTracingWindows>(*openPatients_);
  tracingWindows_->editorOwner = this;
  tracingWindows_->alignOwner = this;
  TMainFormTracingWindows* windows = tracingWindows_.get();
  InstallTracingWindows({.digitizing = windows,
                         .alignment = windows,
                         .textAnalysis = windows,
                         .dialogs = windows,
                         .editors = windows,
                         .context = windows});
  // The action rules read the script pages from the first update on.
  shellLinks_ = std::make_unique<TMainFormShellLinks>(*this);
  InstallScriptLink(shellLinks_.get());
  commandHost_ = std::make_unique<TMainFormCommandHost>(*this);
  TMainFormCommandHost& commands = *commandHost_;
  InstallImageFormatReaders(openPatients_->ImageReaders);
  RegisterPatientCommands(commands, commands, commands);

  InstallPropertyCommands();
  InstallTextAnalysisCommands();
  idleWork_ = std::make_unique<TMainFormIdleWork>(*this);
  idleWork_->setupOpenGL = [this] { SetupOpenGL(); };
  InstallDisplay2DCommands();
  RegisterImageMenuCommands(commands, commands);
  RegisterImageInputCommands(commands, commands);
  RegisterLinkedObjectCommands(commands, commands, commands);
  InstallDigitizeCommands();
  InstallTools2DCommands();
  RegisterObjectResizeCommand(commands, commands);
  RegisterRecordCommands(commands, commands);

  // Meshes, volumes, point clouds and slices.
  InstallObjectKinds();
  RegisterObjectCommands(commands, commands);
  RegisterCreatePageCommands(commands, commands);
  // The Create page's lists follow the records the tree shows.
  TCreatePage& createPage = *properties_->Pages().TabCreate;
  connect(IconListBox, &TObjectTree::RowsRebuilt, this, [this, &createPage] {
    createPage.FillVolumes(openPatients_->CurrentPatient);
    createPage.FillCloudSources(openPatients_->CurrentPatient);
  });
  RegisterVolumeProcessingCommands(commands, commands);
  InstallSliceCommands();
  RegisterSliceCommands(commands, commands);
  InstallVolumeWindows();
  InstallTransferFunctionWindow();
  RegisterVolumeSegmentationCommands(commands, commands);
  InstallVolumeSegmentationCommands();
  RegisterMeshCreationCommands(commands, commands);
  InstallMeshEditingMenus();
  InstallCloudPointsCommands();
  RegisterPointsOnMeshCommands(commands, commands);
  RegisterMeshTextureCommands(commands, commands);
  InstallMeshAppearanceCommands();
  InstallImageSelectionCommands();
  RegisterResultsCommands(commands, commands);

  // The 3D view and its page.
  Install3DCommands();
  RegisterView3DCommands(commands, commands, View3D());
  InstallViews3DCommands();
  InstallMeshBrushSizeMenu();
  RegisterSlicePageCommands(commands, commands);
  InstallSlicePageCommands();
}

TCommandContext& TMainForm::CommandContext()
{
  return *commandHost_;
}

void TMainForm::WireSettingsDependentParts()
{
  RegisterTracingCommands(*commandHost_, *commandHost_);
  RegisterPlacementCommands(*commandHost_, *commandHost_);
  InstallTracingCommands();
}

void TMainForm::WireLateParts()
{
  RegisterExchangeCommands(*commandHost_, *commandHost_);
  RegisterPatientFileCommands(*commandHost_, *commandHost_);
  RegisterMovementCommands(*commandHost_, *commandHost_, *commandHost_);
  InstallOptionsCommands();
  RegisterImageAnalysisCommands(*commandHost_, *commandHost_, *commandHost_,
                                imageAnalysisWindows_);
}

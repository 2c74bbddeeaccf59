// The program's wiring: which part of the window answers each interface the lower folders
// call through, and which concern registers which commands, in the order the window is
// made. The settings link is installed by the program's start (program_entry.cpp) and the
// document link with InstallShellLinks once the window exists; the object tree gets its
// host when the panels are made (CreatePanels). The readers of image/formats go into the
// open patients here, before any command can open an image.

#include <QToolBar>
#include <QToolButton>

#include "app/commands/exchange/exchange_commands.h"
#include "app/commands/image_analysis_commands.h"
#include "app/commands/image_input_commands.h"
#include "app/commands/image_menu_commands.h"
#include "app/commands/linked_object_commands.h"
#include "app/commands/morphometric_commands.h"
#include "app/commands/patient_commands.h"
#include "app/commands/patient_file_commands.h"
#include "app/commands/results_commands.h"
#include "app/commands/tracing/move_detailed_command.h"
#include "app/commands/tracing/movement_commands.h"
#include "app/commands/tracing/placement_commands.h"
#include "app/commands/tracing/record_commands.h"
#include "app/commands/tracing/tracing_commands.h"
#include "app/display2d/display_2d.h"
#include "app/display2d/display_commands.h"
#include "app/display2d/tools/display_tool_host.h"
#include "app/display2d/tools/tools2d_commands.h"
#include "app/display3d/axis_commands.h"
#include "app/display3d/mesh_brush_commands.h"
#include "app/display3d/outline_commands.h"
#include "app/display3d/view3d.h"
#include "app/display3d/view3d_commands.h"
#include "app/display3d/view3d_globals.h"
#include "app/display3d/views/pdf_export_commands.h"
#include "app/display3d/views/preset_view_commands.h"
#include "app/display3d/zoom_commands.h"
#include "app/objects/cloud_get_points.h"
#include "app/objects/create_page_commands.h"
#include "app/objects/fractal_box_command.h"
#include "app/objects/image_create_commands.h"
#include "app/objects/mesh_align_commands.h"
#include "app/objects/mesh_appearance_commands.h"
#include "app/objects/mesh_cloud_commands.h"
#include "app/objects/mesh_creation_commands.h"
#include "app/objects/mesh_crop_commands.h"
#include "app/objects/mesh_dynamics_commands.h"
#include "app/objects/mesh_flatten.h"
#include "app/objects/mesh_holes_commands.h"
#include "app/objects/mesh_hollow_commands.h"
#include "app/objects/mesh_project_command.h"
#include "app/objects/mesh_repair_commands.h"
#include "app/objects/mesh_resample_commands.h"
#include "app/objects/mesh_selection_commands.h"
#include "app/objects/mesh_similarity_command.h"
#include "app/objects/mesh_smoothing_commands.h"
#include "app/objects/mesh_texture_commands.h"
#include "app/objects/object_commands.h"
#include "app/objects/object_resize.h"
#include "app/objects/points_on_mesh.h"
#include "app/objects/slice_commands.h"
#include "app/objects/soft_body_commands.h"
#include "app/objects/volume_label_files.h"
#include "app/objects/volume_processing.h"
#include "app/objects/volume_window_commands.h"
#include "app/options/options_commands.h"
#include "app/options/options_host.h"
#include "app/panels/create_page.h"
#include "app/panels/dataset_page.h"
#include "app/panels/image_page.h"
#include "app/panels/mesh_page.h"
#include "app/panels/object_tree.h"
#include "app/panels/property_commands.h"
#include "app/panels/property_pages.h"
#include "app/panels/slice_page.h"
#include "app/panels/soft_body_page.h"
#include "app/panels/volume_page.h"
#include "app/settings/settings_values.h"
#include "app/shell/image_format_readers.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_command_host.h"
#include "app/shell/main_form_custom_views.h"
#include "app/shell/main_form_object_rendering.h"
#include "app/shell/main_form_options_host.h"
#include "app/shell/main_form_page_links.h"
#include "app/shell/main_form_properties.h"
#include "app/shell/main_form_scripts.h"
#include "app/shell/main_form_services.h"
#include "app/shell/main_form_shell_links.h"
#include "app/shell/main_form_timeline.h"
#include "app/shell/main_form_volume_window_links.h"
#include "app/shell/script_commands.h"
#include "app/shell/send_to_commands.h"
#include "app/shell/shell_globals.h"
#include "app/shell/status_panels.h"
#include "app/shell/window_commands.h"
#include "app/state/open_patients.h"
#include "app/update/update_commands.h"
#include "document/elements/movement.h"
#include "document/patient/display_defaults.h"
#include "document/tracing/radiograph.h"
#include "framework/program/services.h"
#include "framework/widgets/menu_button_mark.h"
#include "mesh/io/mesh_file_common.h"
#include "ui/script/script_form.h"
#include "volume/render/volume_render_settings.h"
#include "volume/slices/vol_slice.h"

// First of the wiring steps: it makes the command host that WireSettingsDependentParts and
// WireLateParts dereference, so it has to run before both. Within it, an object is made before the
// calls that take it by reference, and moving a line up can leave a call with an empty pointer.
void TMainForm::WireWindowParts()
{
  // What logic code asks of the window: gauges, messages, the records' windows.
  services_ = std::make_unique<TMainFormServices>(*this);
  // The installed pointer is a plain one; services_ keeps the ownership, and the same pattern
  // holds for the script link and script program below.
  InstallMainServices(services_.get());
  tracingWindows_ = std::make_unique<TMainFormTracingWindows>(*openPatients_);
  // Both owners are set before the object is installed, so no window can be asked for while they
  // are unset.
  tracingWindows_->editorOwner = this;
  tracingWindows_->alignOwner = this;
  TMainFormTracingWindows* windows = tracingWindows_.get();
  // A single object answers all the roles; the separate fields let the callers depend on just the
  // one they use.
  InstallTracingWindows({.digitizing = windows,
                         .alignment = windows,
                         .textAnalysis = windows,
                         .dialogs = windows,
                         .editors = windows,
                         .context = windows});
  // The action rules read the script pages from the first update on.
  scriptForm_ = CreateForm<TScriptForm>(this);
  UpdateScriptEditor();
  shellLinks_ = std::make_unique<TMainFormShellLinks>(*this);
  InstallScriptLink(shellLinks_.get());
  scriptProgram_ = std::make_unique<TMainFormScriptProgram>(*this);
  InstallScriptProgram(scriptProgram_.get());
  commandHost_ = std::make_unique<TMainFormCommandHost>(*this);
  // The host stands for several interfaces at once, which is why the same object is passed two or
  // three times to many of the Register calls below.
  TMainFormCommandHost& commands = *commandHost_;
  // What the object commands and the slice windows ask of the 3D view (made with the 3D
  // page below). Every slice gets its window, drawn through the 3D view's context.
  objectRendering_ = std::make_unique<TMainFormObjectRendering>(*this);
  sliceWindows_ = std::make_unique<TMainFormSliceWindows>(*this);
  // The hook is static and captures this form, so it serves a single main window. It uses
  // sliceWindows_, which is why that is made on the line before.
  TVolSlice::MakeWindow = [this](TVolSlice& slice) {
    return MakeSliceWindow(slice, *sliceWindows_, this);
  };
  // The lambda touches no member: destroyed is emitted from a base class destructor, when the
  // form's own members are already gone. Clearing the hook keeps a later slice from calling into
  // the dead window.
  connect(this, &QObject::destroyed, [] { TVolSlice::MakeWindow = nullptr; });
  // A mesh reloaded over baked occlusion with other geometry is baked again.
  MeshBakeAmbientOcclusion = [this](TMeshSurface& mesh) {
    objectRendering_->BakeAmbientOcclusion(mesh);
  };
  // Cleared for the same reason as the slice hook: the function captures this form and would
  // otherwise outlive it.
  connect(this, &QObject::destroyed, [] { MeshBakeAmbientOcclusion = nullptr; });
  // The window's own commands and the script shortcuts.
  RegisterWindowCommands(commands, commands, *this);
  RegisterScriptCommands(commands);
  commands.Register(ActionId::ActionShowScripter, [this] {
    // A minimized window stays minimized on show() alone, so it is restored first. Raising and
    // activating then bring it to the front when it was already open behind others.
    if (scriptForm_->isMinimized()) scriptForm_->showNormal();
    scriptForm_->show();
    scriptForm_->raise();
    scriptForm_->activateWindow();
  });
  // The options windows exist before the 3D view's movie channels, which show the light
  // intensity in the light window; their commands come last.
  optionsWindows_ = std::make_unique<TOptionsWindows>(*this);
  // The readers go into the open patients' own list, ahead of the patient commands registered
  // next.
  InstallImageFormatReaders(openPatients_->ImageReaders);
  RegisterPatientCommands(commands, commands, commands);

  // The side panel's pages redraw, refresh and drop the window's menus through its page
  // links.
  pageLinks_ = std::make_unique<TMainFormPageLinks>(*this, *objectRendering_);
  // Comes after the page links, through which the side panel reaches the window.
  InstallPropertyDialogs();
  RegisterPropertyCommands(commands, commands, *properties_);
  InstallTextAnalysisCommands();
  idleWork_ = std::make_unique<TMainFormIdleWork>(*this);
  // Only stored here; SetupOpenGL runs when the idle work calls it, not during the wiring.
  idleWork_->setupOpenGL = [this] { SetupOpenGL(); };
  // Made before the 2D display's links are installed below, which take it by reference.
  zoomBox_ = std::make_unique<TMainFormZoomBox>(*ZoomCB, *Display2D);
  RegisterDisplay2DCommands(commands, commands, *Display2D);
  RegisterImageMenuCommands(commands, commands);
  RegisterImageInputCommands(commands, commands);
  RegisterLinkedObjectCommands(commands, commands, commands);
  InstallDigitizeCommands();
  // Must precede the next lines: the registration dereferences tools2DWindow_ and calls Tools2D(),
  // and the display's links take the tools as their layers.
  CreateTools2D();
  tools2DCommands_ = RegisterTools2DCommands(commands, commands, *tools2DWindow_, Tools2D());
  // Points into the object that tools2DCommands_ owns, so it is valid only as long as that object
  // lives and must not be deleted through this pointer.
  RulerCoordsDlg = &tools2DCommands_->RulerCoordinates();
  BuildTools2DMenus();
  // The 2D display draws the tools' layers into its frames and shows its zoom in the box.
  Display2D->InstallLinks({.layers = Tools2D(), .zoomBox = *zoomBox_});
  RegisterObjectResizeCommand(commands, commands);
  RegisterRecordCommands(commands, commands);

  // Meshes, volumes, point clouds and slices.
  InstallObjectKinds();
  RegisterObjectCommands(commands, commands);
  RegisterCreatePageCommands(commands, commands);
  // The Create page's lists follow the records the tree shows.
  TCreatePage& createPage = *properties_->Pages().TabCreate;
  // Both lists are filled from one vector, so they agree on the patients and their order. The page
  // is captured by reference; the form is the context, so the connection ends with it.
  connect(IconListBox, &TObjectTree::RowsRebuilt, this, [this, &createPage] {
    const std::vector<TQXPatient*> patients = OpenPatientsInOrder(*openPatients_);
    createPage.FillVolumes(patients);
    createPage.FillCloudSources(patients);
  });
  RegisterVolumeProcessingCommands(commands, commands);
  InstallSliceCommands();
  RegisterSliceCommands(commands, commands);
  RegisterImageCreateCommands(commands, commands, *objectRendering_);
  InstallVolumeWindows();
  // The segmentation and histogram windows reach the window through its links.
  segmentLinks_ = std::make_unique<TMainFormSegmentLinks>(*this);
  // Needs segmentLinks_, made just above. Until that pointer is set, SegmentationForTool lets each
  // tool through, which covers the tools chosen while the window is still being built.
  RegisterVolumeWindowCommands(commands, commands, *segmentLinks_, SegmentForm);
  transferFunctLinks_ = std::make_unique<TMainFormTransferFunctLinks>(*this);
  // Has to come before the registration below, which dereferences TransferFunctDlg. The links are
  // made first, so the window can reach the form from its start.
  InstallTransferFunctionWindow();
  RegisterTransferFunctionCommand(commands, *TransferFunctDlg);
  RegisterVolumeSegmentationCommands(commands, commands);
  RegisterAdaptiveLevelCommands(commands, commands);
  InstallVolumeSegmentationCommands();
  RegisterMeshCreationCommands(commands, commands);
  RegisterMeshCropCommands(commands, commands);
  RegisterMeshSelectionCommands(commands, commands, *objectRendering_);
  RegisterMeshRepairCommands(commands, commands);
  RegisterMeshSmoothingCommands(commands, commands);
  RegisterFractalBoxCommand(commands, commands,
                            [this](int w, int h, const std::function<void()>& draw, Bitmap& picture) {
                              // View3D() is called when the command draws, not now, because the 3D
                              // page is installed further down. Picking is fixed to false here,
                              // while the morphometric commands pass their own choice.
                              return View3D().RenderPane(w, h, false, draw, picture);
                            });
  RegisterMeshSimilarityCommand(commands, commands);
  RegisterMeshResampleCommands(commands, commands);
  RegisterMeshHollowCommands(commands, commands);
  // A function rather than a value: the mouse state is read whenever the command asks, where a
  // plain bool would stay as it is at registration.
  RegisterMeshDynamicsCommands(commands, commands, [] { return MouseDown3D; });
  RegisterMeshHolesCommands(commands, commands);
  RegisterSoftBodyCommands(commands, commands, SoftBodyRunning);
  // The page knows nothing of the status bar; its text arrives here and goes to panel 0.
  properties_->Pages().TabSoftBd->showStatus = [this](const std::string& text) {
    TheStatusBar->SetPanelText(0, QString::fromStdString(text));
  };
  // The page shows the action itself, so its button follows the enabled state and text that the
  // command's rules give it.
  properties_->Pages().TabMesh->PlaceHolesCommand(Action(ActionId::ActionMeshCloseHoles));
  properties_->Pages().TabImage->PlaceBlendModeCommand(Action(ActionId::ActionImBlendMode));
  // The 3D mode is asked for at each call, since the user can switch modes after the registration.
  RegisterMeshAlignCommands(commands, commands, [this] { return Display3DMode(); });
  properties_->Pages().TabMesh->PlaceRegistrationCommand(Action(ActionId::ActionMeshAlign));
  RegisterMeshFlattenCommand(commands, commands);
  InstallMeshEditingMenus();
  RegisterCloudGetPoints(commands, *IconListBox);
  RegisterMeshProjectCommand(commands, commands, *IconListBox);
  RegisterPointsOnMeshCommands(commands, commands);
  RegisterMeshTextureCommands(commands, commands);
  RegisterMeshCloudCommands(commands, commands);
  RegisterMeshAppearanceCommands(commands, commands, *objectRendering_);
  InstallMeshAppearanceMenu();
  InstallImageSelectionCommands();
  RegisterResultsCommands(commands, commands);
  RegisterSendToCommands(commands, commands, *this);

  // The 3D view and its page.
  Install3DCommands();
  // From here on View3D() is passed by reference at registration, so Install3DCommands has to come
  // first. The earlier commands that need the view call it inside lambdas instead.
  RegisterView3DCommands(commands, commands, View3D());
  RegisterZoomCommands(commands, View3D(), *Display2D);
  RegisterPresetViewCommands(commands, commands, View3D());
  RegisterPdfExportCommands(commands, commands, View3D());
  timeline_ = std::make_unique<TMainFormTimeline>(*this);
  // The refresh is kept by the open patients and calls timeline_ through this form, so the
  // timeline is made before it is added.
  OpenPatients().AddOpenWindowRefresh(TOpenWindowStep::timeline, [this] { timeline_->MyUpdate(); });
  commands.Register(ActionId::ActionTimeLine, [this] { timeline_->ActionTimeLineExecute(); });
  customViews_ = std::make_unique<TMainFormCustomViews>(*this);
  commands.Register(ActionId::Action3DViewCustomWin, [this] {
    // A checkable action toggles before it emits triggered, so isChecked() is already the wanted
    // state: true shows the window, false hides it. InstallViews3DCommands makes the action
    // checkable later in this method, before a user can click it.
    customViews_->Action3DViewCustomWinExecute(Action(ActionId::Action3DViewCustomWin)->isChecked());
  });
  InstallPrintingCommands();
  // Needs both the 3D view and the options windows: its movie channels are built on the first and
  // reach the light window through the second.
  InstallViews3DCommands();
  RegisterMeshBrushCommands(commands, commands, View3D());
  InstallMeshBrushSizeMenu();
  InstallMeshCutLineMenu();
  InstallAreaSelectMenu();
  RegisterSlicePageCommands(commands, commands);
  InstallSlicePageCommands();
}

TCommandContext& TMainForm::CommandContext()
{
  // Valid only once WireWindowParts has made the host.
  return *commandHost_;
}

void TMainForm::ShowSettingSwitches()
{
  // The values are copied into this table when the method runs, so it has to be called again after
  // the settings change.
  const std::pair<ActionId, bool> checks[] = {
      {ActionId::ActionToggleGrid, ViewSettings.viewGrid},
      {ActionId::ActionToggle3DAxes, View3DSettings.drawAxes},
      {ActionId::ActionToggle3DBBox, View3DSettings.drawBoundingBox},
      {ActionId::ActionToggle3DOrientCube, View3DSettings.drawOrientationCube},
      {ActionId::ActionAnalysisToggle, GeneralSettings.analysisOn},
      {ActionId::ActionAutoVTO, AutoVTO},
      {ActionId::ActionDatasetLockMove, LockedDatasetSelectedArea}};
  // setChecked does not emit triggered, so showing a setting does not run its command and cannot
  // switch the setting back.
  for (const auto& [action, checked] : checks) Action(action)->setChecked(checked);
  TVolumePage& volume = *properties_->Pages().TabVolume;
  // These two buttons have no action and are set directly. Their clicked handlers flip the flags,
  // but setChecked does not emit clicked, so the flags stay as they are.
  volume.VolRenderShowIsolinesBut->setChecked(IsolinesShow);
  volume.VolRenderShowGradientBut->setChecked(SliceGradientsShow);
}

void TMainForm::WireSettingsDependentParts()
{
  // Uses the host from WireWindowParts for both interfaces, as do the registrations below.
  RegisterTracingCommands(*commandHost_, *commandHost_);
  // The cursor aid of the new edge-lock mode shows at the next mouse move; the old one
  // drawn over the digitizing display goes at once.
  for (ActionId edgeLock :
       {ActionId::ActionEdgeNone, ActionId::ActionEdgeOrient, ActionId::ActionEdgeAuto})
    OnAction(edgeLock, [this] {
      // The picture is shown again only when a dataset is being digitized and the 2D display is in
      // front. In 3D mode, or with no current dataset, there is no aid to remove.
      const TRadiograph* dataset = openPatients_->CurrentRadiograph;
      if (dataset && dataset->Digitizing && !Display3DMode()) Tools2D().ShowDisplayBitmap();
    });
  // Follows the tracing registration; the page receives the three modes in the order none, orient,
  // auto.
  properties_->Pages().TabDataset->PlaceEdgeLockCommands(
      {Action(ActionId::ActionEdgeNone), Action(ActionId::ActionEdgeOrient),
       Action(ActionId::ActionEdgeAuto)});
  RegisterPlacementCommands(*commandHost_, *commandHost_);
  // Made before its commands, which take it by reference.
  movementWindow_ = std::make_unique<TMainFormMovementWindow>(*this);
  RegisterMovementCommands(*commandHost_, *commandHost_, *movementWindow_);
  RegisterOutlineCommands(*commandHost_, *commandHost_, View3D());
  RegisterAxisCommands(*commandHost_, *commandHost_, View3D());
  InstallTracingSelectors();
}

void TMainForm::WireLateParts()
{
  RegisterExchangeCommands(*commandHost_, *commandHost_);
  RegisterMorphometricCommands(
      *commandHost_, *commandHost_,
      [this](int w, int h, bool picking, const std::function<void()>& draw, Bitmap& picture) {
        // Passes the caller's picking choice through unchanged, and fetches the 3D view at each
        // call.
        return View3D().RenderPane(w, h, picking, draw, picture);
      });
  // The lambdas below capture this reference, so the tools have to live as long as the registered
  // command may run.
  TTools2D& tools2D = Tools2D().Tools();
  // Links the tools and the command in both directions. The command reads the rotation point
  // through get and moves it through set; the callback it returns is stored in the tools, so that
  // they can report a move of the point.
  tools2D.RotationPtMoved = RegisterMoveDetailedCommand(
      *commandHost_, *commandHost_,
      {.get = [&tools2D] { return tools2D.RotationPt; },
       .set = [&tools2D](double x, double y) { tools2D.SetRotationPt(x, y); }});
  RegisterPatientFileCommands(*commandHost_, *commandHost_);
  // The update checker is dereferenced here and must have been made before this step.
  RegisterUpdateCommands(*commandHost_, *updateChecker_);
  // The options windows reach the window through its options host.
  optionsHost_ = std::make_unique<TMainFormOptionsHost>(*this);
  // The host is installed before the options commands are registered, so the first command can
  // already reach the window through it.
  InstallOptionsHost(optionsHost_.get());
  RegisterOptionsCommands(*commandHost_, *optionsWindows_);
  RegisterImageAnalysisCommands(*commandHost_, *commandHost_, imageAnalysisWindows_);
  // Runs at the end, when the buttons and menus added by the earlier steps are in place; a button
  // added afterwards would miss this pass.
  MarkPopupButtons();
}

void TMainForm::MarkPopupButtons()
{
  TPropertyPages& pages = properties_->Pages();
  // The element type is spelled out because the tool bars and the pages are pointers to different
  // classes, from which a braced list cannot deduce a common type.
  for (QWidget* container : std::initializer_list<QWidget*>{
           ToolBarMainFixed, ToolBar2DMarginR, ToolBarMarginR, pages.TabDataset, pages.TabImage,
           pages.TabMesh, pages.TabVolume, pages.TabSlice})
    MarkMenuButtons(*container);
}

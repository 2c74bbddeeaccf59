#include "app/shell/main_form.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QScrollArea>
#include <QSocketNotifier>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <filesystem>

#include "app/commands/file_dialogs.h"
#include "app/commands/patient_dialogs.h"
#include "app/commands/tracing/tablet_digitizing.h"
#include "app/commands/tracing/tracing_state.h"
#include "app/display2d/display_2d.h"
#include "app/display2d/tools/display_tool_host.h"
#include "app/display2d/tools/ruler_dialogs.h"
#include "app/display3d/view3d.h"
#include "app/display3d/views/movie_channels.h"
#include "app/objects/mesh_align_commands.h"
#include "app/objects/mesh_dynamics_commands.h"
#include "app/objects/volume_window_commands.h"
#include "app/options/options_commands.h"
#include "app/panels/object_tree.h"
#include "app/panels/tools_panel.h"
#include "app/settings/settings_file.h"
#include "app/settings/settings_values.h"
#include "app/settings/window_positions.h"
#include "app/shell/main_form_automation.h"
#include "app/shell/main_form_command_host.h"
#include "app/shell/main_form_custom_views.h"
#include "app/shell/main_form_digitize_links.h"
#include "app/shell/main_form_object_rendering.h"
#include "app/shell/main_form_options_host.h"
#include "app/shell/main_form_page_links.h"
#include "app/shell/main_form_properties.h"
#include "app/shell/main_form_scripts.h"
#include "app/shell/main_form_services.h"
#include "app/shell/main_form_shell_links.h"
#include "app/shell/main_form_timeline.h"
#include "app/shell/main_form_tracing_questions.h"
#include "app/shell/main_form_tree_host.h"
#include "app/shell/main_form_volume_window_links.h"
#include "app/shell/printouts.h"
#include "app/shell/shell_globals.h"
#include "app/shell/shell_links.h"
#include "app/shell/shell_steps.h"
#include "app/shell/splash_form.h"
#include "app/shell/start_switches.h"
#include "app/state/action_rules.h"
#include "app/state/console_lines.h"
#include "app/state/open_patients.h"
#include "document/tracing/xray.h"
#include "framework/program/long_run.h"
#include "framework/program/program_folders.h"
#include "framework/program/single_instance.h"
#include "framework/translation/log_file.h"
#include "framework/translation/translation.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/dpi_scale.h"
#include "framework/widgets/form_translation.h"
#include "framework/widgets/kz_controls.h"
#include "framework/widgets/task_message.h"
#include "framework/widgets/window_utilities.h"
#include "image/widgets/morph_interactive.h"
#include "image/widgets/small_image_dialogs.h"
#include "platform/gl/gl_surfaces.h"
#include "platform/input/multiaxis_input.h"
#include "print/widgets/page_options.h"
#include "print/widgets/print_dialog.h"
#include "print/widgets/report/gr_detail_options_form.h"
#include "print/widgets/report/graph_detail_form.h"
#include "render/gl_contexts.h"
#include "render/opengl_camera.h"
#include "render/opengl_font.h"
#include "render/shapes2d/marker.h"
#include "ui/digitize/digitize_windows.h"
#include "ui/editors/reports/text_analysis_windows.h"
#include "ui/script/script_form.h"
#include "ui/volume/transfer_funct_dlg.h"

TMainForm* MainForm = nullptr;

TMainForm::TMainForm(std::vector<std::string> programArgs)
    : programArgs_(std::move(programArgs)),
      openPatients_(std::make_unique<TOpenPatients>()),
      console_(std::make_unique<TConsoleLines>()),
      actionRules_(std::make_unique<TActionRules>())
{
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(QStringLiteral("Morvane"));
  resize(1024, 720);
  OpenHelpPage = [this](const std::string& path) { ShowHelpPageInBrowser(path); };
  CreateActions();
  CreateMenus();
  CreatePanels();
  CreateToolBars();
  CreatePopupMenus();
  CreateConsoleAndStatus();
  WatchClipboard();
  qApp->installEventFilter(this);
  MainForm = this;
  FormCreate();
  // Captions and control texts from the language file's TMainForm section.
  TranslateForm(this);
  PlaceConcernActions();
  DisableActionsWithoutCommands();
}

TMainForm::~TMainForm()
{
  if (receivesLaterStarts_) SetInstanceHandOverNotify({});
  qApp->removeEventFilter(this);
  // The slices' viewer windows go with the window and tell it nothing more.
  if (sliceWindows_) sliceWindows_->MainWindowGoing();
  FormDestroy();
  if (MainForm == this) MainForm = nullptr;
}

void TMainForm::CreatePanels()
{
  DisplayPageCtrl = new QTabWidget(this);
  DisplayPageCtrl->setObjectName(QStringLiteral("DisplayPageCtrl"));
  TabSheet2D = new QWidget(DisplayPageCtrl);
  TabSheet2D->setObjectName(QStringLiteral("TabSheet2D"));
  Display2D = new TDisplay2D(*openPatients_, TabSheet2D);
  auto* layout2D = new QHBoxLayout(TabSheet2D);
  layout2D->setContentsMargins(0, 0, 0, 0);
  layout2D->setSpacing(0);
  layout2D->addWidget(Display2D, 1);
  auto* column2D = new QVBoxLayout;
  layout2D->addLayout(column2D);
  VarColorsImage2D = AddDeviationLegend(*column2D, *TabSheet2D, "VarColorsImage2D");
  TabSheet3D = new QWidget(DisplayPageCtrl);
  TabSheet3D->setObjectName(QStringLiteral("TabSheet3D"));
  OpenGLPanel3D = new TkzPanelOpenGL(TabSheet3D);
  OpenGLPanel3D->setObjectName(QStringLiteral("OpenGLPanel3D"));
  DisplayPageCtrl->addTab(TabSheet2D, QStringLiteral("2D"));
  DisplayPageCtrl->addTab(TabSheet3D, QStringLiteral("3D"));
  setCentralWidget(DisplayPageCtrl);
  connect(DisplayPageCtrl, &QTabWidget::currentChanged, this, &TMainForm::DisplayPageCtrlChange);

  // The tools panel stands between the object tree and the displays. It has no title bar:
  // its drawer folds it to the drawer's width.
  ToolsDock = new QDockWidget(QStringLiteral("Properties"), this);
  ToolsDock->setObjectName(QStringLiteral("ToolsDock"));
  ToolsDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
  ToolsDock->setTitleBarWidget(new QWidget(ToolsDock));
  PanelTools = new TToolsPanel(ToolsDock);
  ToolsPg = PanelTools->ToolsPg;
  ToolsDock->setWidget(PanelTools);
  addDockWidget(Qt::LeftDockWidgetArea, ToolsDock);

  IconAreaDock = new QDockWidget(QStringLiteral("Objects"), this);
  IconAreaDock->setObjectName(QStringLiteral("IconAreaDock"));
  auto* iconArea = new QScrollArea(IconAreaDock);
  iconArea->setWidgetResizable(true);
  treeHost_ = std::make_unique<TMainFormTreeHost>(*this);
  IconListBox = new TObjectTree(*openPatients_, *treeHost_, iconArea);
  IconListBox->setObjectName(QStringLiteral("IconListBox"));
  iconArea->setWidget(IconListBox);
  IconAreaDock->setWidget(iconArea);
  addDockWidget(Qt::LeftDockWidgetArea, IconAreaDock);
  // Side by side; the width the panel gives up or takes goes to the displays, the tree
  // keeps its own.
  splitDockWidget(IconAreaDock, ToolsDock, Qt::Horizontal);
  connect(PanelTools, &TToolsPanel::DrawerToggled, this, [this] {
    resizeDocks({IconAreaDock, ToolsDock}, {IconAreaDock->width(), PanelTools->width()},
                Qt::Horizontal);
  });

  SplashImage = new QLabel(this);
  SplashImage->setObjectName(QStringLiteral("SplashImage"));
  SplashImage->hide();
}

void TMainForm::UpdateIconArea()
{
  IconListBox->UpdateIconArea();
  RefreshMovementWindow();
  RefreshPositionWindow();
  if (timeline_) timeline_->MyUpdate();
}

void TMainForm::FormCreate()
{
  WriteLog(LogFileName, "START LOG");
  WriteLog(LogFileName, "MainForm - Creating");
  MakeUserFolders();
  CopyShippedDataIfNeeded();
  RegisterRawInputDevice(OpenMultiaxisDevice());
  HelpFileName = ChooseHelpFolder(ExeFolder, ActiveLanguageCode);

  WireWindowParts();
  WriteLog(LogFileName, "OpenGL Font - Created");
  MainFormPixelsPerInch = ScreenPixelsPerInch();
  ImageListMarkers = DrawnMarkerPictures();
  RotationCentre3D = {0.0f, 0.0f, 0.0f};
  RotationAxisPt3D = {0.0f, 0.0f, 1000.0f};
  Ruler3DPoints = Ruler3DStartPoints;

  updateMessages_ = std::make_unique<TMainFormUpdateMessages>(*this);
  updateChecker_ = std::make_unique<TUpdateChecker>(*updateMessages_);
  SettingsWarning = [this](const std::string& title) {
    ShowTaskMessage(this, QString::fromStdString(title), QString(), tdiWarning, tcbClose, tcbClose);
  };
  DigitizeCursorLoader = LoadDigitizeCursor;

  SettingsLink().ReadIniSettings();
  ApplyMainWindowLayout();
  // After the settings: the option switches start checked as the settings say.
  WireSettingsDependentParts();
  ShowSettingSwitches();
  WriteLog(LogFileName, "Ini Settings - Loaded");
  // The printable area, which reports and the page tool rely on also before a first show.
  WriteLog(LogFileName, "Updating Printer Data");
  Display2D->UpdatePrinterData();
  WriteLog(LogFileName, "Updated Printer Data");

  if (StartMode == smAutomation) {
    setVisible(false);
    WriteLog(LogFileName, "OLE Start Mode: smAutomation");
  }
  OpenGLSetupPending = true;
  MainFormShown = false;
  MainFormActivated = false;
  WireLateParts();
}

void TMainForm::SetupOpenGL()
{
  view3D_->SetupOpenGL();
  OpenGLNumVersion = view3D_->NumVersion();
}

void TMainForm::showEvent(QShowEvent* event)
{
  QMainWindow::showEvent(event);
  raise();
  // The first-show steps (the OpenGL set-up above all) run once the window is on
  // screen, so that it appears without waiting for them.
  if (!MainFormShown && !firstShowQueued_) {
    firstShowQueued_ = true;
    QMetaObject::invokeMethod(this, &TMainForm::FormShow, Qt::QueuedConnection);
  }
}

void TMainForm::FormShow()
{
  WriteLog(LogFileName, "MainForm - Showing First Time");
  if (OpenGLSetupPending) SetupOpenGL();
  for (const TConsoleLine& line : CheckOpenGLVersion(OpenGLNumVersion))
    PostToConsole(line.text, line.priority, line.imIdx);
  if (OpenGLReady) Display2D->SetRenderingContext(View3D().MainDC(), View3D().MainRC());
  if (!OpenGLReady) {
    DisplayPageCtrl->setCurrentWidget(TabSheet2D);
    DisplayPageCtrl->setTabVisible(DisplayPageCtrl->indexOf(TabSheet3D), false);
  }
  SelectTool(Action(ActionId::Action3DOrbit));
  UpdateIconArea();
  UpdateActionsAndMenus();
  SetAutoLifeSize(ShowLifeSize);

  if (!idleInstalled_) {
    idleInstalled_ = true;
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &TMainForm::RunIdle);
  }
  // The tool windows' places, so that the next save keeps them.
  ReadWindowPositions(SettingsFileName);
  LoadDefaultTransferFunction();
  ImageCreateResolutionEdChange(0);
  if (!std::filesystem::exists(SettingsFileName)) SettingsLink().WriteIniSettings(true);
  // The scripts remembered in the settings, each skipped when it cannot be read.
  for (const std::string& script : StartupScripts) {
    try {
      scriptForm_->FileOpen(script);
    } catch (const std::exception&) {
    }
  }
  UpdateScriptEditor();

  const QStringList adapters = GetDisplayAdapterNames();
  if (adapters.size() > 1) {
    PostToConsole(adapters.join(QStringLiteral(", ")).toStdString(), 1);
    PostToConsole(
        "Multiple display adapters were detected. For better performance, make sure "
        "you are using the high-end adapter.",
        1);
  }

  if (SplashForm) {
    SplashForm->SetallLoaded(true);
    SplashImage->setPixmap(SplashForm->Picture());
    delete SplashForm;
    SplashForm = nullptr;
  }
  KeepFormInWorkArea(this);

  WriteLog(LogFileName, "MainForm - Loading Parameters: " + std::to_string(programArgs_.size()));
  // Built as a later start builds the text it hands over, so both run the same way.
  const std::string text = BuildInstanceArgs(programArgs_);
  try {
    // No automatic update check from an activation while the commands run.
    const TUpdateCheckHold hold;
    ProcessParameters(text, false);
  } catch (const std::exception& error) {
    ShowTaskMessage(this, QString(), QString::fromStdString(error.what()), tdiError, tcbOk);
  }
  MainFormShown = true;
}

void TMainForm::changeEvent(QEvent* event)
{
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
  if (event->type() == QEvent::LocaleChange) RegionalFormatsChanged();
}

void TMainForm::RegionalFormatsChanged()
{
  // The formats are read from the locale wherever numbers and dates are shown; the tool
  // windows refresh themselves on the same event. Before the first show nothing is drawn.
  if (!MainFormShown) return;
  try {
    Display2D->UpdatePrinterData();
    UpdateIconArea();
    DrawDisplay();
  } catch (const std::exception&) {
  }
}

void TMainForm::FormActivate()
{
  if (MainFormActivated) return;
  MainFormActivated = true;
  updateChecker_->FirstActivation();
}

void TMainForm::RunIdle()
{
  idleWakePending_ = false;
  // Idle work draws and steps soft bodies: it waits for a long run to end.
  if (LongProcessHoldsDisplays()) return;
  if (!AppOnIdle(*idleWork_) && !idleWakePending_) {
    idleWakePending_ = true;
    QTimer::singleShot(0, this, [this] { idleWakePending_ = false; });
  }
}

void TMainForm::closeEvent(QCloseEvent* event)
{
  if (!restarting_ && !ending_) {
    switch (MainCloseQuery()) {
      case cdKeepRunning: event->ignore(); return;
      case cdHide:
        event->ignore();
        hide();
        return;
      case cdEnd: FinishClosing(); break;
    }
  }
  event->accept();
  // The program ends with its main window: the other windows are not asked to close (a
  // digitize window would ask whether digitizing ends and could keep the program running
  // without its main window).
  if (MainLoopRunning) QCoreApplication::exit(0);
}

void TMainForm::FinishClosing()
{
  const TWaitCursor wait;
  CloseMeshAlignWindow();
  updateChecker_->Stop();
  StopDropSimulation();
}

void TMainForm::RestartApplication()
{
  switch (MainCloseQuery()) {
    case cdKeepRunning: return;
    case cdHide: hide(); return;
    case cdEnd: FinishClosing(); break;
  }
  const std::string program = QCoreApplication::applicationFilePath().toStdString();
  if (!StartProgram(program,
                    RestartArguments(static_cast<int32_t>(QCoreApplication::applicationPid()))))
    return;
  restarting_ = true;
  close();
  QCoreApplication::exit(0);
}

void TMainForm::FormDestroy()
{
  automation_.reset();
  SettingsWarning = nullptr;
  DigitizeCursorLoader = nullptr;
  LoadDigitizeCursor("");
  updateChecker_.reset();
  InstallMainServices(nullptr);
  InstallTracingWindows({});
  Display2D->SetRenderingContext(nullptr, nullptr);
  ReleaseVolumeWindows();
  view3D_.reset();
}

void TMainForm::DrawDisplay()
{
  // A long run may have half changed what the displays show: drawn once it ends.
  if (LongProcessHoldsDisplays()) {
    if (!drawHeld_) {
      drawHeld_ = true;
      WhenLongRunEnds([form = QPointer<TMainForm>(this)] {
        if (!form) return;
        QMetaObject::invokeMethod(
            form, [form] { if (form && form->drawHeld_) form->DrawDisplay(); },
            Qt::QueuedConnection);
      });
    }
    return;
  }
  drawHeld_ = false;
  if (DisplayPageCtrl->currentWidget() == TabSheet2D)
    Display2D->DrawDisplay();
  else
    DrawDisplay3D();
  RepaintSliceWindows();
  // The interactive morph follows every change of the tracing points.
  if (TMorphInteractive* morph = imageAnalysisWindows_.MorphInteractive) morph->DoTheMorph();
}

void TMainForm::ApplyMainWindowLayout()
{
  const TMainWindowLayout& layout = MainWindowLayout;
  if (layout.displayPage >= 0 && layout.displayPage < DisplayPageCtrl->count() &&
      layout.displayPage != DisplayPageCtrl->currentIndex())
    DisplayPageCtrl->setCurrentIndex(layout.displayPage);
  PanelTools->FitWidth();
  resizeDocks({IconAreaDock}, {layout.iconAreaWidth}, Qt::Horizontal);
  if (layout.tools3DPanelClosed && !PanelTools->Closed()) PanelTools->DrawerImageClick();
  resizeDocks({ConsoleDock}, {layout.consoleHeight}, Qt::Vertical);
  switch (layout.placement) {
    case TMainWindowLayout::TPlacement::Default: break;
    case TMainWindowLayout::TPlacement::Maximized:
      setWindowState(windowState() | Qt::WindowMaximized);
      break;
    case TMainWindowLayout::TPlacement::Rect: {
      const auto& r = layout.rect;
      const int32_t n = layout.rectParts;
      if (n >= 1) move(r[0], n >= 2 ? r[1] : y());
      // A width or height below 1 would leave no window to see: the size keeps its part.
      if (n >= 3) resize(r[2] > 0 ? r[2] : width(), n >= 4 && r[3] > 0 ? r[3] : height());
      break;
    }
  }
}

void TMainForm::StoreMainWindowLayout()
{
  TMainWindowLayout& layout = MainWindowLayout;
  layout.displayPage = DisplayPageCtrl->currentIndex();
  layout.iconAreaWidth = IconAreaDock->width();
  layout.tools3DPanelClosed = PanelTools->Closed();
  layout.consoleHeight = ConsoleDock->height();
  // An open histogram window is written where it is now, with its split, not where it opened.
  if (TransferFunctDlg && TransferFunctDlg->isVisible())
    KeepTransferFunctionPlace(*TransferFunctDlg);
  if (isMaximized()) {
    layout.placement = TMainWindowLayout::TPlacement::Maximized;
  } else {
    layout.placement = TMainWindowLayout::TPlacement::Rect;
    layout.rect = {x(), y(), width(), height()};
    layout.rectParts = 4;
  }
}

#pragma once

#include <QImage>
#include <QTransform>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "framework/widgets/base_form.h"
#include "print/report/ext_report_data.h"
#include "print/report/ext_report_settings.h"
#include "print/widgets/report/ext_report_drawer.h"

class QAction;
class QFileDialog;
class QActionGroup;
class QMenuBar;
class QScrollBar;
class TMenuStyle;

// The sheet of the report's pages: pixels per inch and the sheet in page pixels.
struct TExtSheet {
  int32_t xr = 300, yr = 300;
  int32_t width = 2480, height = 3508;
};

// "Extended Report": a scrollable preview of the whole extended report, its pages one
// below the other as they print; prints it, saves or copies it (or one section) as a
// vector picture, chooses the datasets and opens the options.
class TGraphDetailForm : public TBaseForm {
  Q_OBJECT
public:
  TGraphDetailForm(QWidget* owner, TExtAnalysisSettings& layout);
  static constexpr int HelpContext = 261;  // opened by F1
  ~TGraphDetailForm() override;

  // What the program supplies: the report's datasets by a view option, the twelve text
  // styles, the tracing section's drawing, the sheet in an orientation, the print command
  // and the options dialog (true when closed with OK).
  std::function<TExtReportDatasets(int32_t viewOption)> chooseDatasets;
  std::function<std::array<TExtTextStyle, 12>()> textStyles;
  TExtTracingDrawer drawTracing;
  std::function<TExtSheet(bool portrait)> sheet;
  std::function<void()> printReport;
  std::function<bool()> showOptions;

  // Recomputes datasets and table and redraws; nothing while the window is hidden.
  void MyUpdate();
  void GrDisplayDraw();
  // Writes the whole report (code 0) or one section (1..5) as an SVG picture or, for a
  // name ending in .pdf, a PDF page: one sheet. False, and the user told, on failure.
  bool SavePicture(const std::string& fileName, int32_t code);
  // The same picture on the clipboard as SVG and PNG.
  void CopyPicture(int32_t code);

  int32_t DatasetCount() const { return report_.count; }
  const TExtAnalData& Data() const { return data_; }
  int32_t PageCount() const { return info_.aInfo.numPages; }
  bool PageWidthView() const { return pageWidthView_; }

  QMenuBar* MainMenu;
  QWidget* GrDisplay;
  QScrollBar* ScrollBar1;
  QAction* ActionPrint;
  QAction* ActionSaveMetafile;
  QAction* ActionExit;
  QAction* ActionCopy;
  std::array<QAction*, 5> CopySectionActions{};
  QAction* ActionViewCurrent;
  QAction* ActionView4;
  QAction* ActionViewCur3;
  QAction* ActionViewRefresh;
  QAction* ActionViewWholePage;
  QAction* ActionViewPageWidth;
  QAction* ActionOptions;
  QFileDialog* SaveDialog;

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  class TDisplay;
  void UpdateActionsMenus();
  void PrepareContents();
  void FillContents(QPainter& painter, const TExtReportDrawer& drawer);
  void AdvancePage(TExtAnalInfo& info);
  void WheelTurned(int delta);
  void ToggleView();
  void ActionSaveCopyMetafileExecute(int32_t code, bool copy);
  // The report (or one section) on a one-sheet picture device, in page pixels.
  void DrawPicture(QPainter& painter, int32_t code);

  TExtAnalysisSettings& layout_;
  TExtReportDatasets report_;
  TExtAnalData data_;
  TExtAnalInfoExt info_;
  std::array<TExtTextStyle, 12> styles_{};
  TExtSheet sheet_;
  bool pageWidthView_ = false;
  int32_t copySection_ = 0;
  double scale_ = 1;      // display pixels per page pixel; 1 on a picture
  int32_t scrollShift_ = 0;  // page pixels the strip is scrolled by
  QTransform pageBase_;      // the device's own mapping under the pages
  QImage shown_;  // the display's picture
  std::unique_ptr<TMenuStyle> menuStyle_;
};

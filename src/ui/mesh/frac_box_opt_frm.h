#pragma once
// "Fractal Box Counting": the box-counting dimension of the points the program hands in
// (the vertices of a mesh or the points of a cloud, in world coordinates). Calculate counts
// a geometric series of box sizes, growing the table and the plots size by size, and reads
// "Calculating... Click to Cancel" meanwhile; the memo gives why a size failed (it then
// leaves the table, plots and fits) and the fitted line, parabola and dimension; Copy puts
// the table on the clipboard. The "Log Plot" page shows the log-log
// plot with its fits, the "Box Plot" page the points with the occupied boxes of the size
// selected in the table.

#include <QWidget>

#include "framework/vector_types.h"
#include "framework/widgets/base_form.h"
#include "mesh/analysis/box_count_run.h"
#include "ui/mesh/box_plot_view.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QTableWidget;
class QTabWidget;
class TFracBoxOptFrm;

// The log-log plot of the counted sizes with the fitted line (blue) and parabola (red);
// the points of the table's selected rows are red.
class TBoxCountPlot : public QWidget {
public:
  TBoxCountPlot(QWidget* parent, const TFracBoxOptFrm& form);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  const TFracBoxOptFrm& form_;
};

class TFracBoxOptFrm : public TBaseForm {
  Q_OBJECT
public:
  static constexpr int HelpContext = 345;

  explicit TFracBoxOptFrm(TBoxPlotHost boxPlotHost, QWidget* owner = nullptr);

  // The points to count; fill before showing. Centred when shown, freed when closed.
  TVd3Array points;

  // The results of the last run (cleared when the window is shown).
  TBoxCountArray BoxCounts;
  TBoxCountFit Fit;
  bool BoxCountingRunning = false;
  // True until the 3D view has been set up at a showing with OpenGL available.
  bool NeedsGLSetup = true;

  QLineEdit* MinSizeEd;
  QLineEdit* MaxSizeEd;
  QGroupBox* SizeModeRG;
  QRadioButton* SizePercentRB;
  QRadioButton* SizeAbsoluteRB;
  QSlider* NumBoxesTB;
  QLabel* NumBoxesTLbl;
  QSlider* NumOffsetsTB;
  QLabel* NumOffsetsTLbl;
  QSlider* NumOffsetsRotTB;
  QLabel* NumOffsetsRotTLbl;
  QCheckBox* Trans2DCB;
  QCheckBox* Rot2DCB;
  QGroupBox* SearchPosGB;
  QLineEdit* StatsEd;
  QPushButton* ApplyBut;
  QProgressBar* ProgressBar1;
  QPlainTextEdit* ResultsMemo;
  QTableWidget* CountsGrid;
  QCheckBox* LogResultsCB;
  QPushButton* CopyBut;
  QPushButton* HelpBut;
  QTabWidget* PgCtrl;
  TBoxCountPlot* PaintBoxPlot;
  QWidget* TabSheetLogPlot;
  QWidget* TabSheetBoxPlot;
  TBoxPlotView* OpenGLPanel3D;

  QString lastBalloon;  // the title of the last balloon tip shown (for tests)

  void ApplyButClick();
  void CopyButClick();
  // The box sizes in mm and log10 counts of the sizes counted so far (for the plot).
  void PlotPoints(std::vector<double>& x, std::vector<double>& y) const;
  // First and last selected table rows (1-based sizes); 0, -1 when none.
  std::pair<int, int> SelectedRows() const;
  // Redraws the plot of the active page.
  void RedrawPlot();

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // Zooms the box plot while its page is active.
  void wheelEvent(QWheelEvent* event) override;

private:
  void UpdateSearchPositions();
  void SizeGridColumns();
  void FillGrid();
  void SetRunning(bool running);
  bool ReadSize(QLineEdit* edit, double& value);

  double largestExtent_ = 0;
  bool freshPoints_ = true;  // the next showing centres the points and clears the results
};

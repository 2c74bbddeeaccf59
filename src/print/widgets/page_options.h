#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/widgets/base_form.h"
#include "print/page_setup.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPoint;
class QPointF;
class QRadioButton;
class QRectF;
class QSlider;
class QString;
class QTabWidget;

// Inches as centimetres with up to two decimals in the user's locale.
QString Centimetres(double inches);

// What a printout's options dialog edits: the page (orientation, margins and tracing box
// in inches, header and footer) and the printout's own choices. Loaded from the settings
// each time the dialog shows; written back only on OK.
struct TPageLayoutValues {
  bool portrait = false;
  TPageMargins margins;
  std::string header, footer;
  int32_t headerPosition = 1, footerPosition = 0;
  double zoom = 1;  // 0.20 .. 2.00, the tracing's scale
  std::array<int32_t, 2> pageOffset{};  // data point at the tracing's top-left corner
  // 2D display printout.
  bool rotationPoint = false;
  bool allTracings = true;
  // Text analysis printout.
  bool showTracing = false;
  int32_t tracingPosition = 0;
  bool overlap = false;
  bool allAnalyses = false;
  bool useDefaultStyle = false;
  int32_t textFormat = 0;
  // Extended report: tracing box at the top margin, 0 left, 1 centred, 2 right
  // (tracingPosition), framed when drawBox.
  bool drawBox = false;
};

// The options dialogs of the printouts share one design: a "Page" tab with the
// orientation, the four margins and the header and footer in centimetres; a live preview
// of the sheet to scale (printable border red, margins dotted grey, header and footer
// bars) with the printout's content; for a printout that places a tracing, a zoom and
// dragging of the tracing in the preview (a double click puts it back at the origin).
class TPageLayoutForm : public TBaseForm {
  Q_OBJECT
public:
  // The sheet for an orientation (the printer's, or an A4 sheet without one).
  std::function<TPageMetrics(bool portrait)> pageMetrics;
  // The printout's content in the preview: painter in page pixels, area the content's
  // rectangle there.
  std::function<void(QPainter& painter, const QRectF& area, const TPageLayoutValues& values)>
      drawContent;

  // The help topic of the dialog.
  int HelpContext() const;
  // Shows the dialog modally on values; true (values updated) on OK.
  bool Execute(TPageLayoutValues& values);
  const TPageLayoutValues& Working() const { return working_; }
  const TPageMetrics& Metrics() const { return metrics_; }

  QTabWidget* PageControl;
  QLabel* OrientationImage;
  QRadioButton* PortraitRB;
  QRadioButton* LandscapeRB;
  QLineEdit* TopEd;
  QLineEdit* BottomEd;
  QLineEdit* LeftEd;
  QLineEdit* RightEd;
  QLineEdit* HeaderEd;
  QComboBox* HeaderPosCB;
  QLineEdit* HeaderMarginEd;
  QLineEdit* FooterEd;
  QComboBox* FooterPosCB;
  QLineEdit* FooterMarginEd;
  QSlider* ZoomTB = nullptr;
  QLabel* ZoomLbl = nullptr;
  QWidget* PreviewPB;

protected:
  enum class TKind { Tracing, Text, View3D, Report };
  TPageLayoutForm(TKind kind, const char* name, const char* caption, QWidget* owner);
  // The printout's own controls from and to the working values.
  virtual void LoadOwn() {}
  virtual void StoreOwn() {}
  // The rectangle of the content in page pixels.
  QRectF ContentArea() const;
  QWidget* OptionsPage = nullptr;
  TPageLayoutValues working_;
  void Repaint();
  // Validates every edit: raised to the printable border, then shown as kept.
  void MarginExit();

private:
  friend class TPagePreview;
  void NameControls();
  void OrientationClick();
  void ZoomChange();
  void PaintPreview(QPainter& painter, double width, double height);
  // A preview pixel as a point of the tracing (tenths of a millimetre at the zoom); the
  // drag moves the page offset by whole such points, so the tracing keeps to the mouse.
  QPoint TextLPoint(const QPointF& device) const;
  void Drag(int32_t dx, int32_t dy);
  // The report's page preview (its text lines) while its page tab shows, else its tracing
  // preview (the tracing box, dragged with the mouse).
  bool ReportPageShown() const;
  void ReportPreviewFollowsTab();
  QWidget* pageTab_ = nullptr;
  TKind kind_;
  TPageMetrics metrics_;
  std::vector<QLineEdit*> marginEdits_;
};

// "2D Display Printing Options".
class TTracPageOptDlg : public TPageLayoutForm {
  Q_OBJECT
public:
  explicit TTracPageOptDlg(QWidget* owner = nullptr);
  QCheckBox* DrawRotPt;
  QRadioButton* CurrentOnlyRB;
  QRadioButton* AllDatasetsRB;

protected:
  void LoadOwn() override;
  void StoreOwn() override;
};

// "Text Analysis Options".
class TPageSetupDlg : public TPageLayoutForm {
  Q_OBJECT
public:
  explicit TPageSetupDlg(QWidget* owner = nullptr);
  QLineEdit* TrWidthEd;
  QLineEdit* TrHeightEd;
  QComboBox* TracingCB;
  QCheckBox* OverlapCB;
  QCheckBox* ShowTracingCB;
  QRadioButton* CurrentAnalysisRB;
  QRadioButton* AllAnalysesRB;
  QCheckBox* UseDefaultStyleCB;
  QCheckBox* PrintGraphCB;
  QCheckBox* PrintNormalValuesCB;

protected:
  void LoadOwn() override;
  void StoreOwn() override;

private:
  void ShowTracingCBClick();
  std::vector<QLabel*> boxLabels_;  // enabled with the dataset box
};

// "3D Display Printing Options".
class TPrint3DOptForm : public TPageLayoutForm {
  Q_OBJECT
public:
  explicit TPrint3DOptForm(QWidget* owner = nullptr);
};

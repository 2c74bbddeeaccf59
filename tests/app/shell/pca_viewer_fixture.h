#pragma once
// The PCA viewer opened from the Tools menu over a hand-made shape model: the fixture of
// the viewer's window tests.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "app/state/open_patients.h"
#include "document/measure/shape_model.h"
#include "document/patient/patient.h"
#include "document/patient/record_types.h"
#include "document/tracing/template_files.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/files/file_io.h"
#include "framework/widgets/modal_driver.h"
#include "main_window_fixture.h"
#include "stats/widgets/viewer/pca_view_form.h"
#include "support/exchange_template.h"

// The colour of the viewer's 2D picture, drawn at zoom2D, at the shape coordinates (x, y).
inline QColor ShapeColourAt(const QImage& picture, double zoom2D, double x, double y)
{
  const double k = std::min(picture.width(), picture.height()) / 2000.0;
  return picture.pixelColor(int(std::lround(picture.width() / 2 + x * zoom2D * k)),
                            int(std::lround(picture.height() / 2 + y * zoom2D * k)));
}

// The viewer's 2D picture of component pc's lines alone: lines 8 wide, no axes, shapes or
// table data.
inline const QImage& DrawComponentLinesOnly(TPCAViewForm& v, int pc)
{
  v.options.pcaShowAxes = false;
  v.options.pcaShowPositive = false;
  v.options.pcaShowNegative = false;
  v.options.pcaShowTableData = false;
  v.options.pcaShowLines = true;
  v.options.pcaLineWidth = 8;  // a pen of 16 drawing units, a few pixels wide
  v.PgCtrl->setCurrentWidget(v.TabGraph);
  v.GraphicsPage->setCurrentWidget(v.Graphics2D);
  v.PCNumCB->setCurrentIndex(pc);
  v.DrawDisplay();
  return v.pcaBitmap2D;
}
// The blue of a line's positive half and the red of its negative half.
inline bool IsLineBlue(QColor c)
{
  return c.blue() > 200 && c.red() < 80 && c.green() < 80;
}
inline bool IsLineRed(QColor c)
{
  return c.red() > 200 && c.blue() < 80 && c.green() < 80;
}

// The template "Ceph Exchange" whose shape "Triangle" (three landmarks, shape space)
// holds a hand-made model: PC 1 (variance 0.04) moves the first landmark along x, PC 2
// (variance 0.01) the second along y.
class MainFormPCAViewerTest : public MainWindowTest {
protected:
  void SetUp() override
  {
    MainWindowTest::SetUp();
    savedTemplatePath_ = TemplatePath;
    TemplatePath = folder_.Str() + "/templates";
    RegisterDatasetRecordKind();
    type_ = InstallExchangeTemplate();
    ASSERT_NE(type_, nullptr);
    model_ = dynamic_cast<TXRPCA*>(type_->FindElement("Triangle", xrPCA));
    ASSERT_NE(model_, nullptr);
    ASSERT_EQ(model_->points.size(), 3u);
    model_->data3D = false;
    model_->formSpace = false;
    model_->SetDataValid(true);
    model_->Samples = 10;
    model_->SumProcDist = 0.5;
    model_->SumSqProcDist = 0.05;
    model_->Consensus = {0, -0.5, 0.5, 0.25, -0.5, 0.25};
    model_->Variances = {0.04, 0.01, 0, 0, 0, 0};
    model_->PCs.assign(6, T1DRealVector(6, 0.0));
    model_->PCs[0][0] = 1;
    model_->PCs[3][1] = 1;
  }

  void TearDown() override
  {
    MainWindowTest::TearDown();
    LoadedTypes().clear();
    TemplatePath = savedTemplatePath_;
  }

  // The main instructions of the messages "PCA Viewer..." shows, each closed in turn.
  std::vector<std::string> MessagesOfOpeningTheViewer()
  {
    std::vector<std::string> seen;
    AnswerModals(
        [this] { Form().Action(ActionId::ActionPCAViewer)->trigger(); },
        [&seen](QWidget* dialog) {
          auto* title = dialog->findChild<QLabel*>("MainInstruction");
          seen.push_back(title ? title->text().toStdString() : dialog->metaObject()->className());
          if (auto* close = dialog->findChild<QAbstractButton*>("Close"))
            QMetaObject::invokeMethod(close, &QAbstractButton::click, Qt::QueuedConnection);
          else
            QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
        });
    return seen;
  }

  void OpenCurrentDataset()
  {
    auto patient = std::make_unique<TQXPatient>();
    patient->SetName("Case 1");
    auto& x = static_cast<TXRay&>(*patient->AddChild(&NewRecord<TXRay>));
    x.xRType = type_;
    x.InitializeType();
    x.Initialize();
    TQXPatient* p = patient.get();
    ASSERT_TRUE(Form().OpenPatients().PlacePatient(0, patient));
    Form().OpenPatients().SetSelected(p, &x);
  }

  // Opens the viewer from the Tools menu and runs steps on it (each may open dialogs,
  // answered by answerOther); the viewer is closed after the last step.
  void RunViewer(const std::vector<std::function<void(TPCAViewForm&)>>& steps,
                 const std::function<void(QWidget*)>& answerOther = {})
  {
    // The viewer is handed over again each time a dialog over it closes: the steps run
    // once, one after the other, from the first handing.
    bool started = false;
    AnswerModals([this] { Form().Action(ActionId::ActionPCAViewer)->trigger(); },
                 [&](QWidget* dialog) {
                   if (auto* viewer = qobject_cast<TPCAViewForm*>(dialog)) {
                     if (started) return;
                     started = true;
                     QMetaObject::invokeMethod(viewer, [viewer, &steps] {
                       for (const auto& step : steps) {
                         step(*viewer);
                         QApplication::processEvents();
                       }
                       viewer->ActionExit->trigger();
                     }, Qt::QueuedConnection);
                   } else if (answerOther) {
                     answerOther(dialog);
                   }
                 });
  }

  std::string savedTemplatePath_;
  TXRayType* type_ = nullptr;
  TXRPCA* model_ = nullptr;
};

// Answers a file dialog with file and every message with its first button of
// Close / OK, noting the message titles.
inline std::function<void(QWidget*)> Answering(const std::string& file, std::vector<std::string>& messages)
{
  return [file, &messages](QWidget* dialog) {
    if (auto* chooser = qobject_cast<QFileDialog*>(dialog)) {
      ChooseFile(*chooser, QString::fromStdString(file));
      return;
    }
    auto* title = dialog->findChild<QLabel*>("MainInstruction");
    messages.push_back(title ? title->text().toStdString() : "");
    for (const char* name : {"Close", "OK"})
      if (auto* b = dialog->findChild<QAbstractButton*>(name)) {
        QMetaObject::invokeMethod(b, &QAbstractButton::click, Qt::QueuedConnection);
        break;
      }
  };
}


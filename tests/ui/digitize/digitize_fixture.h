#pragma once

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "document/elements/area_protocol.h"
#include "document/elements/tracing_windows.h"
#include "document/patient/rad_child.h"
#include "document/patient/surface_projector.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "support/fixed_tracing_context.h"
#include "ui/digitize/dig_statistics.h"
#include "ui/digitize/digitize_form.h"
#include "ui/digitize/digitize_windows.h"

// Answers the next message box with the button of that caption and keeps its texts.
inline void AnswerNextMessage(QString& shown, const char* button)
{
  QTimer::singleShot(0, [&shown, button] {
    QWidget* box = QApplication::activeModalWidget();
    ASSERT_TRUE(box) << "no message shown";
    for (QLabel* label : box->findChildren<QLabel*>()) shown += label->text();
    for (QPushButton* b : box->findChildren<QPushButton*>())
      if (b->text().remove('&') == button) b->click();
  });
}

// A flat mesh: the plane z = 5, with triangles of mean edge 2.
class TPlaneMesh : public TRadChild, public TMeshSurfaceProjector {
public:
  std::string NameTemplate() const override { return "Mesh %d"; }
  void SaveCapturedView(int32_t) override {}
  void RestoreCapturedView(int32_t) override {}
  bool ClosestToPtNN(const vectord3& p, const vectord3&, vectord3& closest) override
  {
    closest = ClosestToPt(p);
    return true;
  }
  vectord3 ClosestToPt(const vectord3& p) override { return {p[0], p[1], 5}; }
  float AverageTriangleSize() override { return 2; }
};

// The records' digitize window calls go to real digitize windows, as the main window
// routes them; the reference dataset and object are the test's.
class DigitizeRouting : public TGuidedDigitizing, public TFixedTracingContext {
public:
  explicit DigitizeRouting(TDigitizeWindows& windows) : windows_(windows) {}
  void OpenDigitizeWindow(TRadChild& r, int32_t flag) override { windows_.Open(r, flag); }
  void DigitizeWindowPoint(TRadChild& r, double X, double Y, double Z, TRadChild* c,
                           bool shift) override
  {
    windows_.Point(r, X, Y, Z, c, shift);
  }
  void ShowDigitizeWindow(TRadChild& r, bool visible) override { windows_.Show(r, visible); }
  void CloseDigitizeWindow(TRadChild& r) override { windows_.Close(r); }
  TDigSnake* DigitizeWindowCurve(TRadChild& r) override { return windows_.Curve(r); }

private:
  TDigitizeWindows& windows_;
};

// What the digitize windows ask, answered and recorded by the test: no auto-centring, no
// remembered or default position, Yes to every question.
class RecordingDigitizeLinks : public TDigitizeLinks {
public:
  void CentreDisplay(double x, double y) override { centres.push_back({x, y}); }
  bool AutoCentre() override { return false; }
  bool Display3D() override { return false; }
  void Beep() override { ++beeps; }
  TRadChild* ReferenceOfClass(int32_t) override { return nullptr; }
  bool AskEndDigitizing(QWidget*, const TDigStatistics& s) override
  {
    stats = s;
    return endAnswer;
  }
  bool AskTpsWarping(bool referenceOffered, bool& fromReference, uint8_t& mode) override
  {
    tpsReferenceOffered = referenceOffered;
    fromReference = false;
    mode = tpsMode;
    return true;
  }
  bool AskYesNo(QWidget*, const char*) override { return true; }
  std::optional<std::pair<int, int>> RememberedPosition() override { return std::nullopt; }
  void RememberPosition(int, int) override {}
  std::optional<std::pair<int, int>> DefaultPosition() override { return std::nullopt; }
  void DigitizingEnded() override {}

  int beeps = 0;
  std::vector<std::pair<double, double>> centres;
  TDigStatistics stats;
  bool endAnswer = true;
  // The answer of the warp's options: from the template, anchors and computed elements.
  uint8_t tpsMode = 1 + 4;
  bool tpsReferenceOffered = false;
};

// A template with landmarks A, B, C at stored (0, 0), (100, 0), (0, 100), a curve "Arc"
// stored through (0, 50), (50, 50), (100, 50), and the protocol "Steps" asking for them
// in that order; a dataset of it; the dataset's digitize window through the routing.
class DigitizeWindowTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    type_ = std::make_unique<TXRayType>();
    for (const char* name : {"A", "B", "C"}) type_->AddElement(name, xrDigPoint);
    type_->DigPointAt(0)->SetXYZ(0, 0, 0);
    type_->DigPointAt(1)->SetXYZ(100, 0, 0);
    type_->DigPointAt(2)->SetXYZ(0, 100, 0);
    type_->AddElement("Arc", xrDigSnake);
    for (double x : {0.0, 50.0, 100.0}) type_->DigSnakeAt(0)->AddPoint(x, 50, 0, -1);
    type_->AddElement("Steps", xrProtocol);
    protocol_ = static_cast<TXRProtocol*>(type_->Protocols[0].get());
    protocol_->points = {type_->DigPointAt(0), type_->DigPointAt(1), type_->DigPointAt(2),
                         type_->DigSnakeAt(0)};
    protocol_->AutoAdvance = false;
    type_->RebuildWorkingCopies();
    dataset_ = std::make_unique<TXRay>();
    dataset_->xRType = type_.get();
    dataset_->InitializeType();
    InstallTracingWindows({.digitizing = &routing_, .context = &routing_});
  }
  void TearDown() override
  {
    dataset_.reset();
    InstallTracingWindows({});
  }

  // Starts digitizing (flag as TXRay::Digitize) and answers the shown window.
  TDigitizeForm& Start(int32_t flag = 0)
  {
    dataset_->Digitize(flag);
    TDigitizeForm* form = windows_.FormOf(*dataset_);
    EXPECT_NE(form, nullptr);
    return *form;
  }
  template <class T>
  T* Control(TDigitizeForm& form, const char* name)
  {
    return form.findChild<T*>(QString::fromUtf8(name));
  }
  void Click(double x, double y) { dataset_->DigitizePoint(x, y, 0, nullptr, false); }
  TDigPoint& Point(size_t i) { return *dataset_->Points[i]; }

  std::unique_ptr<TXRayType> type_;
  TXRProtocol* protocol_ = nullptr;
  std::unique_ptr<TXRay> dataset_;
  RecordingDigitizeLinks links_;
  TDigitizeWindows windows_{nullptr, links_};
  DigitizeRouting routing_{windows_};
};

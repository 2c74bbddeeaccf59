#pragma once
// A 2D display on the screen with a monitor of exactly 4 pixels per millimetre (at 100 %
// one data unit of 0.1 mm is 0.4 pixel), showing the origin of the work area; and
// tracings made of straight line drawings between landmarks.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/display2d/display_2d.h"
#include "app/state/open_patients.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "support/quiet_display2d_links.h"

class TQXPatient;

class DisplayTest : public ::testing::Test {
protected:
  static constexpr uint32_t kWhite = 0xFFFFFFFFu;

  void SetUp() override;
  void TearDown() override;

  // A template whose landmarks lie at the points, joined in order by line drawings of
  // the colour (0x00BBGGRR) and pen width (screen units; 0: one pixel).
  TXRayType& LineTemplate(const std::vector<vectord3>& points, uint32_t color, float penWidth = 0);
  // A dataset of the template with its landmarks at the points, appended to the patient.
  TXRay& Dataset(TQXPatient& patient, TXRayType& t, const std::vector<vectord3>& points);
  // A new patient in the next free slot.
  TQXPatient& Patient();

  // Composes a frame and returns the pixel of the display bitmap.
  uint32_t Px(int x, int y) const { return display->DisplayBitmap().Pixel(x, y); }
  // Non-white pixels of row y between columns x0 and x1, and the extent of the run of
  // them that contains x (first, last), or (-1, -1).
  int InkInRow(int y, int x0, int x1) const;
  std::pair<int, int> RunAround(int x, int y) const;

  std::vector<std::unique_ptr<TXRayType>> templates;  // outlive the patients' datasets
  TOpenPatients patients;
  TNoToolLayers noLayers;
  TRecordingZoomBox zoomBox;
  std::unique_ptr<TDisplay2D> display;

private:
  double savedPpmm_ = 0;
};

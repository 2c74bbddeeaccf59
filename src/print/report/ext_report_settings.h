/*
 * Holds the report's settings as plain data with a default for each field, so a
 * default-constructed object is already a complete layout. Nothing here checks a range or ties one
 * field to another, so code that changes a value has to keep it valid itself.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/graphics/colour_conversions.h"

// The layout of the extended analysis report (settings section "ExtAnalysis"): which
// sections in which order, the page, header and footer, the tracing box, the header items,
// text styles (1..12), colours (0x00BBGGRR) and graph options. Lengths are inches.
struct TExtAnalysisSettings {
  std::array<int32_t, 2> tracingExtPage{};
  std::array<int32_t, 8> headerData{1, 2, 3, 4, 5, 6, 7, 8};
  std::array<std::string, 8> headerCaptions{
      "ID: ", "Name: ", "Sex: ", "Date of Birth: ", "Radiograph: ", "Age: ", "Stage: ", "Date: "};
  std::string comparisonCaption = "Time differences: ";
  int32_t intervals = 2;
  int32_t arrangeHeaders = 0;
  bool groupHeaders = true;
  bool pageOrientation = true;
  std::string pageHeader = "Orthodontic Office";
  std::string pageFooter = "Your Name   -   Page: @p";
  int32_t pageHeaderPos = 1, pageFooterPos = 2;
  int32_t viewOption = 1;
  int32_t tracingPos = 1;
  bool tracingBox = true;
  bool measurementsAlter = true, variablesAlter = true, xraysAlter = false;
  bool variablesShowValue = true, xraysShowValue = true;
  bool variablesBreak = true, xraysBreak = true;
  bool variablesKeepSpace = false;
  int32_t measurementsGrid = 2, variablesGrid = 1, xraysGrid = 2;
  // The graph geometry functions take bar heights in whole millimetres, not inches: 4 passed as
  // barHeightMm is 4 / 25.4, about 0.16 inch.
  int32_t variablesBarHeight = 4, xraysBarHeight = 5;
  // A scale of S deviations each side takes 2S + 1 widths in the graph geometry: 3 gives 7, 2
  // gives 5.
  int32_t variablesStDev = 3, xraysStDev = 2;
  int32_t variablesSpacing = 50;
  int32_t variablesLineSpacing = 50, xraysLineSpacing = 50;
  std::array<std::string, 5> sectionHeadings{"Dr. John Doe@#Orthodontic Office", "Tracing",
                                             "Measurements", "Measurements Graph",
                                             "Radiograph Comparison"};
  // Blue is the high byte: 0xFF8080 is a light blue, while 0x4080FF has red 255, green 128 and
  // blue 64, an orange.
  std::array<TColor, 4> cephColors{0xFF8080, 0x4080FF, 0x80FF80, 0x80FFFF};
  std::array<TColor, 10> measurementsBackColors{0xFFFFDD, 0xFFFFDD, 0xFFFFDD, 0xFFFFDD, 0xFFFFDD,
                                                0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
  std::array<TColor, 4> variablesBackColors{0xE8FFE8, 0xE8FFE8, 0xFFFFFF, 0xFFFFFF};
  std::array<TColor, 10> xraysBackColors{0xEEEEFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                                         0xFF8080, 0x80FF80, 0x80FF80, 0xFF8080, 0x80FFFF};
  std::array<int32_t, 5> styles{2, 2, 2, 2, 2};
  std::array<int32_t, 5> headerStyles{4, 4, 4, 4, 4};
  // The order is the one ExtPageMargins reads: left, top, right, bottom, header, footer. 0.39 inch
  // is about 1 cm, 0.79 about 2 cm.
  std::array<double, 6> pageMargins{0.39, 0.79, 0.39, 0.79, 0.2, 0.2};
  double tracingWidth = 7.09, tracingHeight = 5.51;
  double tracingZoom = 1;
  std::vector<int32_t> sections{1, 2, 0, 3, 0, 4, 0, 5};
};

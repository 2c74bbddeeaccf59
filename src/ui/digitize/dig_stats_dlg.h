#pragma once

#include "framework/widgets/base_form.h"

struct TDigStatistics;

// "Statistics": the summary shown before digitizing ends, with the question
// "End Digitization?".
class TDigStatsDlg : public TBaseForm {
  Q_OBJECT
public:
  static constexpr int32_t HelpContext = 132;
  TDigStatsDlg(QWidget* owner, const TDigStatistics& stats);
  // Shows the dialog modally; true for "&Yes".
  static bool Ask(QWidget* owner, const TDigStatistics& stats);
};

#pragma once

#include "framework/widgets/base_form.h"

class QCheckBox;

// "Select Digitizing Input": where a new dataset's input comes from. Each source button
// closes the dialog with OK and leaves its tag in theDevice: 1 none, 2 the digitizer
// tablet, 3 an image file, 4 the scanner, 5 a mesh, 6 a point cloud, 7 a volume file.
class TSelectDigInput : public TBaseForm {
  Q_OBJECT
public:
  explicit TSelectDigInput(QWidget* owner = nullptr);

  // The tag of the source button pressed; 0 until one is.
  int theDevice = 0;
  // "Use the same choice next time".
  QCheckBox* DefCB = nullptr;

  void DeviceButClick(int tag);
  void HelpButClick();

protected:
  // Unchecks DefCB every time the dialog opens.
  void showEvent(QShowEvent* event) override;
};

#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "app/panels/prop_edits.h"
#include "document/patient/record_link.h"

class QLabel;
class QPushButton;
class TXRayType;

// "Template Properties": the name of a template and the small picture (icon or bitmap)
// that stands for it in lists. The dialog shows, filters the name and loads picture
// files; the template takes the name and picture after OK.
class TXRProperties : public TPropertyDialog {
  Q_OBJECT
public:
  explicit TXRProperties(QWidget* owner = nullptr);

  void FormShow();
  void ImageButClick();
  void HelpButClick();
  // Shows a picture's bytes (icon or bitmap); false, showing nothing, when they do not
  // load as that kind.
  bool LoadPicture(const std::vector<uint8_t>& data, bool isIcon);

  // Set by the caller; empty once the template is freed.
  TRecordLink<TXRayType> theXRType;
  // The template's picture: its file bytes (empty: none) and whether they are an icon;
  // the template's own bytes are kept even when they do not show.
  std::vector<uint8_t> ImageData;
  bool ImageType = false;

  // The picture file chosen from a start folder (empty when cancelled) and the error
  // message; replaced in tests.
  std::function<QString(const QString& startFolder)> choosePicture;
  std::function<void(const QString& text)> showError;

  QLabel* NameLbl;
  QLineEdit* NameEd;
  QWidget* ImagePanel;
  QLabel* ImagePict;
  QPushButton* ImageBut;
  QPushButton* OKBut;
  QPushButton* CancelBut;
  QPushButton* HelpBut;

protected:
  void showEvent(QShowEvent* event) override;
};

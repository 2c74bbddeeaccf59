#pragma once

#include <vector>

#include "app/panels/property_page.h"

class QTabWidget;
class TCloudPage;
class TCreatePage;
class TDatasetPage;
class TImagePage;
class TMeshPage;
class TSlicePage;
class TSoftBodyPage;
class TVolumePage;

// The side panel's pages: "Create" while a patient is current, and one property page per
// record kind, of which only the page of the selected record is shown. Pages are added
// to the panel in this order; a kind without a page shows only "Create".
class TPropertyPages {
public:
  // Every page calls the window through links, which outlive the pages.
  TPropertyPages(QTabWidget& toolsPg, TOpenPatients& state, TPropertyPageLinks& links);

  // Shows the page of the current patient's selected record and fills it; "Create" alone
  // when nothing is selected; no page without a current patient.
  void UpdateRadAuxPages();
  // The links the pages were made with.
  const TPropertyPageLinks& Links() const { return links_; }

  // True while a page is being filled.
  bool PageUpdating = false;
  TCreatePage* TabCreate;
  TDatasetPage* TabDataset;
  TImagePage* TabImage;
  TMeshPage* TabMesh;
  TVolumePage* TabVolume;
  TCloudPage* TabCloud;
  TSlicePage* TabSlice;
  TSoftBodyPage* TabSoftBd;

private:
  // Shows the tab of page (none when null) and hides every other but "Create".
  void ShowOnlyPage(QWidget* page);

  QTabWidget& toolsPg_;
  TOpenPatients& state_;
  TPropertyPageLinks& links_;
  std::vector<TPropertyPage*> pages_;
};

/*
 * Creates the side panel's tabs and switches them to match the current patient and its selected
 * record. The constructor builds the pages, lists the record pages in pages_ and ends with a first
 * update. Every page but "Create" gets PageUpdating by reference, so setting it here holds back
 * their edits while one is filled.
 */
#include "app/panels/property_pages.h"

#include <QTabWidget>

#include "app/panels/cloud_page.h"
#include "app/panels/create_page.h"
#include "app/panels/dataset_page.h"
#include "app/panels/image_page.h"
#include "app/panels/mesh_page.h"
#include "app/panels/slice_page.h"
#include "app/panels/soft_body_page.h"
#include "app/panels/volume_page.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"

TPropertyPages::TPropertyPages(QTabWidget& toolsPg, TOpenPatients& state, TPropertyPageLinks& links)
    : toolsPg_(toolsPg), state_(state), links_(links)
{
  TabCreate = new TCreatePage(links_, &toolsPg_);
  toolsPg_.addTab(TabCreate, QStringLiteral("Create"));
  TabDataset = new TDatasetPage(state_, links_, PageUpdating, &toolsPg_);
  TabImage = new TImagePage(state_, links_, PageUpdating, &toolsPg_);
  TabMesh = new TMeshPage(state_, links_, PageUpdating, &toolsPg_);
  TabVolume = new TVolumePage(state_, links_, PageUpdating, &toolsPg_);
  TabCloud = new TCloudPage(state_, links_, PageUpdating, &toolsPg_);
  TabSlice = new TSlicePage(state_, links_, PageUpdating, &toolsPg_);
  TabSoftBd = new TSoftBodyPage(state_, links_, PageUpdating, &toolsPg_);
  pages_ = {TabDataset, TabImage, TabMesh, TabVolume, TabCloud, TabSlice, TabSoftBd};
  for (TPropertyPage* page : pages_) toolsPg_.addTab(page, page->Caption());
  UpdateRadAuxPages();
}

void TPropertyPages::ShowOnlyPage(QWidget* page)
{
  // No page equals a null argument, so null hides them all. "Create" is not in pages_ and keeps
  // its state.
  for (TPropertyPage* p : pages_) toolsPg_.setTabVisible(toolsPg_.indexOf(p), p == page);
}

void TPropertyPages::UpdateRadAuxPages()
{
  const int createIndex = toolsPg_.indexOf(TabCreate);
  TQXPatient* patient = state_.CurrentPatient;
  if (!patient) {
    ShowOnlyPage(nullptr);
    toolsPg_.setTabVisible(createIndex, false);
    return;
  }
  toolsPg_.setTabVisible(createIndex, true);
  TRadChild* record = patient->SelectedChild;
  if (!record) {
    ShowOnlyPage(nullptr);
    toolsPg_.setCurrentIndex(createIndex);
    return;
  }
  // The first page that accepts the record wins, so the order of pages_ decides if two would.
  for (TPropertyPage* page : pages_) {
    if (!page->Shows(*record)) continue;
    ShowOnlyPage(page);
    toolsPg_.setCurrentWidget(page);
    // Filling sets controls, whose signals could otherwise be taken as edits and written back.
    PageUpdating = true;
    page->Fill(*record);
    PageUpdating = false;
    return;
  }
}

/*
 * Gives object tree tests a set of open patients and plays both the tree's host and its view.
 * Calls from the tree are turned into counters and lists that a test reads afterwards, while Rows
 * and RowOf build the rows straight from the patients. Nothing is drawn or opened, and Rebuild
 * only counts.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/panels/object_tree_actions.h"
#include "app/panels/object_tree_rows.h"
#include "app/state/open_patients.h"
#include "app/state/stub_records.h"
#include "document/patient/patient.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"

class TNoDataRecord : public TStubRecord {
public:
  bool HasValidData() const override { return false; }
};

// Open patients to build trees from, and counters for what the tree calls.
class TreeFixture : public ::testing::Test, public TObjectTreeHost, public TObjectTreeView {
protected:
  void UpdateActionsAndMenus() override { ++actionUpdates; }
  void DrawDisplay() override { ++draws; }
  bool BestFitOnSelecting() override { return bestFit; }
  void ZoomBestFit() override { ++zooms; }
  void PatientProperties() override { ++patientProperties; }
  void ObjectProperties() override { ++objectProperties; }
  // Shares its list with ShowViewsMenu, so popups keeps the order in which menus of both sources
  // were asked for.
  void OpenPopup(TTreePopup popup, TRadChild* record) override
  {
    popups.push_back({popup, record});
  }
  void ViewsCommand(TViewsCommand which, TRadChild* record, const std::string& view) override
  {
    // Calling an empty std::function throws, so a test that sets no handler has its views commands
    // ignored.
    if (onViewsCommand) onViewsCommand(which, record, view);
  }
  void PrepareMorphing() override { ++morphPrepares; }
  void Rebuild() override { ++rebuilds; }
  void RepaintRow(int32_t row) override { repainted.push_back(row); }
  void ShowViewsMenu(TRadChild* record) override { popups.push_back({TTreePopup::Views, record}); }

  TQXPatient* Open()
  {
    auto patient = std::make_unique<TQXPatient>();
    TQXPatient* raw = patient.get();
    // The patient is placed but not selected; a test that needs a selection sets it in state
    // itself.
    EXPECT_TRUE(state.PlacePatient(state.EmptyPlaceAtBelow(0), patient));
    return raw;
  }
  static TXRay* AddDataset(TQXPatient* p)
  {
    return static_cast<TXRay*>(p->AddChild(&NewRecord<TXRay>));
  }
  static TXRayType* AddTemplate(TQXPatient* p)
  {
    return static_cast<TXRayType*>(p->AddChild(&NewRecord<TXRayType>));
  }
  static TRadChild* AddImage(TQXPatient* p) { return p->AddChild(&NewRecord<TStubImage>); }

  std::vector<TTreeRow> Rows() const { return BuildTreeRows(state, rowKinds); }
  // The row index of a record or patient.
  int32_t RowOf(const void* object) const
  {
    const auto rows = Rows();
    // A row stands for its record if it has one, otherwise for its patient, so looking up a
    // patient finds its own row and not those of its records. Without a match the result is -1.
    for (size_t i = 0; i < rows.size(); ++i)
      if ((rows[i].record ? static_cast<const void*>(rows[i].record) : rows[i].patient) == object)
        return static_cast<int32_t>(i);
    return -1;
  }

  TOpenPatients state;
  TTreeRowKinds rowKinds;
  bool bestFit = false;
  int actionUpdates = 0, draws = 0, zooms = 0, patientProperties = 0, objectProperties = 0,
      morphPrepares = 0, rebuilds = 0;
  std::vector<std::pair<TTreePopup, TRadChild*>> popups;
  std::vector<int32_t> repainted;
  std::function<void(TViewsCommand, TRadChild*, const std::string&)> onViewsCommand;
};

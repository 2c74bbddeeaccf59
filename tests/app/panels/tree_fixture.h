#pragma once

#include <memory>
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
class TreeFixture : public ::testing::Test {
protected:
  TQXPatient* Open()
  {
    auto patient = std::make_unique<TQXPatient>();
    TQXPatient* raw = patient.get();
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

  std::vector<TTreeRow> Rows() const { return BuildTreeRows(state); }
  // The row index of a record or patient.
  int32_t RowOf(const void* object) const
  {
    const auto rows = Rows();
    for (size_t i = 0; i < rows.size(); ++i)
      if ((rows[i].record ? static_cast<const void*>(rows[i].record) : rows[i].patient) == object)
        return static_cast<int32_t>(i);
    return -1;
  }

  TObjectTreeLinks CountingLinks()
  {
    TObjectTreeLinks l;
    l.updateActionsAndMenus = [this] { ++actionUpdates; };
    l.drawDisplay = [this] { ++draws; };
    l.bestFitOnSelecting = [this] { return bestFit; };
    l.zoomBestFit = [this] { ++zooms; };
    l.patientProperties = [this] { ++patientProperties; };
    l.objectProperties = [this] { ++objectProperties; };
    l.openPopup = [this](TTreePopup popup, TRadChild* record) {
      popups.push_back({popup, record});
    };
    l.prepareMorphing = [this] { ++morphPrepares; };
    l.rebuild = [this] { ++rebuilds; };
    l.repaintRow = [this](int32_t row) { repainted.push_back(row); };
    return l;
  }

  TOpenPatients state;
  bool bestFit = false;
  int actionUpdates = 0, draws = 0, zooms = 0, patientProperties = 0, objectProperties = 0,
      morphPrepares = 0, rebuilds = 0;
  std::vector<std::pair<TTreePopup, TRadChild*>> popups;
  std::vector<int32_t> repainted;
};

// Tracings drawn in an OpenGL view while the scene recorder records: each record's
// drawing goes into an object of its own.

#include "../../render/primitives/primitive_test_fixture.h"
#include "document/analysis/xr_analysis.h"
#include "document/measure/drawing.h"
#include "document/measure/drawing_kinds.h"
#include "document/patient/display_defaults.h"
#include "document/traced/dig_point.h"
#include "render/recorder/vdraw_canvas.h"
#include "tracing_samples.h"

namespace {

class TracingRecorder : public PrimitiveTest {
protected:
  // The names of the recorded objects and of their parents ("" for none), after CloseAll.
  std::vector<std::pair<std::string, std::string>> Recorded()
  {
    // Recording ends before the canvas is detached, the reverse of Record(), so the flag is never
    // on without a canvas.
    pass_->vdRecording = false;
    pass_->vdCanvas = nullptr;
    recorder_.CloseAll();
    std::vector<std::pair<std::string, std::string>> names;
    // Names are copied out, so the result stays usable after DrawObjects is cleared.
    for (const auto& o : recorder_.DrawObjects)
      names.emplace_back(o->name, o->parent ? o->parent->name : "");
    return names;
  }
  void Record()
  {
    pass_->vdCanvas = &recorder_;
    pass_->vdRecording = true;
  }
  VDrawCanvas recorder_;
};

TEST_F(TracingRecorder, TemplateAndComparedAnalysisEachRecordTheirDrawingsAsChildren)
{
  auto t = MakeSampleTemplate();
  t->AddElement("S-N", xrDrawing);
  // Refers to the element itself and not to its slot in the list, as it is used again after
  // another AddElement.
  auto& line = static_cast<TXRGraphic&>(*t->Xgraphics.back());
  line.SetGraphicKind(gk_Line);
  line.points = {&Landmark(*t, 0), &Landmark(*t, 1)};
  const vector3 eye{0, 0, 1000};

  Record();
  t->Draw(nullptr, -1, eye);
  auto names = Recorded();
  ASSERT_FALSE(names.empty());
  // The template's own object is opened first and has no parent; the drawings then hang under it.
  EXPECT_EQ(names[0], (std::pair<std::string, std::string>{"Ceph & <Test>", ""}));
  bool lineUnderTemplate = false;
  for (const auto& [name, parent] : names) lineUnderTemplate |= parent == "Ceph & <Test>";
  EXPECT_TRUE(lineUnderTemplate);

  t->AddElement("Lines", xrAnalysis);
  auto& analysis = static_cast<TXRAnalysis&>(*t->Analyses.back());
  analysis.anGraphics = {&line};
  auto d = MakeSampleDataset(*t);
  d->Comments = "Visit 1";
  const int32_t savedMode = DatasetTitleMode;
  DatasetTitleMode = 3;  // titled by its comments
  d->currentAnalysis = &analysis;
  // The recorder is reused, so without this names[0] would still be the template's object from the
  // first recording.
  recorder_.DrawObjects.clear();
  Record();
  d->DrawAnalysisComparative(nullptr, {});
  names = Recorded();
  ASSERT_FALSE(names.empty());
  // The dataset's title, here its comments, then a colon and the name of the current analysis.
  EXPECT_EQ(names[0].first, "Visit 1: Lines");
  DatasetTitleMode = savedMode;
}

}  // namespace

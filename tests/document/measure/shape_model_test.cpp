/*
 * Checks a shape-space model element in memory and through its two file formats, XML and the older
 * text block. Most tests start from AddModel, which puts three landmarks and a consistent
 * six-variable 2D model into a container, then change a table, a flag or a landmark and look at
 * what the model reports. The file tests write such a container or spell out a block by hand, read
 * it into a second container and fetch the model from there. Table sizes follow from landmarks
 * times coordinates, plus one column in form space.
 */
#include "document/measure/shape_model.h"

#include <gtest/gtest.h>

#include "../elements/template_fixture.h"
#include "document/measure/variable.h"
#include "document/traced/dig_point.h"

namespace {

// A valid 2D shape-space model over three landmarks of the container.
TXRPCA* AddModel(TElementContainer& c)
{
  std::vector<TXRayElement*> pts;
  for (int i = 0; i < 3; ++i) {
    auto p = std::make_unique<TDigPoint>();
    p->name = "L" + std::to_string(i);
    // The container takes ownership and the model keeps plain pointers, so the landmarks are
    // usable no longer than the container lives.
    pts.push_back(c.Add(std::move(p)));
  }
  auto* m = static_cast<TXRPCA*>(c.Add(std::make_unique<TXRPCA>()));
  m->name = "Face shape";
  m->points = pts;
  m->SetDataValid(true);
  m->Samples = 10;
  // Three landmarks with two coordinates give six columns: six consensus values, six variances and
  // a 6 x 6 loadings table.
  m->Consensus = {1, 2, 3, 4, 5, 6};
  m->Variances = {3, 2, 1, 0.5, 0, 0};
  m->PCs.assign(6, std::vector<double>(6, 0.0));
  return m;
}

TEST(ShapeModel, NewElementAndValidity)
{
  TXRPCA m;
  EXPECT_FALSE(m.dataValid());
  EXPECT_EQ(m.NumOfPCs(), 0);
  EXPECT_EQ(m.NumOfColumns(), 0);
  EXPECT_TRUE(m.AllPointsValid());
  EXPECT_TRUE(m.ChildElements().empty());
  m.ConsensusLnCS = 3;
  // The model was not valid before, so this changes nothing and the 3 stays. Going from valid to
  // invalid is what clears the stored values, as the next pair of calls shows.
  m.SetDataValid(false);
  EXPECT_EQ(m.ConsensusLnCS, 3);
  m.SetDataValid(true);
  m.SetDataValid(false);
  EXPECT_EQ(m.ConsensusLnCS, 0);

  TDigPoint pts[5];
  for (TDigPoint& p : pts) m.points.push_back(&p);
  m.formSpace = true;
  // Five landmarks with two coordinates make 10 columns, and form space adds one for size.
  EXPECT_EQ(m.NumOfColumns(), 11);
  m.formSpace = false;
  m.data3D = true;
  EXPECT_EQ(m.NumOfColumns(), 15);
}

TEST(ShapeModel, ConsistencyCheck)
{
  TElementContainer c;
  TXRPCA* m = AddModel(c);
  EXPECT_TRUE(m->CheckDataAreValid());
  m->Samples = 0;
  EXPECT_FALSE(m->CheckDataAreValid());
  // Restored so that the next failure can come from the short consensus alone.
  m->Samples = 10;
  m->Consensus.pop_back();
  EXPECT_FALSE(m->CheckDataAreValid());
  m->Consensus.push_back(6);
  // Form space raises the columns from 6 to 7, so the 6 x 6 loadings no longer fit. The consensus
  // keeps six values because it holds coordinates without size.
  m->formSpace = true;
  EXPECT_FALSE(m->CheckDataAreValid());
  m->PCs.assign(7, std::vector<double>(7, 0.0));
  EXPECT_TRUE(m->CheckDataAreValid());
}

TEST(ShapeModel, CopyAndReferences)
{
  TElementContainer c;
  TXRPCA* m = AddModel(c);
  m->PCs[1][2] = 7;
  TXRPCA copy;
  TXRVariable notAModel;
  // A source of another element type is ignored, leaving the copy without landmarks.
  copy.CopyFrom(&notAModel);
  EXPECT_TRUE(copy.points.empty());
  copy.CopyFrom(m);
  EXPECT_TRUE(copy.dataValid());
  // The copy refers to the same landmark objects; they are not duplicated.
  EXPECT_EQ(copy.points, m->points);
  EXPECT_EQ(copy.PCs[1][2], 7);
  m->points[1] = nullptr;
  const TXRayElemArray children = m->ChildElements();
  // A null landmark still takes its slot, because ToChildElements assigns by position and a
  // missing entry would shift the later landmarks.
  EXPECT_EQ(children.size(), 3u);
  copy.ToChildElements(children);
  EXPECT_EQ(copy.points[1], nullptr);
  EXPECT_THROW(copy.ToChildElements({}), std::out_of_range);
}

TEST(ShapeModel, LandmarkQueries)
{
  TElementContainer c;
  TXRPCA* m = AddModel(c);
  for (TXRayElement* e : m->points) static_cast<TDigPoint*>(e)->SetXYZ(1, 2, 0);
  EXPECT_TRUE(m->AllPointsValid());
  static_cast<TDigPoint*>(m->points[1])->SetValid(false);
  EXPECT_FALSE(m->AllPointsValid());
  // The invalid middle landmark is dropped and the other two keep their order.
  EXPECT_EQ(m->ValidPointsOnlyPCA(),
            (std::vector<TXRPoint*>{static_cast<TXRPoint*>(m->points[0]),
                                    static_cast<TXRPoint*>(m->points[2])}));
  std::vector<TXRPoint*> all{nullptr};
  m->AllPointsList(all);
  ASSERT_EQ(all.size(), 4u);  // appended after what the list held
  // Landmark 1 sits at index 2 behind the null the list started with; it is listed although it is
  // invalid.
  EXPECT_EQ(all[2], m->points[1]);
  m->points[1] = nullptr;
  // A null landmark raises an exception here instead of counting as an invalid point.
  EXPECT_THROW(m->AllPointsValid(), std::out_of_range);
}

// Rows shortened by different numbers of trailing zeros, and rows of zeros, come back
// into their own rows from both formats.
TEST(ShapeModelFiles, LoadingsKeepTheirRows)
{
  TElementContainer c;
  TXRPCA* m = AddModel(c);
  m->PCs[1] = {1, 2, 3, 0, 0, 0};
  m->PCs[2] = {4, 0, 0, 0, 0, 0};
  m->PCs[4] = {5, 6, 7, 8, 9, 10};
  // Zeros before the last non-zero value cannot be dropped, or the 11 would move to another
  // column.
  m->PCs[5] = {0, 0, 0, 0, 0, 11};
  const std::string xml = WriteTemplateXml(c);
  // Four lines are written for six variances; n="6" tells the reader to put the two trailing zeros
  // back.
  EXPECT_NE(xml.find("<variances n=\"6\">\n\t\t\t3\n\t\t\t2\n\t\t\t1\n\t\t\t0.5\n\t\t</variances>"),
            std::string::npos);
  for (const bool xmlFormat : {true, false}) {
    TElementContainer r;
    if (xmlFormat)
      ReadTemplateXml(xml, r);
    else
      ReadTemplateText(WriteTemplateText(c), r);
    auto* rm = static_cast<TXRPCA*>(r.List(xrPCA)[0].get());
    EXPECT_TRUE(rm->dataValid()) << xmlFormat;
    EXPECT_EQ(rm->PCs, m->PCs) << xmlFormat;
    EXPECT_EQ(rm->Variances, m->Variances) << xmlFormat;
    EXPECT_EQ(rm->Consensus, m->Consensus) << xmlFormat;
  }
}

TEST(ShapeModelFiles, EqualRowsWrittenOnOneLineDivideEvenly)
{
  TElementContainer r;
  ReadTemplateXml(
      "<template>\n\t<element type=\"DigPoint\" idx=\"1\">\n\t</element>\n"
      "\t<element type=\"Shape\" idx=\"2\">\n\t\t<points>1</points>\n"
      "\t\t<loadings rows=\"2\" cols=\"2\">1 2 3 4</loadings>\n"
      "\t\t<consensus n=\"1\" d=\"2\">\n\t\t\t7\n\t\t</consensus>\n"
      "\t\t<variances n=\"99999999999\">1</variances>\n\t</element>\n</template>\n",
      r);
  auto* m = static_cast<TXRPCA*>(r.List(xrPCA)[0].get());
  // Four values on one line over two rows give two per row.
  EXPECT_EQ(m->PCs, (T2DRealArray{{1, 2}, {3, 4}}));
  // One landmark in 2D needs two values but just one is present, so the table reads as zeros and
  // the 7 is not kept.
  EXPECT_EQ(m->Consensus, (T1DRealVector{0, 0}));
  // A count too large for 32 bits leaves the table empty.
  EXPECT_TRUE(m->Variances.empty());
  EXPECT_FALSE(m->dataValid());
}

TEST(ShapeModelFiles, OlderBlocks)
{
  const std::string refs = " 1 DigPoint3D \"a\" 0 0 0\r\n 2 DigPoint3D \"b\" 0 0 0\r\n";
  TElementContainer two;
  ReadTemplateText("TEMPLATE\r\n" + refs +
                       " 3 PCA \"Face shape\" 1 0\r\n\t 1 2 end\r\n\tConsensus\r\n"
                       "\t 1 2 3\r\n\tend\r\n",
                   two);
  auto* m = static_cast<TXRPCA*>(two.List(xrPCA)[0].get());
  EXPECT_EQ(m->name, "Face shape");
  // The two numbers after the name are the 3D flag and the form-space flag, in that order.
  EXPECT_TRUE(m->data3D);
  EXPECT_FALSE(m->formSpace);
  EXPECT_FALSE(m->dataValid());

  TElementContainer empty;
  auto* e = AddModel(empty);
  // Clears the tables, so the block below has headings and end lines with no consensus, variance
  // or loading rows between them.
  e->SetDataValid(false);
  const std::string text = WriteTemplateText(empty);
  EXPECT_NE(text.find("\tConsensus\r\n\tend\r\n\tConsensusLnCS\r\n\t  0.0000000E+000\r\n\tend\r\n"
                      "\tSample data\r\n\t 0  0.0000000E+000   0.0000000E+000\r\n\tend\r\n"
                      "\tVariances\r\n\tend\r\n\tLoadings\r\n\tend\r\n"),
            std::string::npos);
  const std::string xml = WriteTemplateXml(empty);
  EXPECT_EQ(xml.find("sampleSize"), std::string::npos);

  TElementContainer full;
  AddModel(full);
  std::string cut = WriteTemplateText(full);
  cut.resize(cut.find("\tLoadings"));
  TElementContainer truncated;
  // The text stops inside the block, before the loadings heading, and that is an error rather than
  // a partly read model.
  EXPECT_THROW(ReadTemplateText(cut, truncated), EElementRead);
}

// A consensus with a row too few empties the model and the reader passes over the rest of
// the block; a blank variance line reads as 0, as any variance that does not convert.
TEST(ShapeModelFiles, OlderBlockOddLines)
{
  const std::string refs =
      " 1 DigPoint3D \"a\" 0 0 0\r\n 2 DigPoint3D \"b\" 0 0 0\r\n 3 DigPoint3D \"c\" 0 0 0\r\n";
  const std::string rest =
      "\tConsensusLnCS\r\n\t 2.5\r\n\tend\r\n\tSample data\r\n\t 10 1 2\r\n\tend\r\n"
      "\tVariances\r\n\t 3\r\n\r\n\tx\r\n\t 1\r\n\tend\r\n\tLoadings\r\n\t 1 2\r\n\tend\r\n";
  // Ends just after the consensus heading, so the two cases below can supply different rows.
  const std::string head =
      "TEMPLATE\r\n" + refs + " 4 PCA \"m\" 0 0\r\n\t 1 2 3 end\r\n\tConsensus\r\n";
  const std::string after = " 5 DigPoint3D \"d\" 0 0 0\r\n";

  TElementContainer shortConsensus;
  ReadTemplateText(head + "\t 1 2\r\n\t 3 4\r\n\tend\r\n" + rest + after, shortConsensus);
  auto* s = static_cast<TXRPCA*>(shortConsensus.List(xrPCA)[0].get());
  EXPECT_FALSE(s->dataValid());
  EXPECT_TRUE(s->Consensus.empty());
  // Three landmarks plus the point after the block: the reader found the right place to resume.
  EXPECT_EQ(shortConsensus.List(xrDigPoint).size(), 4u);

  TElementContainer blank;
  ReadTemplateText(head + "\t 1 2\r\n\t 3 4\r\n\t 5 6\r\n\tend\r\n" + rest + after, blank);
  auto* m = static_cast<TXRPCA*>(blank.List(xrPCA)[0].get());
  EXPECT_TRUE(m->dataValid());
  EXPECT_EQ(m->ConsensusLnCS, 2.5);
  EXPECT_EQ(m->Samples, 10);
  EXPECT_EQ(m->Variances, (T1DRealVector{3, 0, 0, 1, 0, 0}));
  EXPECT_EQ(m->PCs[0], (T1DRealVector{1, 2, 0, 0, 0, 0}));
}

// A block from before the logarithm of centroid size was stored: the line after the
// consensus is the sample data heading.
TEST(ShapeModelFiles, OlderBlockWithoutLnCS)
{
  const std::string refs =
      " 1 DigPoint3D \"a\" 0 0 0\r\n 2 DigPoint3D \"b\" 0 0 0\r\n 3 DigPoint3D \"c\" 0 0 0\r\n";
  TElementContainer c;
  ReadTemplateText(
      "TEMPLATE\r\n" + refs +
          " 4 PCA \"m\" 0 1\r\n\t 1 2 3 end\r\n\tConsensus\r\n\t 1 2\r\n\t 3 4\r\n"
          "\t 5 6\r\n\tend\r\n\tSample data\r\n\t 10 1.5 2.5\r\n\tend\r\n"
          "\tVariances\r\n\t 3\r\n\tend\r\n\tLoadings\r\n\t 1 2 3 4 5 6 7\r\n\tend\r\n",
      c);
  auto* m = static_cast<TXRPCA*>(c.List(xrPCA)[0].get());
  EXPECT_TRUE(m->dataValid());
  EXPECT_TRUE(m->formSpace);
  EXPECT_EQ(m->ConsensusLnCS, 0);
  EXPECT_EQ(m->Samples, 10);
  EXPECT_EQ(m->SumProcDist, 1.5);
  EXPECT_EQ(m->SumSqProcDist, 2.5);
  // Form space over three 2D landmarks: seven variables and components.
  EXPECT_EQ(m->Variances, (T1DRealVector{3, 0, 0, 0, 0, 0, 0}));
  ASSERT_EQ(m->PCs.size(), 7u);
  EXPECT_EQ(m->PCs[0], (T1DRealVector{1, 2, 3, 4, 5, 6, 7}));
}

// A 3D form-space model keeps its flags, its three coordinates per landmark and its
// ten-variable tables through both formats; the older one keeps 8 significant digits.
TEST(ShapeModelFiles, FormSpace3DRoundTrip)
{
  TElementContainer c;
  TXRPCA* m = AddModel(c);
  // The literal entity in the name shows whether the ampersand itself is escaped; otherwise it
  // would come back as a plain less-than sign.
  m->name = "a <b> & c &lt;";
  m->data3D = true;
  m->formSpace = true;
  m->ConsensusLnCS = 4.25;
  m->SumProcDist = 1.5e-7;
  m->SumSqProcDist = 123456.789;
  m->Consensus = {1, 2, 3, 4, 5, 6, 7, 8, 9.5};
  m->Variances.assign(10, 0.0);
  m->Variances[0] = 2.5;
  m->PCs.assign(10, std::vector<double>(10, 0.0));
  m->PCs[0][0] = -0.125;
  // Nine zeros precede this value in its row, and it must not be taken for zero despite its size.
  m->PCs[9][9] = 1e-20;
  const std::string xml = WriteTemplateXml(c);
  EXPECT_NE(xml.find("<params d3=\"1\" formSpace=\"1\"/>"), std::string::npos);
  EXPECT_NE(xml.find("<sumProcDist>1.5E-7</sumProcDist>"), std::string::npos);
  EXPECT_NE(xml.find("<consensus n=\"3\" d=\"3\">\n\t\t\t1 2 3\n\t\t\t4 5 6\n\t\t\t7 8 9.5\n"),
            std::string::npos);
  const std::string text = WriteTemplateText(c);
  EXPECT_NE(text.find(" 4 PCA \"a <b> & c &lt;\" 1 1\r\n"), std::string::npos);
  EXPECT_NE(text.find("\t  7.0000000E+000   8.0000000E+000   9.5000000E+000\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("\t 10  1.5000000E-007   1.2345679E+005\r\n"), std::string::npos);
  for (const bool xmlFormat : {true, false}) {
    TElementContainer r;
    if (xmlFormat)
      ReadTemplateXml(xml, r);
    else
      ReadTemplateText(text, r);
    auto* rm = static_cast<TXRPCA*>(r.List(xrPCA)[0].get());
    EXPECT_TRUE(rm->dataValid()) << xmlFormat;
    EXPECT_TRUE(rm->data3D) << xmlFormat;
    EXPECT_TRUE(rm->formSpace) << xmlFormat;
    EXPECT_EQ(rm->name, m->name) << xmlFormat;
    EXPECT_EQ(rm->Consensus, m->Consensus) << xmlFormat;
    EXPECT_EQ(rm->Variances, m->Variances) << xmlFormat;
    EXPECT_EQ(rm->PCs, m->PCs) << xmlFormat;
    EXPECT_EQ(rm->ConsensusLnCS, 4.25) << xmlFormat;
    EXPECT_DOUBLE_EQ(rm->SumProcDist, 1.5e-7) << xmlFormat;
    // The text format rounds 123456.789 to 1.2345679E+005, so its expected value differs from the
    // XML one.
    EXPECT_DOUBLE_EQ(rm->SumSqProcDist, xmlFormat ? 123456.789 : 123456.79) << xmlFormat;
    EXPECT_EQ(rm->Samples, 10) << xmlFormat;
  }
}

}  // namespace

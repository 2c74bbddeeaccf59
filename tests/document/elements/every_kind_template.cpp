/*
 * Fills a container with linked elements: landmarks, curves, an area, drawings, variables, a
 * protocol, a relationship, a shape model and a sliding group. Elements are made before those that
 * refer to them; where two name each other, as the two curves do, one link is set once both exist.
 * The links are plain pointers to elements the container owns, so they hold only while it keeps
 * them. Among the values are quotes, markup characters, line breaks, repeated references and rows
 * of zeros.
 */
#include "document/elements/area_protocol.h"
#include "document/elements/hard_soft.h"
#include "document/measure/drawing.h"
#include "document/measure/shape_model.h"
#include "document/measure/variable.h"
#include "document/measure/variable_kinds.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "document/traced/sliding_group.h"
#include "template_fixture.h"

void BuildEveryKindTemplate(TElementContainer& c)
{
  auto* s = Add<TDigPoint>(c, "S \"Sella\" & <co>");
  s->SetXYZ(10.5, -20.25, 3);
  s->description = "Centre of the \"sella turcica\"";
  auto* n = Add<TDigPoint>(c, "N");
  n->is3D = false;
  n->SetXYZ(100, 5.125, 0);
  n->edgeExtent = 30;
  n->orientOnly = false;
  n->edgeAngle = 0.785398;
  n->auxP1 = s;
  n->refineKind = 2;
  n->refineP1 = s;
  n->symmetryPair = s;
  auto* inv = Add<TDigPoint>(c, "Invalid");
  inv->MakeClean();
  auto* curve = Add<TDigSnake>(c, "Profile");
  curve->description = "soft tissue";
  curve->isClosed = true;
  // Point i lies at (1.5 i, i² / 4), so the last of the 23 is (33, 121). Only point 5, at (7.5,
  // 6.25), has a z other than 0.
  for (int i = 0; i < 23; ++i) curve->AddPoint(i * 1.5, i * i * 0.25, i == 5 ? 2.0 : 0.0, -1);
  auto* flat = Add<TDigSnake>(c, "Flat");
  flat->AddPoint(1, 2, 0, -1);
  flat->AddPoint(3, 4, 0, -1);
  flat->symmetryPair = curve;
  curve->symmetryPair = flat;
  auto* dup = Add<TDigPoint>(c, "Copy of N");
  dup->SetKind(dk_Duplicate);
  dup->points[0] = n;
  dup->MakeClean();
  auto* ext = Add<TDigPoint>(c, "Extreme");
  ext->SetKind(dk_Extreme);
  // A curve and landmarks share one list, and s and n each come twice, so entries must be kept by
  // place and not merged.
  ext->points = {curve, s, n, s, n};
  ext->aux1 = 900;
  ext->SetXYZ(1, 2, 3);
  ext->MakeClean();

  auto* area = Add<TArea>(c, "Maxilla");
  area->points = {s, curve, n};
  auto* line = Add<TXRGraphic>(c, "S-N line");
  line->points = {s, n};
  line->color = 0x0000FF;
  line->penDashFactor = 1.27;
  line->penWidth = 25;
  auto* path = Add<TXRGraphic>(c, "Path");
  path->SetGraphicKind(gk_svgPath);
  // The line break, tab and double blank would be lost if white space were folded on the way.
  path->auxTxt = "M 0 0\r\n\tL 10  10";
  path->points = {s, n};
  path->fillStyle = bsCross;
  path->fillMode = true;
  path->style = DashStyleCustom;
  path->penDashPattern = 240;
  // Set only here because the line, which itself refers to n, had to exist first.
  n->hintGraphic = line;

  auto* angle = Add<TXRVariable>(c, "SNA");
  angle->SetKind(VarKindOfName("Angle 180"));
  angle->SetRef(0, s);
  angle->SetRef(1, n);
  angle->SetRef(2, n);
  angle->SetRef(3, s);
  angle->pointFlags[1] = 1;
  angle->anchor = s;
  angle->textBefore = "a \"quoted\" <text>";
  angle->numFormat = "0.##";
  angle->femaleNormals.push_back(
      std::make_unique<TNormalValue>(TNormalValue{12.25, 18, 81.25, 3.5}));
  angle->maleNormals.push_back(std::make_unique<TNormalValue>(TNormalValue{0, 99, 82, 3}));
  auto* sum = Add<TXRVariable>(c, "Sum");
  sum->SetKind(VarKindOfName("[R] Sum"));
  sum->SetRef(0, angle);
  sum->SetRef(1, angle);
  line->linkVar = angle;
  line->fillLinkVar = angle;

  auto* protocol = Add<TXRProtocol>(c, "Protocol 1");
  protocol->points = {s, n, curve};
  protocol->Beep = false;
  protocol->ErrorMargin = 1.5;
  auto* rel = Add<TXRHardSoft>(c, "Lip");
  rel->points = {n, inv};
  rel->Master = s;
  rel->X1Point = n;
  rel->XPlus = 80;
  rel->YMinus = 60.5;
  rel->Rotation = 50;
  rel->RotAsTrans = true;

  auto* pca = Add<TXRPCA>(c, "Face shape");
  pca->points = {s, n, ext};
  pca->SetDataValid(true);
  pca->Samples = 12;
  pca->ConsensusLnCS = 4.5;
  pca->SumProcDist = 0.25;
  pca->SumSqProcDist = 0.0625;
  pca->Consensus = {0.1, -0.2, 0.3, 0.4, -0.5, 0.6};
  pca->Variances = {0.5, 0.25, 0.125, 0, 0, 0};
  // Row r has 6 - r values before its zeros, apart from the empty rows: row 1 starts at 0.5 + 6/64
  // = 0.609375 and has five, row 5 has just 0.5 + 30/64 = 0.96875.
  pca->PCs.assign(6, std::vector<double>(6, 0.0));
  // Rows of different lengths after their trailing zeros, two of them all zero.
  for (size_t r = 0; r < 6; ++r)
    for (size_t k = 0; k < 6 - r && r != 0 && r != 3; ++k)
      pca->PCs[r][k] = 0.5 + static_cast<double>(r * 6 + k) / 64;

  auto* group = Add<TXRSlidingGroup>(c, "Semilandmarks");
  group->AddPoint(s);
  group->AddPoint(n);
  group->AddPoint(ext);
  // Modes and curves go by the place of the point in the group, so the points are added first.
  // Entry 0 keeps its defaults, and entry 2 gets a mode without a curve.
  group->slidingModes[1] = 1;
  group->slidingCurves[1] = curve;
  group->slidingModes[2] = 3;
}

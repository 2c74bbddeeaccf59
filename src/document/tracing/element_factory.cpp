/*
 * Turns a list type or a text-format keyword into a new, default-constructed element. The keyword
 * lookup only translates its word into a TElementType and hands over to CreateElement, so the
 * switch there is the one place where a concrete class is chosen. Both pass ownership to the
 * caller and answer an unknown request with null, not with an exception.
 */
#include "document/tracing/element_factory.h"

#include "document/analysis/xr_analysis.h"
#include "document/analysis/xr_orient.h"
#include "document/analysis/xr_supimp.h"
#include "document/derived/der_point.h"
#include "document/elements/area_protocol.h"
#include "document/elements/hard_soft.h"
#include "document/measure/drawing.h"
#include "document/measure/shape_model.h"
#include "document/measure/variable.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "document/traced/sliding_group.h"

std::unique_ptr<TXRayElement> CreateElement(TElementType type)
{
  switch (type) {
    case xrDigPoint: return std::make_unique<TDigPoint>();
    case xrDigSnake: return std::make_unique<TDigSnake>();
    case xrDerPoint: return std::make_unique<TDerPoint>();
    case xrArea: return std::make_unique<TArea>();
    case xrDrawing: return std::make_unique<TXRGraphic>();
    case xrVariable: return std::make_unique<TXRVariable>();
    case xrProtocol: return std::make_unique<TXRProtocol>();
    case xrHardSoft: return std::make_unique<TXRHardSoft>();
    case xrPCA: return std::make_unique<TXRPCA>();
    case xrAnalysis: return std::make_unique<TXRAnalysis>();
    case xrView: return std::make_unique<TXRView>();
    case xrSupImp: return std::make_unique<TXRSupimp>();
    case xrOrient: return std::make_unique<TXROrient>();
    case xrSlidingGroup: return std::make_unique<TXRSlidingGroup>();
    // A type without a case ends here, so callers test the pointer before using it.
    default: return nullptr;
  }
}

std::unique_ptr<TXRayElement> CreateElementForKeyword(const std::string& keyword)
{
  struct TKeyword {
    const char* keyword;
    TElementType type;
  };
  // Keywords may share a type: DigPoint and DigPoint3D both give a TDigPoint, and the new element
  // does not tell which of the two words was read.
  static constexpr TKeyword kKeywords[] = {
      {"DigPoint", xrDigPoint},      {"DigPoint3D", xrDigPoint},
      {"DigSnake", xrDigSnake},      {"Area", xrArea},
      {"Protocol", xrProtocol},      {"SlidingGroup", xrSlidingGroup},
      {"Relationship", xrHardSoft},  {"PCA", xrPCA},
      {"Variable", xrVariable},      {"Drawing", xrDrawing},
      {"Analysis", xrAnalysis},      {"View", xrView},
      {"Superimposition", xrSupImp}, {"Orientation", xrOrient},
      {"DerPoint", xrDerPoint}};
  // The match is exact and case-sensitive; "digpoint" runs through the whole table and gives null.
  for (const auto& k : kKeywords)
    if (keyword == k.keyword) return CreateElement(k.type);
  return nullptr;
}

/*
 * Tests the elements in list order and stops at the first that finds itself; an empty list passes.
 */
#include "document/elements/reference_cycles.h"

#include "document/elements/xray_element.h"
#include "framework/text/format_settings.h"

void CheckReferenceCycles(const TElementList& all)
{
  for (TXRayElement* e : all)
    if (e->CheckSelfReference(e))
      throw EElementRead(
          Format("Element \"%s\" refers to itself through its references.", {e->name}));
}

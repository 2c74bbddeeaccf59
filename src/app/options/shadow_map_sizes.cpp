/*
 * Finds a stored size's position by linear search: 2048 gives 2, 1000 gives -1.
 */
#include "app/options/shadow_map_sizes.h"

#include <algorithm>

int ShadowMapSizeItem(int32_t size)
{
  const auto found = std::find(ShadowMapSizes.begin(), ShadowMapSizes.end(), size);
  return found == ShadowMapSizes.end() ? -1 : static_cast<int>(found - ShadowMapSizes.begin());
}

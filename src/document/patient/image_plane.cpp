/*
 * Asks a record for its image interface by dynamic cast.
 */
#include "document/patient/image_plane.h"

#include "document/patient/rad_child.h"

TImagePlane* ImagePlaneOf(TRadChild* aChild)
{
  return dynamic_cast<TImagePlane*>(aChild);
}

// The textures of GPU ray casting: the windowed luminance 3D texture, which persists
// while its data is current, and the scene depth captured before each draw.
#include "volume/render/gpu_textures.h"

#include <algorithm>
#include <new>

#include "framework/program/services.h"
#include "math/geometry/angles.h"
#include "render/gl_entry_points.h"
#include "render/gl_errors.h"
#include "volume/render/volume_draw_reports.h"

// Carries a volume's voxels to the graphics card for GPU ray casting. Create3DTextureLum windows
// them into a byte array with power-of-two sides, and Load3DTextureForShaders uploads that array
// and then drops it. The created, loaded and failed flags link the two: a failure blocks further
// uploads until Create3DTextureLum runs again and clears it. MakeDrawTexture builds the smaller 1D
// and 2D textures, and Delete3DTexture frees them together with the 3D one.
TGLTexture JitterTextureId;
TGLTexture DepthTextureId;

namespace {

// Index of texture coordinate i along an axis of n voxels, mirrored at the last voxel.
int32_t Mirrored(int32_t i, int32_t n)
{
  // For n = 5 padded to 8, indices 5, 6 and 7 read voxels 3, 2 and 1; the last voxel is not
  // repeated.
  return i < n ? i : std::max(2 * (n - 1) - i, 0);
}

void DeleteTexture(TGLTexture& texture)
{
  texture.Reset();
  TakeFirstGLError();
}

}  // namespace

bool TRawVolume::Create3DTextureLum()
{
  // Cleared before any exit, so a failed or skipped build leaves no stale flag.
  texLumCreated = false;
  texLumLoaded = false;
  texLumFailed = false;
  // Returns true with texLumCreated still false: a false result means only that memory ran out.
  if (xnum < 2 || ynum < 2 || znum < 2) return true;
  try {
    tex_ni = NextPowerOfTwo(xnum);
    tex_nj = NextPowerOfTwo(ynum);
    tex_nk = NextPowerOfTwo(znum);
    const size_t size = size_t(tex_ni) * size_t(tex_nj) * size_t(tex_nk);
    // The old array goes first, so that old and new need not be in memory together.
    if (texArrayLum.size() != size) {
      texArrayLum.clear();
      texArrayLum.shrink_to_fit();
      texArrayLum.resize(size);
    }
    size_t at = 0;
    for (int32_t k = 0; k < tex_nk; ++k)
      for (int32_t j = 0; j < tex_nj; ++j) {
        // A voxel address is the sum of one table entry per axis, so the y and z part is fixed for
        // a whole row.
        const uint32_t yz =
            AddrLUT[1][size_t(Mirrored(j, ynum))] + AddrLUT[2][size_t(Mirrored(k, znum))];
        for (int32_t i = 0; i < tex_ni; ++i)
          texArrayLum[at++] = Win16bitLUT[theVoxels16[AddrLUT[0][size_t(Mirrored(i, xnum))] + yz]];
      }
  } catch (const std::bad_alloc&) {
    return false;
  }
  texLumCreated = true;
  return true;
}

bool TRawVolume::Load3DTextureForShaders()
{
  const TServicesWaitCursor busy;
  texLumLoaded = false;
  // A known failure ends here, so it is neither retried nor reported on every call.
  if (texLumFailed) return false;
  // The data of an earlier upload was released: build it again rather than upload nothing.
  if (!texLumCreated || texArrayLum.size() != size_t(tex_ni) * size_t(tex_nj) * size_t(tex_nk))
    Create3DTextureLum();
  if (!texLumCreated) {
    texLumFailed = true;
    ReportVolumeTextureFailure(*this, xnum < 2 || ynum < 2 || znum < 2
                                          ? "the volume is thinner than 2 voxels"
                                          : "not enough memory");
    return false;
  }
  DeleteTexture(tex_glid);
  // The entry point is a pointer that is null when the context lacks 3D textures.
  if (!glTexImage3D) {
    texLumFailed = true;
    ReportVolumeTextureFailure(*this, "3D textures are not supported");
    return false;
  }
  tex_glid = TGLTexture::Generate();
  glBindTexture(GL_TEXTURE_3D, tex_glid.Name());
  glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_R, GL_MIRRORED_REPEAT);
  glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_S, GL_MIRRORED_REPEAT);
  glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_T, GL_MIRRORED_REPEAT);
  // Rows are packed without padding; under the default alignment of 4, a row of 2 bytes would be
  // read as 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage3D(GL_TEXTURE_3D, 0, GL_R8, tex_ni, tex_nj, tex_nk, 0, GL_RED, GL_UNSIGNED_BYTE,
               texArrayLum.data());
  glBindTexture(GL_TEXTURE_3D, 0);
  if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
    TakeFirstGLError();
    DeleteTexture(tex_glid);
    texLumFailed = true;
    ReportVolumeTextureFailure(*this, error == GL_OUT_OF_MEMORY
                                          ? "not enough graphics memory"
                                          : "the texture is larger than the graphics allow");
    return false;
  }
  texLumLoaded = true;
  // The graphics card now holds the data. The empty array fails the size test above, which makes
  // the next load rebuild it.
  texArrayLum.clear();
  texArrayLum.shrink_to_fit();
  return true;
}

void TRawVolume::InitializeRenderingGPU()
{
  InitializeRendering(vreGPURay);
}

void TRawVolume::Delete3DTexture()
{
  // texLumCreated keeps its value; the array size decides whether a later load must rebuild.
  DeleteTexture(tex_glid);
  DeleteTexture(tfMap1D_id);
  DeleteTexture(tfMap2D_id);
  DeleteTexture(JitterTextureId);
  DeleteTexture(DepthTextureId);
  texLumLoaded = false;
}

TGLTexture MakeDrawTexture(uint32_t target, int32_t unit, int32_t width, int32_t height,
                           int32_t internalFormat, uint32_t format, uint32_t type,
                           const void* data, int32_t wrap)
{
  TGLTexture texture = TGLTexture::Generate();
  glActiveTexture(GL_TEXTURE0 + uint32_t(unit));
  glBindTexture(target, texture.Name());
  glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(target, GL_TEXTURE_WRAP_S, wrap);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // A 1D texture ignores height and has no T wrap. In both cases the texture stays bound to the
  // unit on return.
  if (target == GL_TEXTURE_1D) {
    glTexImage1D(target, 0, internalFormat, width, 0, format, type, data);
  } else {
    glTexParameteri(target, GL_TEXTURE_WRAP_T, wrap);
    glTexImage2D(target, 0, internalFormat, width, height, 0, format, type, data);
  }
  return texture;
}

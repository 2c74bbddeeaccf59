/*
 * Assembles a small house as a fixed list of coloured triangle groups and hands out a reference to
 * it. Helpers return or append vertices, three per triangle, for walls, roof and beams, and
 * BuildParts joins them with colours and ids. The code makes no GL call and takes no input: z runs
 * up the house, with the floor at -3.85 and the ridge line at 3.6.
 */
#include "render/primitives/orientation_house.h"

#include "math/geometry/vector_ops.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF, kGrey = 0xA0A0A0FF;

// Three triangles in one plane of constant y: the gable between the eaves and the top, then the
// rectangle from the eaves down to floor as two more.
TV3Array Gable(float y, float eave, float top, float floor)
{
  return {{-2.9f, y, eave}, {0, y, top},      {2.9f, y, eave},  {-2.9f, y, eave}, {2.9f, y, eave},
          {2.9f, y, floor}, {-2.9f, y, eave}, {2.9f, y, floor}, {-2.9f, y, floor}};
}

TV3Array SideWall(float x)
{
  return {{x, 3.15f, 0.3f}, {x, -3.15f, 0.3f},    {x, -3.15f, -3.267f},
          {x, 3.15f, 0.3f}, {x, -3.15f, -3.267f}, {x, 3.15f, -3.267f}};
}

TV3Array Roof()
{
  TV3Array half{{0.36f, -3.645f, 2.866f}, {0.36f, 3.645f, 2.866f},  {3.568f, 3.645f, 1.231f},
                {0.36f, -3.645f, 2.866f}, {3.568f, 3.645f, 1.231f}, {3.568f, -3.645f, 1.231f}};
  TV3Array all = half;
  // Negating x mirrors each triangle and thereby reverses its winding, so the two halves of the
  // roof do not share a front-face order.
  for (const vector3& v : half) all.push_back({-v[0], v[1], v[2]});
  return all;
}

// A square beam of half thickness h around the segment p0-p1: 12 triangles.
void Beam(TV3Array& out, const vector3& p0, const vector3& p1, float h)
{
  const vector3 d = VectorNormalize3S(VectorSub3S(p1, p0));
  // The helper axis must not be parallel to d, or the cross product vanishes. A beam along y, such
  // as the ridge, has |d[1]| = 1 and takes the x axis instead. p0 and p1 must differ for d to
  // exist.
  const vector3 helper = std::abs(d[1]) < 0.9f ? vector3{0, 1, 0} : vector3{1, 0, 0};
  const vector3 a = VectorScale3S(VectorNormalize3S(VectorCross3S(d, helper)), h);
  const vector3 b = VectorScale3S(VectorNormalize3S(VectorCross3S(d, a)), h);
  vector3 c[8];
  for (int k = 0; k < 8; ++k) {
    const vector3& base = k < 4 ? p0 : p1;
    // Bit 0 of k picks the side along a, bit 1 the side along b, and k >= 4 the p1 end; the face
    // table relies on this numbering. For the ridge beam c[0] is (0.3, -4.05, 3.9).
    const float sa = (k & 1) ? 1.0f : -1.0f, sb = (k & 2) ? 1.0f : -1.0f;
    c[k] = VectorAdd3S(base, VectorAdd3S(VectorScale3S(a, sa), VectorScale3S(b, sb)));
  }
  const int faces[12][3] = {{0, 1, 3}, {0, 3, 2}, {4, 7, 5}, {4, 6, 7}, {0, 4, 5}, {0, 5, 1},
                            {2, 3, 7}, {2, 7, 6}, {0, 2, 6}, {0, 6, 4}, {1, 5, 7}, {1, 7, 3}};
  for (const auto& f : faces)
    for (int k : f) out.push_back(c[k]);
}

TV3Array RoofEdges()
{
  TV3Array out;
  Beam(out, {0, -4.05f, 3.6f}, {0, 4.05f, 3.6f}, 0.3f);
  for (float x : {-3.7f, 3.7f}) Beam(out, {x, -4.05f, 0.9f}, {x, 4.05f, 0.9f}, 0.3f);
  for (float x : {-3.7f, 3.7f})
    for (float y : {-3.75f, 3.75f}) Beam(out, {x, y, 0.9f}, {0, y, 3.6f}, 0.3f);
  return out;
}

TV3Array Frame()
{
  TV3Array out;
  for (float x : {-3.1f, 3.1f})
    for (float y : {-3.39f, 3.39f}) Beam(out, {x, y, -3.55f}, {x, y, 0.3f}, 0.3f);
  for (float x : {-3.1f, 3.1f}) Beam(out, {x, -3.39f, -3.55f}, {x, 3.39f, -3.55f}, 0.3f);
  return out;
}

std::vector<THousePart> BuildParts()
{
  const uint32_t roofEdge = 0x53536EFF, chimney = 0x757AAAFF;
  // Roof, roof edges and chimney share id 90 and so pick as one part. Door and window faces sit a
  // little outside the walls, for example y = 3.717 against the gable at 3.51, which keeps the two
  // surfaces from competing at equal depth.
  return {
      {94, kWhite, kGrey, Gable(-3.51f, 0.444f, 1.908f, -3.289f)},
      {91, kWhite, kGrey, Gable(3.51f, 0.45f, 1.911f, -3.283f)},
      {93, kWhite, kGrey, SideWall(3.2f)},
      {92, kWhite, kGrey, SideWall(-3.2f)},
      {90, 0xB6C4F0FF, kGrey, Roof()},
      {90, roofEdge, roofEdge, RoofEdges()},
      {90,
       chimney,
       chimney,
       {{2.12f, 1.602f, 3.8f},   {2.12f, 1.602f, 1.4f},  {2.12f, 2.538f, 1.4f},
        {2.12f, 1.602f, 3.8f},   {2.12f, 2.538f, 1.4f},  {2.12f, 2.538f, 3.8f},
        {1.08f, 2.538f, 1.985f}, {1.08f, 2.538f, 3.8f},  {2.12f, 2.538f, 3.8f},
        {1.08f, 2.538f, 1.985f}, {2.12f, 2.538f, 3.8f},  {2.12f, 2.538f, 1.475f},
        {2.12f, 1.602f, 1.475f}, {2.12f, 1.602f, 3.8f},  {1.08f, 1.602f, 3.8f},
        {2.12f, 1.602f, 1.475f}, {1.08f, 1.602f, 3.8f},  {1.08f, 1.602f, 1.985f},
        {1.08f, 2.538f, 3.8f},   {1.08f, 2.538f, 2.06f}, {1.08f, 1.602f, 2.06f},
        {1.08f, 2.538f, 3.8f},   {1.08f, 1.602f, 2.06f}, {1.08f, 1.602f, 3.8f}}},
      {95,
       0x707070FF,
       0x404040FF,
       {{3.4f, -3.69f, -3.85f},
        {-3.4f, 3.69f, -3.85f},
        {3.4f, 3.69f, -3.85f},
        {3.4f, -3.69f, -3.85f},
        {-3.4f, 3.69f, -3.85f},
        {-3.4f, -3.69f, -3.85f}}},
      {0,
       0x204A87FF,
       0x204A87FF,
       {{-1, 3.717f, -3.6f},
        {1, 3.717f, -3.6f},
        {1, 3.717f, -0.1f},
        {-1, 3.717f, -3.6f},
        {1, 3.717f, -0.1f},
        {-1, 3.717f, -0.1f},
        {3.36f, 2.7f, -1.45f},
        {3.36f, 1.427f, -2.864f},
        {3.36f, 1.427f, -0.036f},
        {-3.36f, 2.7f, -1.45f},
        {-3.36f, 1.427f, -2.864f},
        {-3.36f, 1.427f, -0.036f},
        {-1.5f, -3.6f, -1.85f},
        {1.5f, -3.6f, -1.85f},
        {1.5f, -3.6f, 0.15f},
        {-1.5f, -3.6f, -1.85f},
        {1.5f, -3.6f, 0.15f},
        {-1.5f, -3.6f, 0.15f}}},
      {0, kWhite, kWhite, {{0, 2.7f, -3.95f}, {-1.414f, 1.427f, -3.95f}, {1.414f, 1.427f, -3.95f}}},
      {0, 0x8F8F91FF, 0x8F8F91FF, Frame()},
  };
}

}  // namespace

const std::vector<THousePart>& HouseParts()
{
  // The local static is built on the first call, once even with concurrent callers, and the
  // returned reference stays valid until the program exits.
  static const std::vector<THousePart> parts = BuildParts();
  return parts;
}

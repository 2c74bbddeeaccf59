/*
 * Accumulates forces on one particle and turns them into movement; no step clears the force, so
 * the owner must do that before gathering anew.
 */
#include "softbody/sb_particle.h"

void TSBParticle::AddForce(const vectord3& aF)
{
  for (size_t k = 0; k < 3; ++k) force[k] += aF[k];
}

void TSBParticle::Euler(double deltaT, bool resFlag)
{
  if (mode == 1) return;
  if (resFlag) RestoreState();
  // From rest with mass 2, force 4 and deltaT 0.1, the velocity becomes 0.2 and the position then
  // moves by 0.02 + 0.01 = 0.03.
  for (size_t k = 0; k < 3; ++k)
    vel[k] = static_cast<float>(double(vel[k]) + force[k] / double(mass) * deltaT);
  for (size_t k = 0; k < 3; ++k)
    pos[k] = static_cast<float>(double(pos[k]) + double(vel[k]) * deltaT +
                                force[k] / double(mass) * deltaT * deltaT / 2);
}

void TSBParticle::QuasiStatic(double deltaT, bool)
{
  if (mode == 1) return;
  for (size_t k = 0; k < 3; ++k) pos[k] = static_cast<float>(double(pos[k]) + deltaT * force[k]);
}

void TSBParticle::UpdatePosition(const vectord3& deltaP)
{
  if (mode == 1) return;
  for (size_t k = 0; k < 3; ++k) pos[k] = static_cast<float>(double(pos[k]) + deltaP[k]);
}

void TSBParticle::UpdatePositionFromInit(const vectord3& deltaP)
{
  if (mode == 1) return;
  // Starting from pos0 makes a repeated call replace the displacement instead of adding to it.
  for (size_t k = 0; k < 3; ++k) pos[k] = static_cast<float>(double(pos0[k]) + deltaP[k]);
}

void TSBParticle::SaveState()
{
  pos0 = pos;
  vel0 = vel;
}

void TSBParticle::RestoreState()
{
  pos = pos0;
  vel = vel0;
  accel = {0, 0, 0};
}

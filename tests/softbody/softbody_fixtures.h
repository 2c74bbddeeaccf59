#pragma once
// Soft bodies built in code for the tests, and a host that holds a pull force.

#include <array>
#include <string>
#include <vector>

#include "softbody/soft_body.h"
#include "softbody/soft_body_host.h"

class TFixedPullHost : public TSoftBodyHost {
public:
  explicit TFixedPullHost(vectord3 force) : force_(force) { SoftBodyHost.Install(this); }
  ~TFixedPullHost() override { SoftBodyHost.Install(nullptr); }
  vectord3 PullForce() const override { return force_; }
  void ShowReadout(const std::string& text) override { readouts.push_back(text); }
  std::vector<std::string> readouts;

private:
  vectord3 force_;
};

// A box of nx x ny x nz cubes of side h split into six positive tetrahedra each; the
// particles at x = 0 fixed when fixEnd. Positions are saved as the rest state.
void BuildTetraBeam(TSoftBody& body, int nx, int ny, int nz, float h, bool fixEnd);
// Signed volume of a tetrahedron at its particles' current positions: positive while its
// corners keep their counter-clockwise order.
double TetraVolume(const TSoftBody& body, const TTetraSoft& t);
// The unit cube (corners 0..3 the bottom quad, k+4 above k) as one hexahedron.
void BuildUnitCube(TSoftBody& body);

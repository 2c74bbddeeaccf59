#pragma once
// Round shapes in CurrentColor, lit, flat or in the picking pass like the solid
// shapes: a torus about the z axis, a ring sector in the plane z = 0, unit
// cylinder, cone and disk from the shared meshes, a cylinder between two
// points, and a thin circle. All but the circle end with no program current
// and face culling off. Angles of arc and circle start on +y and grow towards +x.

// Tube radius r, ring radius R, centre (x, y, z).
void GLDrawTorus(float x, float y, float z, float r, float R);
// Between radius1 and radius2 from start over sweep degrees (120 segments per
// turn); the closed outline as a line strip, or filled. Sweep 0 draws nothing.
void GLDrawArc(double radius1, double radius2, double start, double sweep, bool outline);
void GLDrawUnitCylinder(float x, float y, float z, float r, float h);
void GLDrawUnitCone(float x, float y, float z, float r, float h);
// Nothing for r = 0.
void GLDrawUnitDisk(float x, float y, float z, float r);
// Nothing for points less than 1e-6 apart.
void GLDrawCylinderBetween(float x1, float y1, float z1, float x2, float y2, float z2, float r);
// 300 points about (cx, cy) at height z, as a line loop.
void GLDrawCircle(float cx, float cy, float z, float r);

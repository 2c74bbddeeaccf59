// Mirror-symmetric about x = 0 before the turn; made by mesh_compare_references.py
translate([15, -7, 22]) rotate([12, -25, 37]) hull() {
  translate([0, 0, 0]) cube(0.01);
  translate([40, 10, 0]) cube(0.01);
  translate([-40, 10, 0]) cube(0.01);
  translate([25, 60, 10]) cube(0.01);
  translate([-25, 60, 10]) cube(0.01);
  translate([10, 20, 70]) cube(0.01);
  translate([-10, 20, 70]) cube(0.01);
  translate([0, 80, 30]) cube(0.01);
  translate([0, -20, 40]) cube(0.01);
  translate([30, -10, 35]) cube(0.01);
  translate([-30, -10, 35]) cube(0.01);
}

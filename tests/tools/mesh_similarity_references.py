"""Fixtures of the mesh-similarity tests.

From tests/data/mesh/analysis/torus.off it writes torus_scaled.off (the torus scaled by 1.1
about its centre) and torus_moved.off (turned by 40 degrees about (1, 2, 3) and moved by
(30, -20, 10)), and with VTK's vtkDistancePolyDataFilter the distances in millimetres
(coordinates are tenths of a millimetre) of the concentric pair: the vertices of each mesh
to the other's surface, as root mean square and mean absolute values, into
torus_similarity_vtk.txt.

Run from the repository root: /usr/bin/python3 tests/tools/mesh_similarity_references.py
"""
import numpy as np
import vtk

DIR = "tests/data/mesh/analysis/"


def read_off(name):
    with open(DIR + name) as f:
        assert f.readline().strip() == "OFF"
        nv, nf, _ = map(int, f.readline().split())
        v = np.array([list(map(float, f.readline().split())) for _ in range(nv)])
        faces = [list(map(int, f.readline().split()))[1:] for _ in range(nf)]
    return v, faces


def write_off(name, v, faces):
    with open(DIR + name, "w") as f:
        f.write("OFF\n%d %d 0\n" % (len(v), len(faces)))
        for p in v:
            f.write("%.7g %.7g %.7g\n" % tuple(p))
        for t in faces:
            f.write("3 %d %d %d\n" % tuple(t))


def polydata(v, faces):
    points = vtk.vtkPoints()
    for p in v:
        points.InsertNextPoint(*p)
    cells = vtk.vtkCellArray()
    for t in faces:
        cells.InsertNextCell(3, t)
    pd = vtk.vtkPolyData()
    pd.SetPoints(points)
    pd.SetPolys(cells)
    return pd


def distances(a, b):
    """Signed distances of the vertices of a to the surface of b, in mm."""
    f = vtk.vtkDistancePolyDataFilter()
    f.SetInputData(0, a)
    f.SetInputData(1, b)
    f.SignedDistanceOn()
    f.ComputeSecondDistanceOff()
    f.Update()
    arr = f.GetOutput().GetPointData().GetScalars()
    return np.array([arr.GetValue(i) for i in range(arr.GetNumberOfTuples())])


def main():
    v, faces = read_off("torus.off")
    centre = (v.min(axis=0) + v.max(axis=0)) / 2
    scaled = centre + 1.1 * (v - centre)
    write_off("torus_scaled.off", scaled, faces)
    axis = np.array([1.0, 2.0, 3.0]) / np.sqrt(14)
    a = np.radians(40)
    k = np.array([[0, -axis[2], axis[1]], [axis[2], 0, -axis[0]], [-axis[1], axis[0], 0]])
    rot = np.eye(3) + np.sin(a) * k + (1 - np.cos(a)) * k @ k
    write_off("torus_moved.off", v @ rot.T + np.array([30.0, -20.0, 10.0]), faces)
    torus, big = polydata(v, faces), polydata(scaled, faces)
    d_big = distances(big, torus)
    d_torus = distances(torus, big)
    with open(DIR + "torus_similarity_vtk.txt", "w") as f:
        f.write("# scaled torus onto torus (rms, mean abs), torus onto scaled torus (rms, mean abs), mm\n")
        f.write("%.10g %.10g %.10g %.10g\n" % (np.sqrt(np.mean(d_big ** 2)), np.mean(np.abs(d_big)),
                                               np.sqrt(np.mean(d_torus ** 2)), np.mean(np.abs(d_torus))))


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Makes the fixtures of the main window's object commands (tests/data/app/objects).

Inputs: OpenSCAD (apt: openscad) exports a faceted sphere as text STL; python3-open3d
welds it and writes it as text PLY with a colour per vertex. Saved files: the object
tests copy the files they save through the window (STL, PLY, OBJ) into the folder named by
MORVANE_OBJECT_SAVE_FIXTURES; admesh (apt: admesh) measures the STL, open3d reads the
PLY and OBJ, and nibabel (apt: python3-nibabel) the saved NIfTI volume. nibabel also
writes segmentation labels of the size of tests/data/volume/nibabel_standard.nii.gz (and
one slice short of it), reads the labels the window saved as an Analyze pair and, with
python3-scipy, sizes the 26-connected parts of that volume that region growing seeds. Every figure goes to references.json. Run by hand, the second time after
    MORVANE_OBJECT_SAVE_FIXTURES=tests/data/app/objects build/tests/app/objects/app_objects_tests
    /usr/bin/python3 tests/tools/app_objects_fixtures.py
"""
import json
import os
import re
import subprocess

import numpy as np
import open3d as o3d

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "data", "app", "objects"))
SCAD = "sphere(r=10, $fn=12);\n"


def path(name):
    return os.path.join(OUT, name)


def make_inputs():
    with open(path("sphere.scad"), "w") as f:
        f.write(SCAD)
    subprocess.run(["openscad", "--export-format", "asciistl", "-o", path("openscad_sphere.stl"),
                    path("sphere.scad")], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.remove(path("sphere.scad"))
    mesh = o3d.io.read_triangle_mesh(path("openscad_sphere.stl"))
    mesh.remove_duplicated_vertices()
    v = np.asarray(mesh.vertices)
    # A colour per vertex that follows its height, so that no two rings share one.
    z = (v[:, 2] - v[:, 2].min()) / np.ptp(v[:, 2])
    mesh.vertex_colors = o3d.utility.Vector3dVector(np.stack([z, 1 - z, np.full_like(z, 0.5)], 1))
    mesh.triangle_normals = o3d.utility.Vector3dVector()
    mesh.vertex_normals = o3d.utility.Vector3dVector()
    o3d.io.write_triangle_mesh(path("open3d_sphere_colours.ply"), mesh, write_ascii=True,
                               write_vertex_normals=False)


def open3d_figures(name):
    mesh = o3d.io.read_triangle_mesh(path(name))
    if name.endswith(".stl"):
        mesh.remove_duplicated_vertices()
    v = np.asarray(mesh.vertices)
    return {"vertices": len(v), "triangles": len(np.asarray(mesh.triangles)),
            "min": v.min(0).tolist(), "max": v.max(0).tolist(),
            "colours": bool(mesh.has_vertex_colors())}


def admesh_figures(name):
    text = subprocess.run(["admesh", path(name)], capture_output=True, text=True, check=True).stdout
    figure = lambda label: re.search(label + r"\s*[:=]\s*([-\d.eE+]+)", text).group(1)
    return {"facets": int(figure("Number of facets")), "volume": float(figure("Volume")),
            "min_x": float(figure("Min X")), "max_x": float(figure("Max X"))}


def nibabel_figures(name):
    import nibabel as nib
    image = nib.load(path(name))
    x, y, z = image.shape[:3]
    dx, dy, dz = (float(v) for v in image.header.get_zooms()[:3])
    voxels = np.asarray(image.dataobj)
    source = np.asarray(nib.load(os.path.join(OUT, "..", "..", "volume", "nibabel_standard.nii.gz")).dataobj)
    return {"x": x, "y": y, "z": z, "dx": dx, "dy": dy, "dz": dz,
            "sum": int(voxels.astype(np.int64).sum()),
            "voxels_as_opened": int(voxels.shape == source.shape and bool((voxels == source).all()))}


def make_segmentation_inputs():
    import nibabel as nib
    labels = np.zeros((4, 5, 7), np.uint8)
    for x, y, z in ((0, 0, 0), (1, 2, 3), (3, 4, 6), (2, 1, 5)):
        labels[x, y, z] = 1
    nib.save(nib.Nifti1Image(labels, np.diag([1.0, 3.0, 2.0, 1.0])), path("standard_labels.nii.gz"))
    nib.save(nib.Nifti1Image(labels[:, :, :6], np.eye(4)), path("standard_labels_short.nii.gz"))


def segmentation_figures(name):
    import nibabel as nib
    saved = np.asarray(nib.load(path(name)).dataobj)
    saved = saved.reshape(saved.shape[:3])  # an Analyze pair has a fourth dimension of 1
    loaded = np.asarray(nib.load(path("standard_labels.nii.gz")).dataobj)
    return {"x": saved.shape[0], "y": saved.shape[1], "z": saved.shape[2],
            "sum": int(saved.astype(np.int64).sum()),
            "labels_as_loaded": int(saved.shape == loaded.shape and bool((saved == loaded).all()))}


def component_figures():
    """Sizes of the 26-connected parts of nibabel_standard.nii.gz at or above 128, by a seed."""
    import nibabel as nib
    import scipy.ndimage as nd
    voxels = np.asarray(nib.load(os.path.join(OUT, "..", "..", "volume", "nibabel_standard.nii.gz")).dataobj)
    labels, _ = nd.label(voxels >= 128, structure=np.ones((3, 3, 3)))
    return {"seed_%d_%d_%d" % seed: int((labels == labels[seed]).sum()) for seed in ((0, 0, 1), (0, 1, 4))}


def main():
    if not os.path.exists(path("openscad_sphere.stl")):
        make_inputs()
    if not os.path.exists(path("standard_labels.nii.gz")):
        make_segmentation_inputs()
    refs = {"openscad_sphere.stl": open3d_figures("openscad_sphere.stl"),
            "open3d_sphere_colours.ply": open3d_figures("open3d_sphere_colours.ply")}
    for name in ("saved_sphere.ply", "saved_sphere.obj"):
        if os.path.exists(path(name)):
            refs[name] = open3d_figures(name)
    if os.path.exists(path("saved_volume.nii")):
        refs["saved_volume.nii"] = nibabel_figures("saved_volume.nii")
    if os.path.exists(path("saved_segmentation.hdr")):
        refs["saved_segmentation.hdr"] = segmentation_figures("saved_segmentation.hdr")
    if os.path.exists(path("saved_sphere.stl")):
        refs["saved_sphere.stl"] = admesh_figures("saved_sphere.stl")
    refs["nibabel_standard_components"] = component_figures()
    with open(path("references.json"), "w") as f:
        json.dump(refs, f, indent=1, sort_keys=True)
        f.write("\n")


if __name__ == "__main__":
    main()

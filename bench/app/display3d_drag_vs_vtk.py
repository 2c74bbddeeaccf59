#!/usr/bin/python3
"""Turning a torus in the program's 3D view beside VTK's viewer of the same file, as a user
sees it: frames shown per second during a mouse drag, measured from outside.

Run on an X display (display3d_drag.sh starts Xvfb 1600x1200x24) with /usr/bin/python3,
which has VTK when python3-vtk9 is installed. For each triangle count (250000 and 2000000
unless given), a torus PLY file is written; the program is started with default settings
and a new patient, and the file is opened through File > Open Mesh; the 3D view's region is
found on the screen. Then, in turn, three times each: a drag in the program's view, and a
drag in VTK's viewer of the same file placed over the same region (a render window with a
trackball camera, started for each drag). Each drag is made by display3d_drag: an XTest
press, a move of 1 pixel right and half a pixel down every 16 ms for 8 seconds, the region
read with XGetImage as often as possible, each change counted as one frame shown.

Options: --build DIR (the build folder, default build), --program PATH (the program to
measure, default DIR/src/app/morvane), --drags N (3), --window WxH (the main window's size;
default: as it opens), --seconds S (8).
"""
import argparse
import math
import os
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time


def write_torus(path, triangles):
    """The torus of display3d_bench.cpp (radii 60 and 20 mm), 2 nu nv triangles."""
    nu = 500 if triangles <= 250000 else 2000
    nv = triangles // (2 * nu)
    with open(path, "wb") as f:
        f.write(("ply\nformat binary_little_endian 1.0\nelement vertex %d\n"
                 "property float x\nproperty float y\nproperty float z\nelement face %d\n"
                 "property list uchar int vertex_indices\nend_header\n"
                 % (nu * nv, 2 * nu * nv)).encode())
        for i in range(nu):
            u = 2 * math.pi * i / nu
            row = bytearray()
            for j in range(nv):
                v = 2 * math.pi * j / nv
                r = 60 + 20 * math.cos(v)
                row += struct.pack("<3f", r * math.cos(u), r * math.sin(u), 20 * math.sin(v))
            f.write(row)
        for i in range(nu):
            row = bytearray()
            for j in range(nv):
                a, b = i * nv + j, ((i + 1) % nu) * nv + j
                c, d = ((i + 1) % nu) * nv + (j + 1) % nv, i * nv + (j + 1) % nv
                row += struct.pack("<B3iB3i", 3, a, b, c, 3, a, c, d)
            f.write(row)


def vtk_viewer(path, x, y, w, h):
    """VTK's viewer of the PLY file in a borderless window over (x, y, w, h)."""
    import vtk
    reader = vtk.vtkPLYReader()
    reader.SetFileName(path)
    normals = vtk.vtkPolyDataNormals()
    normals.SetInputConnection(reader.GetOutputPort())
    mapper = vtk.vtkPolyDataMapper()
    mapper.SetInputConnection(normals.GetOutputPort())
    actor = vtk.vtkActor()
    actor.SetMapper(mapper)
    renderer = vtk.vtkRenderer()
    renderer.AddActor(actor)
    renderer.SetBackground(1, 1, 1)
    window = vtk.vtkRenderWindow()
    window.AddRenderer(renderer)
    window.SetBorders(0)
    window.SetPosition(x, y)
    window.SetSize(w, h)
    interactor = vtk.vtkRenderWindowInteractor()
    interactor.SetRenderWindow(window)
    interactor.SetInteractorStyle(vtk.vtkInteractorStyleTrackballCamera())
    interactor.Initialize()
    window.Render()
    print("shown", flush=True)
    interactor.Start()


def wait_until(what, seconds=120):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = what()
        if value:
            return value
        time.sleep(0.25)
    raise RuntimeError("timed out")


def xdotool(*args):
    return subprocess.run(["/usr/bin/xdotool", *args], capture_output=True, text=True).stdout


def windows_named(name):
    return xdotool("search", "--onlyvisible", "--name", name).split()


class Program:
    """The program with a fresh home and a new patient, the torus opened into it."""

    def __init__(self, binary, folder, mesh, window_size):
        self.folder = folder
        home = os.path.join(folder, "home")
        os.makedirs(os.path.join(folder, "runtime"), mode=0o700)
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home + "/.config",
                   XDG_RUNTIME_DIR=folder + "/runtime", QT_QPA_PLATFORM="xcb")
        self.process = subprocess.Popen(
            [binary, "/loadcreate", "f:" + folder + "/Patients.xml", "id:1", "n:Torus"],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            self.open_mesh(home, mesh, window_size)
        except BaseException:
            self.close()
            raise

    def open_mesh(self, home, mesh, window_size):
        log = home + "/Documents/Zelk Morvane 4/Settings/MorvaneLog.txt"

        def logged():
            if not os.path.exists(log):
                return False
            with open(log, errors="replace") as f:
                return "MainForm - Processing Parameter: /loadcreate" in f.read()
        wait_until(logged)
        self.window = wait_until(lambda: windows_named("^Morvane$"))[0]
        time.sleep(1)
        if window_size:
            w, h = window_size.split("x")
            xdotool("windowmove", self.window, "0", "0", "windowsize", self.window, w, h)
            time.sleep(1)
        # File: New Patient, Open Patient, Save..., Pack and Save, Patient Properties, In
        # View, Close, Close All, Open Image..., then Open Mesh...
        xdotool("windowfocus", "--sync", self.window)
        xdotool("key", "--delay", "120", "alt+f")
        time.sleep(0.5)
        xdotool("key", "--delay", "120", *(["Down"] * 9), "Return")
        chooser = wait_until(lambda: windows_named("Open Mesh"))[0]
        xdotool("windowfocus", "--sync", chooser)
        xdotool("type", "--delay", "20", mesh)
        xdotool("key", "Return")
        wait_until(lambda: not windows_named("Open Mesh"))

    def close(self):
        self.process.kill()
        self.process.wait()


def locate(tool):
    """The 3D view's region once it shows the mesh's scene (its axis lines)."""
    def found():
        run = subprocess.run([tool, "locate"], capture_output=True, text=True)
        return run.stdout.split() if run.returncode == 0 else None
    wait_until(found)
    time.sleep(2)
    return wait_until(found)


def drag(tool, region, seconds):
    x, y, w, h = map(int, region)
    press = (x + w // 4, y + h // 4)
    out = subprocess.run([tool, "drag", *map(str, (x, y, w, h, *press, seconds))],
                         capture_output=True, text=True, check=True).stdout.strip()
    return float(out.split()[0]), out


def load():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def compare(args, triangles, folder):
    mesh = os.path.join(folder, "torus%d.ply" % triangles)
    write_torus(mesh, triangles)
    program = Program(args.program, os.path.join(folder, "run"), mesh, args.window)
    tool = os.path.join(args.build, "bench/app_display3d_drag")
    figures = {"Morvane": [], "VTK": []}
    try:
        region = locate(tool)
        print("%d triangles, view %s x %s at (%s, %s), load %s"
              % (triangles, region[2], region[3], region[0], region[1], load()), flush=True)
        for round_ in range(args.drags):
            fps, line = drag(tool, region, args.seconds)
            figures["Morvane"].append(fps)
            print("  Morvane  %s  (load %s)" % (line, load()), flush=True)
            viewer = subprocess.Popen([sys.executable, __file__, "--vtk-viewer", mesh, *region],
                                      stdout=subprocess.PIPE, text=True)
            try:
                viewer.stdout.readline()
                time.sleep(1)
                fps, line = drag(tool, region, args.seconds)
                figures["VTK"].append(fps)
                print("  VTK      %s  (load %s)" % (line, load()), flush=True)
            finally:
                viewer.kill()
                viewer.wait()
            time.sleep(1)
    finally:
        program.close()
    print("  medians: Morvane %.2f fps, VTK %.2f fps (load %s)"
          % (statistics.median(figures["Morvane"]), statistics.median(figures["VTK"]), load()),
          flush=True)


def main():
    if len(sys.argv) == 7 and sys.argv[1] == "--vtk-viewer":
        vtk_viewer(sys.argv[2], *map(int, sys.argv[3:7]))
        return
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    parser.add_argument("--program", default="")
    parser.add_argument("--drags", type=int, default=3)
    parser.add_argument("--window", default="")
    parser.add_argument("--seconds", type=float, default=8)
    parser.add_argument("triangles", type=int, nargs="*", default=[250000, 2000000])
    args = parser.parse_args()
    args.build = os.path.abspath(args.build)
    args.program = os.path.abspath(args.program or os.path.join(args.build, "src/app/morvane"))
    for triangles in args.triangles:
        folder = tempfile.mkdtemp(prefix="display3d_drag.")
        try:
            compare(args, triangles, folder)
        finally:
            shutil.rmtree(folder, ignore_errors=True)


main()

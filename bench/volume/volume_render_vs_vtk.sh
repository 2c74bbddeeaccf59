#!/usr/bin/env bash
# Frames per second of volume rendering at 800 x 600 under Xvfb (llvmpipe): ours
# (build/bench/volume_render_bench: GPU ray casting and the software ray caster in each
# mode) beside VTK's vtkSmartVolumeMapper and vtkFixedPointVolumeRayCastMapper off screen
# on the same volumes, 256^3 and 512 x 512 x 400: a ball with a shell in low noise. Run
# from the source root after building volume_render_bench. Needs python3-numpy and
# python3-vtk9 (not installed by scripts/install-deps.sh) and xvfb-run.
# Usage: volume_render_vs_vtk.sh [bench [baseline-bench]]: a second bench program (an
# older build) is timed in the same run, its software pictures compared with the first's.
set -euo pipefail
bench=${1:-build/bench/volume_render_bench}
baseline=${2:-}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
/usr/bin/python3 - "$tmp" <<'PY'
import sys
import numpy as np
rng = np.random.default_rng(11)
for name, (nx, ny, nz) in {"v256": (256, 256, 256), "v512": (512, 512, 400)}.items():
    z, y, x = np.ogrid[0:nz, 0:ny, 0:nx]
    r = np.sqrt(((x - nx / 2) / nx) ** 2 + ((y - ny / 2) / ny) ** 2 + ((z - nz / 2) / nz) ** 2)
    vol = rng.integers(0, 300, size=(nz, ny, nx), dtype=np.uint16)
    vol[r < 0.40] += 1200
    vol[(r >= 0.42) & (r < 0.46)] += 2300
    vol.astype("<u2").tofile(f"{sys.argv[1]}/{name}.raw")
PY
for spec in "v256 256 256 256" "v512 512 512 400"; do
  set -- $spec
  if [[ -n $baseline ]]; then
    mkdir -p "$tmp/baseline" "$tmp/ours"
    echo "== baseline ($baseline): $1 =="
    xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$baseline" "$tmp/$1.raw" "$2" "$3" "$4" "" "$tmp/baseline"
    echo "== ours: $1 =="
    xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$bench" "$tmp/$1.raw" "$2" "$3" "$4" "" "$tmp/ours"
    for picture in "$tmp"/baseline/*.rgba; do
      name=$(basename "$picture")
      if cmp -s "$picture" "$tmp/ours/$name"; then
        echo "software picture ${name%.rgba}: identical"
      else
        echo "software picture ${name%.rgba}: DIFFERS"
      fi
    done
  else
    echo "== ours: $1 =="
    xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$bench" "$tmp/$1.raw" "$2" "$3" "$4"
  fi
  echo "== VTK: $1 =="
  xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" /usr/bin/python3 - "$tmp/$1.raw" "$2" "$3" "$4" <<'PY'
import sys, time
import numpy as np
import vtk
from vtk.util import numpy_support
nx, ny, nz = map(int, sys.argv[2:5])
data = np.fromfile(sys.argv[1], dtype="<u2")
image = vtk.vtkImageData()
image.SetDimensions(nx, ny, nz)
image.GetPointData().SetScalars(numpy_support.numpy_to_vtk(data, deep=True, array_type=vtk.VTK_UNSIGNED_SHORT))
opacity = vtk.vtkPiecewiseFunction()
opacity.AddPoint(0, 0.0)
opacity.AddPoint(900, 0.0)
opacity.AddPoint(3000, 0.3)
color = vtk.vtkColorTransferFunction()
color.AddRGBPoint(0, 1, 1, 0)
color.AddRGBPoint(3000, 1, 0, 0)
prop = vtk.vtkVolumeProperty()
prop.SetScalarOpacity(opacity)
prop.SetColor(color)
prop.SetInterpolationTypeToLinear()
for mapper_name in ("vtkSmartVolumeMapper", "vtkFixedPointVolumeRayCastMapper"):
    for blend in ("composite", "maximum intensity"):
        mapper = getattr(vtk, mapper_name)()
        mapper.SetInputData(image)
        if blend == "composite":
            mapper.SetBlendModeToComposite()
        else:
            mapper.SetBlendModeToMaximumIntensity()
        volume = vtk.vtkVolume()
        volume.SetMapper(mapper)
        volume.SetProperty(prop)
        renderer = vtk.vtkRenderer()
        renderer.AddVolume(volume)
        window = vtk.vtkRenderWindow()
        window.SetOffScreenRendering(1)
        window.SetSize(800, 600)
        window.AddRenderer(renderer)
        renderer.ResetCamera()
        camera = renderer.GetActiveCamera()
        camera.ParallelProjectionOn()
        window.Render()  # upload, not timed
        frames, start = 0, time.perf_counter()
        while frames < 2 or (time.perf_counter() - start < 5 and frames < 100):
            camera.Azimuth(1)
            window.Render()
            frames += 1
        print(f"{mapper_name:34s} {blend:18s} {frames / (time.perf_counter() - start):8.3f} fps")
PY
done

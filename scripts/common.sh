# Shared by run.sh and test.sh: install what is missing and configure build/; the caller
# builds what it needs with `build_targets [target...]` (no target: everything).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

bash scripts/install-deps.sh

# Developers and CI share one compiler cache: paths are hashed relative to the clone.
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
# Precompiled headers are cached too: their defines and build time do not change a result.
export CCACHE_SLOPPINESS=pch_defines,time_macros

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build_targets() {
  if (($#)); then
    cmake --build build --target "$@"
  else
    cmake --build build
  fi
}

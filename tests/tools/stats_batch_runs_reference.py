#!/usr/bin/python3
"""Reference values of the batch dialogs' runs over the triangles of triangles.txt
(millimetres; the datasets hold them in template units, ten per millimetre), computed
with numpy. Writes tests/data/stats/batch_runs.txt in the block format of
stats_morphometric_reference.py:

- average_all, average_earliest, average_latest, within: the patients "Pair 1" (triangles
  0, 1), "Pair 2" (2, 3) and "Pair 4" (6, 7), each first one taken earlier: the nan-mean
  of every coordinate over all six, over the earlier three, over the later three, and
  over each patient's two (one row a patient);
- analysis_distance: the Euclidean distance between the lengths (S-N, S-Ar) of each
  triangle and those of triangle 0, in millimetres (NaN where N is missing);
- spread_mean, spread_sd: the mean and sample standard deviation of every coordinate
  over the eight triangles where it is valid, in template units.
"""
import os
import numpy as np

HERE = os.path.dirname(__file__)
DATA = os.path.join(HERE, "..", "data", "stats")


def read_configs():
    with open(os.path.join(DATA, "triangles.txt")) as f:
        key, rows, cols = f.readline().split()
        assert key == "configs"
        return np.array([[float(v) for v in f.readline().split()] for _ in range(int(rows))])


def main():
    mm = read_configs()
    units = mm * 10
    pairs = [[0, 1], [2, 3], [6, 7]]
    lengths = np.stack([np.hypot(mm[:, 2] - mm[:, 0], mm[:, 3] - mm[:, 1]),
                        np.hypot(mm[:, 4] - mm[:, 0], mm[:, 5] - mm[:, 1])], axis=1)
    blocks = [
        ("average_all", np.nanmean(units[sum(pairs, [])], axis=0)),
        ("average_earliest", np.nanmean(units[[p[0] for p in pairs]], axis=0)),
        ("average_latest", np.nanmean(units[[p[1] for p in pairs]], axis=0)),
        ("within", np.array([np.nanmean(units[p], axis=0) for p in pairs])),
        ("analysis_distance", np.sqrt(((lengths - lengths[0]) ** 2).sum(axis=1))),
        ("spread_mean", np.nanmean(units, axis=0)),
        ("spread_sd", np.nanstd(units, axis=0, ddof=1)),
    ]
    with open(os.path.join(DATA, "batch_runs.txt"), "w") as f:
        for key, value in blocks:
            a = np.atleast_2d(np.asarray(value, dtype=float))
            f.write(f"{key} {a.shape[0]} {a.shape[1]}\n")
            for row in a:
                f.write(" ".join(repr(float(v)) for v in row) + "\n")


if __name__ == "__main__":
    main()

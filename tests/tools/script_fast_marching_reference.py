#!/usr/bin/python3
"""Makes tests/data/script/grid_dijkstra.txt: the shortest-path distances from the corner
(0, 0) of a 16 x 16 grid of unit spacing over its 8-neighbour graph (edges of length 1
and sqrt(2)), by scipy.sparse.csgraph.dijkstra. The fast-marching front of the outline
matcher, run over a constant unit cost, must lie between the Euclidean distance and these.
Needs python3-scipy (apt). Run by hand:
    /usr/bin/python3 tests/tools/script_fast_marching_reference.py
Line i holds the 16 distances of row i (cells (i, 0) to (i, 15)).
"""
import math
import os

import numpy as np
from scipy.sparse import lil_matrix
from scipy.sparse.csgraph import dijkstra

N = 16
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "script", "grid_dijkstra.txt")


def main():
    graph = lil_matrix((N * N, N * N))
    for i in range(N):
        for j in range(N):
            for di in (-1, 0, 1):
                for dj in (-1, 0, 1):
                    k, l = i + di, j + dj
                    if (di or dj) and 0 <= k < N and 0 <= l < N:
                        graph[i * N + j, k * N + l] = math.hypot(di, dj)
    distances = dijkstra(graph.tocsr(), indices=0)
    with open(OUT, "w", encoding="utf-8", newline="\n") as f:
        for i in range(N):
            f.write(" ".join("%.12g" % distances[i * N + j] for j in range(N)) + "\n")


if __name__ == "__main__":
    main()

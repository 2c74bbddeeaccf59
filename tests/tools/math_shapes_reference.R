#!/usr/bin/Rscript
# Reference Procrustes superimpositions, shape distances and thin-plate-spline bending
# energies from R's shapes package, on three of its bundled landmark sets: gorf.dat
# (female gorilla skulls, 8 landmarks in 2D), digit3.dat (handwritten digit 3, 13
# landmarks in 2D) and macaques (7 landmarks in 3D).
#
# procGPA is full generalized Procrustes (scale = TRUE) with its tolerances tightened so
# that the result is a fixed point to rounding; its mean and rotated configurations are
# written as it returns them (not at unit size). rho is the Riemannian distance of each
# specimen to the mean, pair_dist the Riemannian, partial and full Procrustes distances
# of specimen 1 to every other. bending holds tpsgrid's bending energy of the spline
# that carries specimen 1 onto every other: tpsgrid only plots it, so its two lines are
# repeated here (16 pi trace(Y' G Y) in 2D, 8 pi in 3D, G from shapes' bendingenergy).
# shapes inverts the spline system by an eigendecomposition, which on raw coordinates of
# a few hundred units loses up to five digits; both configurations are therefore divided
# by the centroid size s of specimen 1 first, which keeps the solve accurate to about
# 1e-13: a common scaling leaves the 2D energy as it is (kernel r^2 log r^2) and divides
# the 3D one by s (kernel -r), so that one is multiplied back.
#
# Run from the repository root: Rscript tests/tools/math_shapes_reference.R
# Writes tests/data/math/shapes_reference.txt as blocks "name rows cols" and rows.
suppressMessages(library(shapes))

out <- file("tests/data/math/shapes_reference.txt", "w")
block <- function(name, m) {
  m <- as.matrix(m)
  writeLines(sprintf("%s %d %d", name, nrow(m), ncol(m)), out)
  for (i in seq_len(nrow(m))) writeLines(paste(sprintf("%.17g", m[i, ]), collapse = " "), out)
}
stacked <- function(x) do.call(rbind, lapply(seq_len(dim(x)[3]), function(i) x[, , i]))

bending <- function(TT, YY) {
  s <- centroid.size(TT)
  TT <- TT / s
  YY <- YY / s
  G <- shapes:::bendingenergy(TT)$gamma11
  trace <- sum(diag(t(G %*% YY) %*% YY))
  if (ncol(TT) == 3) 8 * pi * trace * s else 16 * pi * trace
}

reference <- function(name, x) {
  n <- dim(x)[3]
  g <- procGPA(x, tol1 = 1e-14, tol2 = 1e-14, pcaoutput = FALSE)
  block(paste0(name, "_raw"), stacked(x))
  block(paste0(name, "_rotated"), stacked(g$rotated))
  block(paste0(name, "_mean"), g$mshape)
  block(paste0(name, "_rho"), t(g$rho))
  pairs <- t(sapply(2:n, function(i) c(riemdist(x[, , 1], x[, , i]),
                                        procdist(x[, , 1], x[, , i], type = "partial"),
                                        procdist(x[, , 1], x[, , i], type = "full"))))
  block(paste0(name, "_pair_dist"), pairs)
  block(paste0(name, "_bending"), t(sapply(2:n, function(i) bending(x[, , 1], x[, , i]))))
}

data(gorf.dat)
data(digit3.dat)
data(macaques)
reference("gorf", gorf.dat)
reference("digit3", digit3.dat)
reference("macaques", macaques$x)
close(out)

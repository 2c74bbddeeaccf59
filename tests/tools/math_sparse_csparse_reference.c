/* Prints CSparse's approximate minimum degree permutation (Cholesky ordering, A + A')
 * and the non-zero count of the Cholesky factor for every pattern of
 * tests/data/math/sparse_patterns.txt, as tests/data/math/sparse_reference.txt.
 *
 * Build and run by hand (needs libsuitesparse-dev):
 *   gcc -O2 -o /tmp/sparse_ref tests/tools/math_sparse_csparse_reference.c -lcxsparse -lm
 *   /tmp/sparse_ref tests/data/math/sparse_patterns.txt > tests/data/math/sparse_reference.txt
 * Output lines: "<name>_lnz <count>" and "<name>_perm <p0> ... <pn>" (n+1 entries).
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <suitesparse/cs.h>

int main(int argc, char **argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s patterns.txt\n", argv[0]);
    return 2;
  }
  FILE *f = fopen(argv[1], "r");
  if (!f) {
    perror(argv[1]);
    return 1;
  }
  char name[128];
  int n;
  char line[1 << 16];
  while (fscanf(f, "%127s %d", name, &n) == 2) {
    fgets(line, sizeof line, f); /* rest of the header line */
    cs_di *T = cs_di_spalloc(n, n, 1, 1, 1);
    for (int j = 0; j < n; j++) {
      if (!fgets(line, sizeof line, f)) return 1;
      char *s = line, *end;
      for (long i = strtol(s, &end, 10); end != s; i = strtol(s, &end, 10)) {
        /* Values make the matrix diagonally dominant, so the factor exists. */
        cs_di_entry(T, (int)i, j, i == j ? 1000.0 : -1.0);
        s = end;
      }
    }
    cs_di *A = cs_di_compress(T);
    cs_di_spfree(T);
    /* cs_di_compress leaves rows in input order, which is ascending here. */
    int *P = cs_di_amd(1, A);
    cs_dis *S = cs_di_schol(1, A);
    printf("%s_lnz %.0f\n", name, S ? S->lnz : -1.0);
    printf("%s_perm", name);
    for (int k = 0; P && k <= n; k++) printf(" %d", P[k]);
    if (!P) printf(" none");
    printf("\n");
    if (S) {
      cs_din *N = cs_di_chol(A, S);
      if (N) {
        printf("%s_chol_nnz %d\n", name, N->L->p[n]);
        cs_di_nfree(N);
      }
      cs_di_sfree(S);
    }
    cs_di_free(P);
    cs_di_spfree(A);
  }
  fclose(f);
  return 0;
}

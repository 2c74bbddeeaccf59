#include "doc/lower/a.h"
#include "doc/upper/b.h"

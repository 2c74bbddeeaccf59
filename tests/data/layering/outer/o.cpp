#include "doc/outer/o.h"
#include "doc/outer/inner/i.h"

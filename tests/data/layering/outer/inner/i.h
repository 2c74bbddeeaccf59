#pragma once
#include "doc/upper/b.h"
#include "other/z.h"

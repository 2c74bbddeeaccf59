#pragma once
#include "doc/lower/a.h"

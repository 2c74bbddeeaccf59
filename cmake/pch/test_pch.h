// Precompiled for every test program: the libraries' headers, GoogleTest and GoogleMock.
// Qt Test stays out: its headers read macros whose values differ from one test folder to
// the next, which would keep one shared header from serving them all.
#pragma once

#include "library_pch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

// Precompiled for every test program: the libraries' headers, GoogleTest and GoogleMock,
// and Qt Test where the program links it.
#pragma once

#include "library_pch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#if __has_include(<QtTest/QTest>)
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#endif

#pragma once

#include <string>

class TDICOMDir;

// Path of a fixture under tests/data/image/formats.
std::string FormatsFixture(const std::string& name);
// The bytes of that fixture.
std::string FormatsFixtureBytes(const std::string& name);
// A DICOMDIR's tree as indented lines "TYPE|file ID", the form pydicom's reading was saved in.
std::string DicomDirTreeText(const TDICOMDir& dir);

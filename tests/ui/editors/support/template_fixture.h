#pragma once

#include <memory>
#include <string>

class TXRayType;
class TempFolder;

// The template of a fixture file of tests/data/document/tracing.
std::unique_ptr<TXRayType> FixtureTemplate(const std::string& name);
// The template written to an XML template file in folder and read back.
std::unique_ptr<TXRayType> SavedAndReloaded(TXRayType& t, const TempFolder& folder);

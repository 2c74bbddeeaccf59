/*
 * Loads templates from the test data and sends them through a saved file, reporting a failed read
 * as a test failure.
 */
#include "ui/editors/support/template_fixture.h"

#include <gtest/gtest.h>

#include "document/tracing/xray_type.h"
#include "framework/files/streams.h"
#include "framework/xml/xml_escape.h"
#include "support/temp_folder.h"

std::unique_ptr<TXRayType> FixtureTemplate(const std::string& name)
{
  auto t = std::make_unique<TXRayType>();
  // EXPECT does not stop the test, so the caller gets a template object even when the read fails.
  EXPECT_TRUE(t->ReadFromFile(std::string(MORVANE_TEST_DATA) + "/document/tracing/" + name));
  return t;
}

std::unique_ptr<TXRayType> SavedAndReloaded(TXRayType& t, const TempFolder& folder)
{
  const std::string file = folder.File("saved.qxrx");
  {
    // The stream lives only in this block, so it is gone before the same file is opened for
    // reading.
    FileStream s(file, FileMode::Create);
    const std::string head =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<patientTemplate name=\"" + XMLEscape(t.name) +
        "\">\n";
    s.WriteBuffer(head.data(), int64_t(head.size()));
    t.SaveToQXRXFile(s, 1);
    const std::string tail = "</patientTemplate>\n";
    s.WriteBuffer(tail.data(), int64_t(tail.size()));
  }
  auto back = std::make_unique<TXRayType>();
  EXPECT_TRUE(back->ReadFromQXRXFile(file));
  return back;
}

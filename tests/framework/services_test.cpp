#include "framework/program/services.h"

#include <gtest/gtest.h>

namespace {

class RecordingServices : public TMainServices {
public:
  void PostToConsole(const std::string& text, uint8_t priority, int32_t) override
  {
    lines.push_back(std::to_string(priority) + ":" + text);
  }
  std::vector<std::string> lines;
};

TEST(MainServices, DefaultIsSilentAndInstalledServicesReceiveCalls)
{
  MainServices().PostToConsole("ignored", 0, -1);

  RecordingServices fake;
  InstallMainServices(&fake);
  MainServices().PostToConsole("Patient saved.", 0, -1);
  InstallMainServices(nullptr);
  MainServices().PostToConsole("after", 2, -1);

  ASSERT_EQ(fake.lines.size(), 1u);
  EXPECT_EQ(fake.lines[0], "0:Patient saved.");
}

}  // namespace

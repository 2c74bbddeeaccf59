#include "framework/program/services.h"

#include <stdexcept>

#include <gtest/gtest.h>

namespace {

class RecordingServices : public TMainServices {
public:
  void PostToConsole(const std::string& text, uint8_t priority, int32_t) override
  {
    lines.push_back(std::to_string(priority) + ":" + text);
  }
  TProgressGauge* InitializeGauge(const std::string& caption, int32_t max) override
  {
    lines.push_back("gauge:" + caption + ":" + std::to_string(max));
    return nullptr;
  }
  void CloseGauge() override { lines.push_back("gauge closed"); }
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

TEST(MainServices, TheGaugeScopeClosesTheGaugeOnEveryExitAlsoWhenTheWorkRaises)
{
  RecordingServices fake;
  InstallMainServices(&fake);
  {
    const TGaugeScope gauge(" Filtering... ", 100);
  }
  try {
    const TGaugeScope gauge(" Projecting... ", 3);
    throw std::runtime_error("Set a mesh as the Reference Object.");
  } catch (const std::runtime_error&) {
  }
  InstallMainServices(nullptr);
  EXPECT_EQ(fake.lines, (std::vector<std::string>{"gauge: Filtering... :100", "gauge closed",
                                                  "gauge: Projecting... :3", "gauge closed"}));
}

}  // namespace

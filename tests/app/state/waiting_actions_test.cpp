// The table of actions waiting for later parts of the program, against the README's
// list of what the system does not do.

#include "app/state/waiting_actions.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace {

std::string Lower(std::string text)
{
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The README's section "What the system does not do", lines joined by spaces.
std::string DoesNotDoSection()
{
  std::ifstream file(MORVANE_README);
  std::string line, section;
  bool inside = false;
  while (std::getline(file, line)) {
    if (line.rfind("## ", 0) == 0)
      inside = line == "## What the system does not do";
    else if (inside)
      section += " " + line;
  }
  return Lower(section);
}

TEST(WaitingActions, TheReadmeSaysEveryCapabilityTheActionsWaitForIsNotDoneYet)
{
  const std::string section = DoesNotDoSection();
  ASSERT_FALSE(section.empty()) << MORVANE_README;
  for (const TActionEntry& entry : ActionCatalogue())
    if (const std::string_view capability = WaitingCapability(entry.id); !capability.empty()) {
      EXPECT_NE(section.find(Lower(std::string(capability))), std::string::npos)
        << "the README does not say that \"" << capability << "\" is not done yet";
    }
}

}  // namespace

#pragma once

#include <cstdint>
#include <vector>

#include "framework/program/services.h"

// Installed as the program's services for its scope: records the help topics opened.
class HelpTopics : public TMainServices {
public:
  HelpTopics() { InstallMainServices(this); }
  ~HelpTopics() override { InstallMainServices(nullptr); }
  HelpTopics(const HelpTopics&) = delete;
  HelpTopics& operator=(const HelpTopics&) = delete;
  void ShowHelpTopic(int32_t helpContext) override { topics.push_back(helpContext); }
  std::vector<int32_t> topics;
};

#pragma once
// The user's number format with a decimal comma and a thousands point for the scope; the
// format before it comes back at its end.

#include "framework/text/format_settings.h"

class DecimalCommaScope {
public:
  DecimalCommaScope()
  {
    ValueFormatSettings.DecimalSeparator = ',';
    ValueFormatSettings.ThousandSeparator = '.';
  }
  ~DecimalCommaScope() { ValueFormatSettings = saved_; }
  DecimalCommaScope(const DecimalCommaScope&) = delete;
  DecimalCommaScope& operator=(const DecimalCommaScope&) = delete;

private:
  TFormatSettings saved_ = ValueFormatSettings;
};

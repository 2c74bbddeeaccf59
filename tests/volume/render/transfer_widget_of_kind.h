#pragma once

#include "volume/render/transfer_widget.h"

// A transfer widget of that kind with its default settings.
inline TTransferWidget OfKind(TTransferWidgType kind)
{
  TTransferWidget w;
  w.kind = kind;
  w.IniToDefaults();
  return w;
}

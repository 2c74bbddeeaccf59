#include "framework/widgets/help_key.h"

#include <QShortcut>

#include "framework/program/services.h"

void AddHelpKey(QWidget* window, int32_t helpContext)
{
  auto* help = new QShortcut(QKeySequence::HelpContents, window);
  QObject::connect(help, &QShortcut::activated, window,
                   [helpContext] { MainServices().ShowHelpTopic(helpContext); });
}

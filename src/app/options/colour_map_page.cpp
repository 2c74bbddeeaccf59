/*
 * Puts the colour map editor in a titled group on its options page and has the list of maps
 * rebuilt each time the dialog runs its fill handlers.
 */
#include <QGroupBox>
#include <QVBoxLayout>

#include "app/options/colour_map_editor.h"
#include "app/options/options_dialog.h"
#include "app/options/options_pages.h"
#include "framework/widgets/control_helpers.h"

void BuildColourMapPage(TQXOptions& dialog)
{
  auto* group = Named(new QGroupBox(QStringLiteral("Colour map editor:"), dialog.Page(TabColorMap)),
                      "ColorMapGB");
  auto* layout = new QVBoxLayout(group);
  auto* editor = new TColourMapEditor(group);
  layout->addWidget(editor);
  dialog.PageLayout(TabColorMap)->addWidget(group, 1);
  dialog.OnFill([editor] { editor->RefillMapList(); });
}

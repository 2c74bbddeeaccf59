/*
 * Connects the object save command to the window's saver, and writes an image to a file picked in
 * a save dialog. The image goes from the dialog to a file kind, through the JPEG options when that
 * kind needs them, and on to the writer; cancelling either dialog returns false before anything is
 * written.
 */
#include "app/commands/linked_object_commands.h"

#include <QAction>
#include <QFileDialog>
#include <memory>

#include "app/commands/command_host.h"
#include "app/commands/file_dialogs.h"
#include "app/commands/image_commands.h"
#include "framework/program/program_folders.h"
#include "framework/widgets/base_form.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/jpg_options_dlg.h"
#include "framework/widgets/task_message.h"
#include "image/record/raw_image.h"

void RegisterLinkedObjectCommands(TCommandRegistry& commands, TCommandContext& window,
                                  TLinkedObjectSaving& saving)
{
  SetControlHint(&commands.Action(ActionId::ActionObjectSave),
                 QStringLiteral("Save the object to a file."));
  // The record is looked up when the command runs, not when it is registered. Window and saver are
  // captured by reference, so both must outlive the registered handler.
  commands.Register(ActionId::ActionObjectSave, [&window, &saving] {
    if (TRadChild* record = SelectedRecord(window)) saving.SaveLinkedObject(*record);
  });
}

bool SaveImageToChosenFile(TCommandContext& window, TRawImage& image)
{
  QString selectedFilter;
  const QString filter = QtFileFilter(ImageSaveFilter());
  const QString proposed = image.fileName.empty() ? Q(ImagePath) : Q(image.fileName);
  const QString chosen = QFileDialog::getSaveFileName(window.DialogParent(), QString(), proposed,
                                                      filter, &selectedFilter);
  if (chosen.isEmpty()) return false;
  std::string fileName = chosen.toStdString();
  // The dialog returns the chosen filter as text, so its position in the ";;" list serves as the
  // index: the second entry gives 1, and a text not in the list gives -1.
  const TImageFileKind kind =
      ImageSaveKind(fileName, int32_t(filter.split(QStringLiteral(";;")).indexOf(selectedFilter)));
  int quality = 90;
  bool grayscale = false;
  if (kind == TImageFileKind::JPEG) {
    const auto choice = AskJPEGOptions(window.DialogParent());
    if (!choice) return false;
    quality = choice->quality;
    grayscale = choice->grayscale;
  }
  bool saved = false;
  {
    // The block ends the wait cursor's life before a failure message can wait for the user.
    const TWaitCursor wait;
    saved = SaveImageAs(image, fileName, kind, quality, grayscale) == 0;
  }
  if (saved) {
    window.UpdateIconArea();
    window.UpdateActionsAndMenus();
    window.DrawDisplay();
    return true;
  }
  const std::string title = "Could not save object: " + image.name;
  const std::string reason = kind == TImageFileKind::Unknown
                                 ? "Images are saved as .jpg, .bmp, .png or .pgm files."
                                 : "The file " + fileName + " could not be written.";
  window.PostToConsole(title, 2);
  ShowTaskMessage(window.DialogParent(), Q(title), Q(reason), tdiError, tcbClose, tcbClose);
  return false;
}

/*
 * Brings pictures from the clipboard or a scanner into the current patient and lets the user
 * choose the scan source. Paste and scan both fill a TRawImage, hand it to the patient, select it,
 * scale it, draw it into its RI_bitmap, prepare the texture and mark it changed before the window
 * is refreshed. A raw pointer is taken before ownership moves, since the unique_ptr is empty
 * afterwards. The registered commands hold the window by reference, so it has to outlive them.
 */
#include "app/commands/image_input_commands.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QInputDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cstring>
#include <memory>

#include "app/commands/command_host.h"
#include "app/settings/settings_values.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "framework/widgets/base_form.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/task_message.h"
#include "image/record/raw_image.h"
#include "platform/bitmap.h"
#include "ui/acquire/scanner_acquisition.h"
#include "ui/acquire/twain_form.h"

namespace {

void RefreshImageView(TCommandContext& window)
{
  window.UpdateIconArea();
  window.UpdateActionsAndMenus();
  window.DrawDisplay();
}

void PasteImage(TCommandContext& window)
{
  TOpenPatients& open = window.OpenPatients();
  TQXPatient* patient = open.CurrentPatient;
  const QImage picture = QApplication::clipboard()->image();
  if (!patient || picture.isNull()) return;
  // ARGB32 gives four bytes per pixel whatever the clipboard held; the row copy below counts on
  // that.
  const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
  Bitmap pixels(argb.width(), argb.height());
  // Rows are copied singly through both sides' row addresses, so no common padding or row order is
  // assumed. A row 100 pixels wide copies 400 bytes.
  for (int row = 0; row < argb.height(); ++row)
    std::memcpy(pixels.ScanLine(row), argb.constScanLine(row), size_t(argb.width()) * 4);
  auto record = std::make_unique<TRawImage>();
  record->GetBitsFromBitmap(&pixels);
  TRawImage* image = record.get();
  patient->InsertChildLastPos(std::move(record));
  image->Resize(float(GeneralSettings.bmpScaleX), float(GeneralSettings.bmpScaleY), 1.0f);
  image->DrawToBitmap(&image->RI_bitmap);
  image->PrepareTexture();
  image->SetDirty(true, d_ImageFromClipboard, "");
  open.SetSelected(patient, image);
  RefreshImageView(window);
}

void CaptureIntoPatient(TCommandContext& window)
{
  // The record is made before any patient is touched: when the scan gives no image, returning
  // destroys it and the document stays as it was.
  auto record = std::make_unique<TRawImage>();
  int32_t dpiX = 0, dpiY = 0;
  {
    // This block ends the wait cursor and destroys the form before a patient may be asked for. The
    // form merely borrows the record, and its resolution must be copied out here.
    TWaitCursor wait;
    std::unique_ptr<TTwainForm> scanner(CreateForm<TTwainForm>(window.DialogParent()));
    scanner->theRawImage = record.get();
    scanner->imagesWanted = GeneralSettings.multiscan;
    scanner->TwainMemo->clear();
    scanner->CancelBut->hide();
    scanner->exec();
    if (!scanner->theImage) return;
    // At 300 dpi a pixel becomes 254 / 300, about 0.85 data units. A zero on either axis sends
    // both axes to the default pixel size.
    dpiX = scanner->theResolutionX;
    dpiY = scanner->theResolutionY;
  }
  TOpenPatients& open = window.OpenPatients();
  // A patient is asked for after the scan has succeeded; a refusal drops the scan. CurrentPatient
  // is read again below because this call may have changed it.
  if (!open.CurrentPatient && !window.NewPatientForObject()) return;
  TQXPatient* patient = open.CurrentPatient;
  TRawImage* image = record.get();
  patient->InsertChildLastPos(std::move(record));
  open.SetSelected(patient, image);
  image->DrawToBitmap(&image->RI_bitmap);
  image->PrepareTexture();
  // A scanned inch is 254 data units when the scanner tells its resolution.
  if (GeneralSettings.autoDetectResolution && dpiX != 0 && dpiY != 0)
    image->Resize(254.0f / float(dpiX), 254.0f / float(dpiY), 1.0f);
  else
    image->Resize(float(GeneralSettings.bmpScaleX), float(GeneralSettings.bmpScaleY), 1.0f);
  image->SetDirty(true, d_ImageScanned, "");
  window.UpdateActionsAndMenus();
  window.UpdateIconArea();
  window.DrawDisplay();
}

// A failure while the scan is taken in ends the command quietly: the acquisition window has
// reported what went wrong with the scanner.
void ScannerCapture(TCommandContext& window)
{
  try {
    CaptureIntoPatient(window);
  } catch (const std::exception&) {
  }
}

void SelectScannerSource(TCommandContext& window)
{
  TWaitCursor wait;
  QWidget* parent = window.DialogParent();
  if (!TwainDSMAvailable()) {
    ShowTaskMessage(parent, QStringLiteral("Could not load TWAIN Library."), {}, tdiError, tcbClose,
                    tcbClose);
    return;
  }
  // The callback answers with the position of the chosen name in the list it was given, or -1 when
  // the user cancels.
  TwainSelectSource([parent](const std::vector<std::string>& names) {
    QStringList items;
    for (const std::string& name : names) items << Q(name);
    bool ok = false;
    const QString chosen = QInputDialog::getItem(parent, QStringLiteral("Select Source"),
                                                 QStringLiteral("Source:"), items, 0, false, &ok);
    return ok ? int(items.indexOf(chosen)) : -1;
  });
}

}  // namespace

void RegisterImageInputCommands(TCommandRegistry& commands, TCommandContext& window)
{
  commands.Register(ActionId::ActionImagePaste, [&window] { PasteImage(window); });
  commands.Register(ActionId::ActionAcquire, [&window] { ScannerCapture(window); });
  commands.Register(ActionId::ActionTwainSource, [&window] { SelectScannerSource(window); });
}

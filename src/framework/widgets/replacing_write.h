#pragma once

#include <QByteArray>
#include <QString>

class QImage;

// Writes bytes made in memory over a file through the program's one replacing writer
// (WriteFileAtomically): the file is complete, or left as it was. Returns the reason it could
// not be written (the file and the system's cause), empty on success.
QString WriteReplacing(const QString& fileName, const QByteArray& bytes);

// Encodes the picture in the format ("PNG", "JPEG", "BMP"; quality -1 for the format's default)
// and writes it as WriteReplacing does. Returns the reason on failure, empty on success.
QString SaveImageReplacing(const QImage& image, const QString& fileName, const char* format,
                           int quality = -1);

// A PDF file that a printer would write in place: the printer is pointed at a temporary
// spool file instead, and Commit replaces the target with what it wrote, as WriteReplacing
// does, so the target is complete or as it was. The spool goes with the object.
class TPdfSpool {
public:
  explicit TPdfSpool(const QString& target);
  TPdfSpool(const TPdfSpool&) = delete;
  TPdfSpool& operator=(const TPdfSpool&) = delete;
  ~TPdfSpool();

  const QString& Target() const { return target_; }
  // The file the printer is to write; empty when no spool file could be made (Commit then
  // gives the reason).
  const QString& SpoolName() const { return spool_; }
  // Returns the reason the target could not be replaced, empty on success.
  QString Commit();

private:
  QString target_;
  QString spool_;
  QString why_;
};

// Runs draw(printer); a printer set to write a PDF file writes it through a TPdfSpool.
// Returns the reason the file could not be written, empty on success or for a real printer.
template <class Printer, class Draw>
QString PrintReplacing(Printer& printer, Draw draw)
{
  if (printer.outputFormat() != Printer::PdfFormat || printer.outputFileName().isEmpty()) {
    draw(printer);
    return {};
  }
  TPdfSpool spool(printer.outputFileName());
  if (spool.SpoolName().isEmpty()) return spool.Commit();
  printer.setOutputFileName(spool.SpoolName());
  draw(printer);
  printer.setOutputFileName(spool.Target());
  return spool.Commit();
}

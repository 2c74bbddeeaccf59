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

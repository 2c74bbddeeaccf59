/*
 * Output is first made complete, in memory or in a spool file, and only then handed to one
 * function that replaces the target. Failures travel as text, with an empty string for success.
 */
#include "framework/widgets/replacing_write.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryFile>
#include <exception>
#include <string_view>

#include "framework/files/file_io.h"

QString WriteReplacing(const QString& fileName, const QByteArray& bytes)
{
  try {
    WriteFileAtomically(fileName.toStdString(),
                        std::string_view(bytes.constData(), size_t(bytes.size())));
    return {};
  } catch (const std::exception& e) {
    return QString::fromStdString(e.what());
  }
}

QString SaveImageReplacing(const QImage& image, const QString& fileName, const char* format,
                           int quality)
{
  // Encoding into memory first means that a picture that cannot be encoded never touches the
  // target file.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  writer.setQuality(quality);
  if (!writer.write(image))
    return QStringLiteral("Cannot encode the picture \"%1\": %2")
        .arg(fileName, writer.errorString());
  buffer.close();
  return WriteReplacing(fileName, bytes);
}

TPdfSpool::TPdfSpool(const QString& target) : target_(target)
{
  QTemporaryFile file(QDir::tempPath() + QStringLiteral("/morvane-print-XXXXXX.pdf"));
  // The temporary file object dies with this constructor, so automatic removal would delete the
  // spool before the printer writes it; the destructor removes it instead.
  file.setAutoRemove(false);
  if (file.open())
    spool_ = file.fileName();
  else
    why_ = QStringLiteral("Cannot make a spool file for \"%1\": %2").arg(target, file.errorString());
}

TPdfSpool::~TPdfSpool()
{
  if (!spool_.isEmpty()) QFile::remove(spool_);
}

QString TPdfSpool::Commit()
{
  // Set only when the constructor got no spool file, so there is nothing to read.
  if (!why_.isEmpty()) return why_;
  QFile spooled(spool_);
  if (!spooled.open(QIODevice::ReadOnly))
    return QStringLiteral("Cannot read the spooled copy of \"%1\": %2").arg(target_, spooled.errorString());
  return WriteReplacing(target_, spooled.readAll());
}

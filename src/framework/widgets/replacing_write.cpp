#include "framework/widgets/replacing_write.h"

#include <QBuffer>
#include <QImageWriter>
#include <exception>
#include <string_view>

#include "framework/files/file_io.h"
#include "framework/files/scratch_file.h"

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
  try {
    scratch_ = std::make_unique<TScratchFile>("morvane-print");
  } catch (const std::exception& e) {
    why_ = QString::fromStdString(e.what());
  }
}

TPdfSpool::~TPdfSpool() = default;

QString TPdfSpool::SpoolName() const
{
  return scratch_ ? QString::fromStdString(scratch_->Name()) : QString();
}

QString TPdfSpool::Commit()
{
  if (!scratch_) return why_;
  try {
    TReplacingFile file(target_.toStdString());
    scratch_->ReplaceWith(file);
    return {};
  } catch (const std::exception& e) {
    return QString::fromStdString(e.what());
  }
}

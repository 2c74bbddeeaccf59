/*
 * Maps program cursor numbers to Qt cursors and decodes cursor files by hand. The digitizing
 * cursor is the only one kept as state: LoadDigitizeCursor replaces it and ProgramCursor returns a
 * copy, while other numbers map straight to a system shape. A file is tried first as an animated
 * RIFF, whose first icon chunk goes to the plain resource reader, and then as a plain resource
 * itself.
 */
#include "app/display2d/tools/program_cursors.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPixmap>

#include "app/display2d/tools/tool_selection.h"

namespace {

QCursor& DigitizingCursor()
{
  // Created on first use rather than at program start, because a QCursor needs the GUI application
  // to exist.
  static QCursor cursor(ProgramCursorShape(crDigitizer));
  return cursor;
}

uint16_t Word(const QByteArray& b, qsizetype at)
{
  // Low byte first: bytes 34 12 (hex) give 0x1234. The uint8_t casts keep a byte above 0x7F from
  // being sign-extended over the high byte. Callers check the length beforehand.
  return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}

uint32_t DWord(const QByteArray& b, qsizetype at)
{
  return uint32_t(Word(b, at)) | uint32_t(Word(b, at + 2)) << 16;
}

void PutWord(QByteArray& b, qsizetype at, uint16_t v)
{
  b[at] = char(v & 0xFF);
  b[at + 1] = char(v >> 8);
}

// The first image of an icon or cursor resource file (header, directory, image data:
// a PNG or a bitmap with its mask) with the hot spot of a cursor.
std::optional<QCursor> CursorFromResourceFile(const QByteArray& file)
{
  constexpr qsizetype kHeader = 6, kEntry = 16;
  if (file.size() < kHeader + kEntry || Word(file, 0) != 0) return std::nullopt;
  const uint16_t type = Word(file, 2);
  if ((type != 1 && type != 2) || Word(file, 4) == 0) return std::nullopt;
  const uint32_t size = DWord(file, kHeader + 8), offset = DWord(file, kHeader + 12);
  // Size is compared with what remains after offset because offset + size could wrap around 32
  // bits; testing offset first keeps that subtraction from going below zero.
  if (size == 0 || offset > uint32_t(file.size()) || size > uint32_t(file.size()) - offset)
    return std::nullopt;
  const QByteArray data = file.mid(offset, size);
  QImage image;
  if (data.startsWith("\x89PNG")) {
    image.loadFromData(data, "PNG");
  } else if (data.size() >= 16) {
    // The bitmap decoded as the one image of an icon file; a cursor's entry keeps its hot
    // spot where an icon keeps planes and bit count.
    QByteArray icon = file.left(kHeader + kEntry);
    PutWord(icon, 2, 1);
    // Only the first directory entry is copied, so the count must be 1 however many images the
    // source file lists.
    PutWord(icon, 4, 1);
    PutWord(icon, kHeader + 4, 1);
    // Bytes 14 and 15 of the bitmap header hold its bit count, which is why data shorter than 16
    // bytes is not decoded.
    PutWord(icon, kHeader + 6, Word(data, 14));
    // The image data now follows the single entry directly, so its offset is 6 + 16 = 22; this
    // sets the low byte and the loop clears the other three.
    icon[kHeader + 12] = char(kHeader + kEntry);
    for (int i = 13; i < 16; ++i) icon[kHeader + i] = 0;
    icon += data;
    image.loadFromData(icon, "ICO");
  }
  if (image.isNull()) return std::nullopt;
  const int hotX = type == 2 ? Word(file, kHeader + 4) : image.width() / 2;
  const int hotY = type == 2 ? Word(file, kHeader + 6) : image.height() / 2;
  return QCursor(QPixmap::fromImage(image), hotX, hotY);
}

// The first frame ("icon" chunk of the "fram" list) of an animated cursor (RIFF "ACON").
std::optional<QCursor> CursorFromAnimatedFile(const QByteArray& file)
{
  // The lambda receives itself as a parameter so that it can descend into a nested list; from and
  // end bound the chunks of the current level.
  auto frames = [&file](qsizetype from, qsizetype end, auto&& self) -> std::optional<QCursor> {
    while (from + 8 <= end) {
      const QByteArray id = file.mid(from, 4);
      const uint32_t size = DWord(file, from + 4);
      const qsizetype data = from + 8;
      if (size > uint32_t(end - data)) return std::nullopt;
      if (id == "icon") return CursorFromResourceFile(file.mid(data, size));
      if (id == "LIST" && size >= 4 && file.mid(data, 4) == "fram")
        return self(data + 4, data + size, self);
      // RIFF chunks are padded to an even length: a 5-byte chunk starting at 12 has its data at 20
      // and the next chunk at 26.
      from = data + size + (size & 1);
    }
    return std::nullopt;
  };
  if (file.size() < 12 || !file.startsWith("RIFF") || file.mid(8, 4) != "ACON") return std::nullopt;
  return frames(12, file.size(), frames);
}

}  // namespace

Qt::CursorShape ProgramCursorShape(int32_t cursor)
{
  switch (cursor) {
    case -1: return Qt::BlankCursor;
    case crMover:
    case crSmallMover:
    case crMoverLock:
    case crSmallMoverLock:
    case crMoverZ:
    case crSmallMoverZ: return Qt::SizeAllCursor;
    case crMoverH:
    case crSmallMoverH:
    case crSizeWE: return Qt::SizeHorCursor;
    case crMoverV:
    case crSmallMoverV:
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crAngle:
    case crRuler:
    case crDigitizer:
    case crRotationPt:
    case crZoom:
    case crZoomGL: return Qt::CrossCursor;
    case crRotate:
    case crSmallRotate:
    case crRotateFree: return Qt::PointingHandCursor;
    case crClip3D:
    case crScale: return Qt::SizeFDiagCursor;
    case crDeletePoint: return Qt::ForbiddenCursor;
    case crOrbit3D: return Qt::ClosedHandCursor;
    case crHand: return Qt::OpenHandCursor;
    default: return Qt::ArrowCursor;
  }
}

QCursor ProgramCursor(int32_t cursor)
{
  return cursor == crDigitizer ? DigitizingCursor() : QCursor(ProgramCursorShape(cursor));
}

std::optional<QCursor> ReadCursorFile(const std::string& fileName)
{
  QFile in(QString::fromStdString(fileName));
  if (!in.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray file = in.readAll();
  if (std::optional<QCursor> animated = CursorFromAnimatedFile(file)) return animated;
  return CursorFromResourceFile(file);
}

bool LoadDigitizeCursor(const std::string& fileName)
{
  // Resetting before the load means that a failed file does not leave an earlier file's cursor in
  // place.
  DigitizingCursor() = QCursor(ProgramCursorShape(crDigitizer));
  if (fileName.empty()) return false;
  const std::optional<QCursor> loaded = ReadCursorFile(fileName);
  if (loaded) DigitizingCursor() = *loaded;
  return loaded.has_value();
}

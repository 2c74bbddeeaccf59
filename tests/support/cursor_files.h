#pragma once

#include <QByteArray>
#include <cstdint>

// Cursor files written byte by byte as the file formats lay them out, so that the
// reader is checked against the formats rather than against itself.

namespace cursor_files {

inline void Put16(QByteArray& b, uint16_t v)
{
  b.append(char(v & 0xFF)).append(char(v >> 8));
}

inline void Put32(QByteArray& b, uint32_t v)
{
  Put16(b, uint16_t(v & 0xFFFF));
  Put16(b, uint16_t(v >> 16));
}

// A 4 x 4 static cursor (".cur": header, one directory entry with the hot spot, a 32-bit
// bitmap of twice the height for colour and mask). Every pixel is transparent but the
// top left one, which is opaque red.
inline QByteArray StaticCursor(uint16_t hotX, uint16_t hotY)
{
  QByteArray bitmap;
  Put32(bitmap, 40);  // header size
  Put32(bitmap, 4);  // width
  Put32(bitmap, 8);  // height of colour and mask
  Put16(bitmap, 1);  // planes
  Put16(bitmap, 32);  // bits per pixel
  for (int i = 0; i < 6; ++i) Put32(bitmap, 0);  // no compression, sizes, colours
  for (int row = 3; row >= 0; --row)  // bottom-up rows of blue, green, red, alpha
    for (int col = 0; col < 4; ++col) Put32(bitmap, row == 0 && col == 0 ? 0xFFFF0000u : 0u);
  for (int row = 0; row < 4; ++row) Put32(bitmap, 0);  // mask rows, 32-bit aligned
  QByteArray file;
  Put16(file, 0);
  Put16(file, 2);  // cursor
  Put16(file, 1);  // one image
  file.append(char(4)).append(char(4)).append(char(0)).append(char(0));
  Put16(file, hotX);
  Put16(file, hotY);
  Put32(file, uint32_t(bitmap.size()));
  Put32(file, 22);  // the bitmap follows the header and the entry
  return file + bitmap;
}

// An animated cursor (RIFF "ACON": header chunk, then a "fram" list) of one frame.
inline QByteArray AnimatedCursor(const QByteArray& frame)
{
  QByteArray header;
  Put32(header, 36);  // header size
  Put32(header, 1);  // frames
  Put32(header, 1);  // steps
  for (int i = 0; i < 4; ++i) Put32(header, 0);  // width, height, bits, planes
  Put32(header, 10);  // jiffies per frame
  Put32(header, 1);  // frames are icon resources
  QByteArray body = "ACON";
  body += "anih";
  Put32(body, uint32_t(header.size()));
  body += header;
  QByteArray list = "fram";
  list += "icon";
  Put32(list, uint32_t(frame.size()));
  list += frame;
  if (frame.size() % 2) list.append(char(0));
  body += "LIST";
  Put32(body, uint32_t(list.size()));
  body += list;
  QByteArray file = "RIFF";
  Put32(file, uint32_t(body.size()));
  return file + body;
}

}  // namespace cursor_files

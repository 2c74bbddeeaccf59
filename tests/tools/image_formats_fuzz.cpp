// libFuzzer entry for the image file readers (see reader_dispatch.h); every input must
// end in a true or false result. Built and run by tests/tools/image_formats_fuzz.sh.
#include "reader_dispatch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
  ReadWithSelectedReader(data, size);
  return 0;
}

// A second program start for the hand-over tests: exits 0 when it handed its
// arguments to a running instance, 1 when it found none (it was the first), 2 on error.
#include <string>
#include <vector>

#include "framework/program/single_instance.h"

int main(int argc, char** argv)
{
  try {
    if (CheckPreviousInstance(std::vector<std::string>(argv + 1, argv + argc))) return 0;
    CloseInstanceHandOver();
    return 1;
  } catch (const ESingleInstance&) {
    return 2;
  }
}

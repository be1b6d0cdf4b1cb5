// sprtool: .spr <-> PNG for people who draw in an image editor; see `sprtool --help`.
#include "sprtool_lib.h"

int main(int argc, char** argv) {
  return sprtool::Run(argc, argv);
}

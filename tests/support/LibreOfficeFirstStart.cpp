// The first start of LibreOffice of a test run: CTest runs it alone, before every test case
// that starts LibreOffice (tests/CMakeLists.txt), so that the work of a first start on a
// machine is done once and a LibreOffice that does not start at all fails here, once, with
// its log. It starts LibreOffice the tests' way (tests/support/LibreOffice.h), converts a
// small file, and checks that LibreOffice kept its shared extension cache in the folder it
// was given, not in the machine's folder, where parallel first starts race.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "tests/support/LibreOffice.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;
using namespace qv::testing_support;

int main() {
  const TempFolder folder("qv-soffice-first");
  if (folder.Path().empty()) {
    std::cerr << "No temporary folder could be made in " << fs::temp_directory_path() << "\n";
    return 1;
  }
  const fs::path dir = folder.Path();
  folder.Write("first.rtf", "{\\rtf1\\ansi First start of LibreOffice\\par}");
  const SofficeRun run =
      RunSoffice(dir, {"--convert-to", "txt:Text (encoded):UTF8", "--outdir", (dir / "txt").string(), folder.File("first.rtf")});
  if (!run.Ok()) {
    std::cerr << run.Describe()
              << "LibreOffice (soffice, Debian package libreoffice-writer; scripts/setup.sh installs it) must "
                 "start for the tests that use it.\n";
    return 1;
  }
  std::ifstream in(dir / "txt" / "first.txt", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (text.str().find("First start of LibreOffice") == std::string::npos) {
    std::cerr << "LibreOffice made no text of the file (" << text.str() << ")\n" << run.Describe();
    return 1;
  }
  // The cache's own folder, which LibreOffice makes on a new profile's first start.
  if (!fs::is_directory(dir / "shared-packages" / "uno_packages")) {
    std::cerr << "LibreOffice did not keep its shared extension cache in " << dir / "shared-packages"
              << " as it was told (-env:UNO_SHARED_PACKAGES_CACHE): the tests' parallel starts would "
                 "write it into the machine's folder and race there.\n"
              << run.Describe();
    return 1;
  }
  std::cout << "LibreOffice started with a profile and a shared extension cache of its own.\n" << run.Describe();
  return 0;
}

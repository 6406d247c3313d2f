/*
 * Writes generated files into a directory or compares them with those already there, as the
 * arguments chose. A failure is printed and remembered in failed_ while later files are still
 * handled, so one run can show several mismatches and Finish gives the combined result.
 */
#include "artwork/ArtworkOutput.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace brivo::artwork {

ArtworkOutput::ArtworkOutput(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--check") == 0) {
    check_ = true;
    dir_ = argv[2];
  } else if (argc == 2) {
    dir_ = argv[1];
  } else {
    std::fprintf(stderr, "usage: %s [--check] DIR\n", argc > 0 ? argv[0] : "generator");
    failed_ = true;
  }
}

void ArtworkOutput::Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  // A usage error leaves the directory empty, so later calls do nothing and Finish still returns
  // 1.
  if (dir_.empty()) return;
  const std::string path = dir_ + "/" + name;
  if (check_) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> stored{std::istreambuf_iterator<char>(in),
                                           std::istreambuf_iterator<char>()};
    // Reading through buffer iterators leaves the stream's own state alone, so this tests whether
    // the file could be opened.
    if (!in.good() && !in.eof()) {
      std::fprintf(stderr, "%s: cannot be read\n", path.c_str());
      failed_ = true;
    } else if (stored != bytes) {
      std::fprintf(stderr, "%s: differs from what the generator makes\n", path.c_str());
      failed_ = true;
    }
    return;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "%s: cannot be written\n", path.c_str());
    failed_ = true;
  }
}

int ArtworkOutput::Finish() const {
  return failed_ ? 1 : 0;
}

}  // namespace brivo::artwork

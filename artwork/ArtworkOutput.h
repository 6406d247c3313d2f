#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brivo::artwork {

// Where a generator's files go. `generator DIR` writes them into DIR;
// `generator --check DIR` compares them with the files already there and
// fails on any difference, so the committed artwork never drifts from the
// code that makes it.
class ArtworkOutput {
 public:
  ArtworkOutput(int argc, char** argv);
  void Write(const std::string& name, const std::vector<std::uint8_t>& bytes);
  // The process exit code: non-zero on a usage error, a failed write or a
  // difference found by --check.
  int Finish() const;

 private:
  std::string dir_;
  bool check_ = false;
  bool failed_ = false;
};

}  // namespace brivo::artwork

// corvalen-corpus [--time] FOLDER...
//
// Reads every game folder found under the given folders and reports the
// files the library cannot read; see corpus.hpp.
#include <iostream>
#include <string_view>

#include "corpus.hpp"

int main(int argc, char** argv) {
  corvalen::corpus::CorpusOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--time") {
      options.time = true;
    } else {
      options.folders.emplace_back(argument);
    }
  }
  if (options.folders.empty()) {
    std::cerr << "usage: corvalen-corpus [--time] FOLDER...\n";
    return 2;
  }
  return corvalen::corpus::run_corpus(options, std::cout);
}

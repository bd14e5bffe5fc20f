/*
 * Returns test data paths from macros that must be defined when this code is compiled.
 */
#include "support/test_paths.hpp"

namespace corvalen::test {

std::filesystem::path test_data_dir() { return CORVALEN_TEST_DATA_DIR; }
std::filesystem::path unicode_data_dir() { return CORVALEN_UNICODE_DATA_DIR; }
std::filesystem::path normalization_test_file() { return CORVALEN_NORMALIZATION_TEST; }

}  // namespace corvalen::test

/*
 * Turns four compile-time path macros, which the build must define, into filesystem paths for the
 * tests to ask for.
 */
#include "support/base/test_paths.hpp"

namespace corvalen::test {

std::filesystem::path test_data_dir() { return CORVALEN_TEST_DATA_DIR; }
std::filesystem::path unicode_data_dir() { return CORVALEN_UNICODE_DATA_DIR; }
std::filesystem::path normalization_test_file() { return CORVALEN_NORMALIZATION_TEST; }
std::filesystem::path golden_actual_dir() { return CORVALEN_GOLDEN_ACTUAL_DIR; }

}  // namespace corvalen::test

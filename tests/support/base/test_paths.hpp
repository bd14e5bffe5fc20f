#pragma once
// Where the tests find their data: the checkout's tests/data folder and the
// system's Unicode data files.
#include <filesystem>

namespace corvalen::test {

std::filesystem::path test_data_dir();
std::filesystem::path unicode_data_dir();
std::filesystem::path normalization_test_file();
// Where golden checks write the pictures and sounds that differ.
std::filesystem::path golden_actual_dir();

}  // namespace corvalen::test

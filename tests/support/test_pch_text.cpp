// Compiled with -E -dD and the test programs' precompiled header: its
// "object" is the header's preprocessed text, macro definitions included,
// whose digest tells the compiler cache when the header's meaning changed
// (tests/CMakeLists.txt).

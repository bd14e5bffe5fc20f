# Writes SUM, the digest the compiler cache hashes in place of a precompiled
# header (ccache's pch_external_checksum): the SHA-256 of TEXT, the header's
# text preprocessed under the flags it was compiled with, macro definitions
# included, with the checkout's and the build tree's paths taken out, so
# that every clone computes the same digest for the same header.
file(READ "${TEXT}" text)
string(REPLACE "${BINARY_DIR}" "<build>" text "${text}")
string(REPLACE "${SOURCE_DIR}" "<source>" text "${text}")
string(SHA256 digest "${text}")
file(WRITE "${SUM}" "${digest}\n")

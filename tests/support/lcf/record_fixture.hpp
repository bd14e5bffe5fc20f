// One record in both stored forms, made from one table of values, so a test
// can read both and compare: the LCF chunks of the record (ended by id 0)
// and the XML children of the record's element.
#pragma once

#include <string>

#include "lcf/text/encoding.hpp"

namespace corvalen::test {

struct RecordFixture {
  lcf::Bytes lcf;
  std::string xml;
};

}  // namespace corvalen::test

// Terms, the system record, a common event and a whole database in which
// every field holds a value other than its default, each in both stored
// forms made from one table of values: reading either form must give the
// same record.
#pragma once

#include "lcf/database/database.hpp"
#include "support/lcf/record_fixture.hpp"

namespace corvalen::test {

// A fixture together with the record its table describes, for the records
// whose tests check every field by name.
template <typename Record>
struct ExpectedRecordFixture : RecordFixture {
  Record record;
};

// The chunks of the record (ended by 0) and the children of its XML element
// ("Terms", "System", "CommonEvent"). A common event's list id is not part
// of it: the caller writes it.
ExpectedRecordFixture<lcf::Terms> terms_fixture();
ExpectedRecordFixture<lcf::System> system_fixture();
ExpectedRecordFixture<lcf::CommonEvent> common_event_fixture();

// A whole database: every table holds records, the single records are
// filled, every field non-default, assembled from the fixtures of every
// record. `lcf` is the body of an LcfDataBase file (no header), `xml` the
// children of its "Database" element.
RecordFixture database_fixture();

// The whole files: the LCF form with its header, the XML form with its root.
lcf::Bytes ldb_file(const RecordFixture& database);
std::string ldb_xml_file(const RecordFixture& database);

}  // namespace corvalen::test

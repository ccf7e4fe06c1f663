#pragma once
// Mapping a JSON reply onto a record, field by field, by name:
// - a key that is missing or null leaves the field untouched;
// - a text field takes texts; a number (or true/false) arriving there is
//   stored as its decimal text ("12", "0.5", true as "1"); an object or a
//   list leaves it untouched, as a missing key does;
// - dictionary and value-list fields take the value unchanged;
// - flag, integer and real fields take numbers, and texts by their leading
//   number (as the platform's key-value coding converts); other values leave
//   them untouched;
// - a nested record field takes an object, mapped onto a new record of its
//   type; a list-of-records field takes a list, each object in it mapped onto
//   a new element record (other elements are dropped); a dictionary-of-lists
//   field takes an object of lists the same way (an entry that is no list is
//   dropped);
// - a reply that is no JSON object maps nothing: the record stays as it was.

#include <memory>

#include "platform/records/record.h"

namespace platform {

void fillFromJson(Record& record, const Value& reply);

// A new record of the type (with its initial values), filled from the reply.
RecordPtr recordFromJson(const RecordType& type, const Value& reply);

template <class R>
std::shared_ptr<R> recordFromJson(const Value& reply) {
    auto record = std::make_shared<R>();
    fillFromJson(*record, reply);
    return record;
}

}  // namespace platform

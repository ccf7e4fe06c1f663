#pragma once
// Generic operations over records, driven by each type's field table.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/records/record.h"

namespace platform {

// A new record of the type with every field plain and empty (null texts, 0,
// false, no records): what reading an archive starts from, without the
// type's own initial values.
RecordPtr makePlainRecord(const RecordType& type);

// Every field back to plain and empty.
void clearRecord(Record& record);

// The record as a dictionary of the fields that hold a value (nested
// records as dictionaries, lists of records as lists, dictionaries of record
// lists as dictionaries of such lists). Secret fields are
// left out unless `includeSecrets`.
Value recordToValue(const Record& record, bool includeSecrets = false);

// One line for logs and the device shell's state listing:
// `UserModel {username: "13800000000", password: (hidden), uid: null, isLogin: true}`.
std::string describe(const Record& record);
// Each field's name with its value as describe() writes it, in field order.
std::vector<std::pair<std::string, std::string>> describeFields(const Record& record);

// Typed view of a record pointer (nullptr when it is of another type).
template <class R>
std::shared_ptr<R> recordCast(const RecordPtr& record) {
    return std::dynamic_pointer_cast<R>(record);
}

}  // namespace platform

#pragma once
// The `state` command's listing: every slot of the global state with the
// fields of the record it holds, one slot a line.

#include <optional>
#include <string>
#include <vector>

namespace pelvar::shell {

std::string stateListing();
// The line of the record `name`; nothing when the state has no such record.
std::optional<std::string> stateRecord(const std::string& name);
// The records' names, for error messages and completion.
std::vector<std::string> stateRecordNames();

}  // namespace pelvar::shell

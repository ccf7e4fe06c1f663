#pragma once
// The `state` command's listing: every slot of the global state as a block,
// the slot's name and record type as its heading, then the record's fields,
// one a line. Blocks are parted by an empty line.
//
//   userModel: UserModel
//     username: "13800000000"
//     password: (hidden)
//     isLogin: true

#include <optional>
#include <string>
#include <vector>

namespace pelvar::shell {

std::string stateListing();
// The block of the record `name`; nothing when the state has no such record.
std::optional<std::string> stateRecord(const std::string& name);
// The records' names, for error messages and completion.
std::vector<std::string> stateRecordNames();

}  // namespace pelvar::shell

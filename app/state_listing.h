#pragma once
// The `state` command's listing: every slot of the global state with the
// fields of the record it holds, one slot a line.

#include <string>

namespace pelvar::shell {

std::string stateListing();

}  // namespace pelvar::shell

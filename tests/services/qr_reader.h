#pragma once
// Reads QR codes in a picture with the zbar library, as a phone's QR reader would.

#include <string>
#include <vector>

namespace services::testing {

// The texts of the QR codes in the PNG or JPEG `picture`; empty when none reads.
std::vector<std::string> readQrCodes(const std::string& picture);

}  // namespace services::testing

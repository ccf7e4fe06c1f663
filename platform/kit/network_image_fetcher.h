#pragma once
// Pictures by http(s) address for the image loader: fetched with the HTTP
// client (shared cookies, certificate checks on), delivered on the main loop.
// The application installs it once at start.

#include <string>

#include "platform/kit/image_loader.h"

namespace platform {

// The fetcher: the reply's body for a 2xx reply to an http(s) address;
// nothing for any other address, status or failure.
ImageLoader::Fetcher networkImageFetcher();

// Installs networkImageFetcher() into ImageLoader::shared().
void installNetworkImageFetcher();

}  // namespace platform

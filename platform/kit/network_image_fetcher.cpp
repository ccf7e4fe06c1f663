/*
 * Builds the image loader's fetcher, a callback that turns down any address that does not parse or
 * whose scheme is not http or https. Any other address goes as a GET through the shared HTTP
 * client, and `done` gets the reply body as bytes, or nothing.
 */
#include "platform/kit/network_image_fetcher.h"

#include <utility>

#include "platform/net/http_client.h"
#include "platform/net/url.h"

namespace platform {

ImageLoader::Fetcher networkImageFetcher() {
    return [](const std::string& url, ImageLoader::FetchDone done) {
        const auto parsed = Url::parse(url);
        if (!parsed || (parsed->scheme != "http" && parsed->scheme != "https")) {
            done(std::nullopt);
            return;
        }
        HttpClient::shared().send(HttpRequest::get(url), [done = std::move(done)](HttpResult result) {
            // The `||` stops at a failed result, so `response` is read only when the request
            // succeeded; 200 through 299 are accepted.
            if (!result.succeeded() || result.response->status < 200 || result.response->status > 299) {
                done(std::nullopt);
                return;
            }
            const std::string& body = result.response->body;
            done(Bytes(body.begin(), body.end()));
        });
    };
}

void installNetworkImageFetcher() { ImageLoader::shared().setFetcher(networkImageFetcher()); }

}  // namespace platform

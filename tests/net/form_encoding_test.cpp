/*
 * Tests the form and address helpers. Form components are percent-encoded, and fields are joined
 * with "=" and "&" in the order given. Pre-encoded strings build the same GET addresses and POST
 * bodies as field lists. The media type is read from Content-Type, and header lookup ignores case.
 * Multipart bodies get their layout and a boundary that avoids the content. Urls are parsed and
 * resolved.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/net/form_encoding.h"
#include "platform/net/http_request.h"
#include "platform/net/http_response.h"
#include "platform/net/url.h"

using namespace platform;

TEST(FormEncodingTest, EncodesEverythingButTheSafeCharacters) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"abcXYZ019-._~/?", "abcXYZ019-._~/?"},
        {"a b", "a%20b"},
        {"a+b=c&d", "a%2Bb%3Dc%26d"},
        {"%E4", "%25E4"},
        {"你", "%E4%BD%A0"},
        {"#:@!$'()*,;[]", "%23%3A%40%21%24%27%28%29%2A%2C%3B%5B%5D"},
        {std::string("\0\x7f", 2), "%00%7F"},
    };
    // Each UTF-8 byte becomes "%" plus upper-case hex. "%" itself is escaped, so "%E4" is encoded
    // again rather than kept. The NUL case is built with an explicit length so the byte survives.
    for (const auto& c : cases) EXPECT_EQ(encodeFormComponent(c.in), c.out) << c.in;
    // Field order is kept as given, and an empty value still gives "e=".
    EXPECT_EQ(encodeForm({{"b", "2"}, {"a k", "1 1"}, {"e", ""}}), "b=2&a%20k=1%201&e=");
}

TEST(FormEncodingTest, EncodedFormsMakeTheSameRequests) {
    const FormFields cases[] = {{}, {{"a", "1"}}, {{"b", "2"}, {"a k", "1 1"}, {"e", ""}}, {{"城市", "北京#1"}}};
    for (const auto& fields : cases) {
        std::string encoded;
        // Appending field by field must give the same string as encodeForm, so the first field
        // gets no leading "&".
        for (const auto& field : fields) appendFormField(encoded, field.name, field.value);
        EXPECT_EQ(encoded, encodeForm(fields));
        for (const char* url : {"http://h/p", "http://h/p?x=0#top"}) {
            // The second address has a query and a fragment. getEncoded must add its string after
            // "x=0" and before "#top", just as get does.
            HttpRequest get = HttpRequest::get(url, fields), getEncoded = HttpRequest::getEncoded(url, encoded);
            EXPECT_EQ(getEncoded.url, get.url) << encoded;
            EXPECT_EQ(getEncoded.method, "GET");
            EXPECT_TRUE(getEncoded.headers.empty());
        }
        HttpRequest post = HttpRequest::formPost("http://h/p", fields);
        HttpRequest postEncoded = HttpRequest::formPostEncoded("http://h/p", encoded);
        EXPECT_EQ(postEncoded.body, post.body);
        EXPECT_EQ(postEncoded.method, "POST");
        // A POST gets exactly one header, its Content-Type, equal to the one formPost sets.
        ASSERT_EQ(postEncoded.headers.size(), 1u);
        EXPECT_EQ(postEncoded.header("Content-Type"), post.header("Content-Type"));
    }
}

TEST(FormEncodingTest, MediaTypeIsComparedWithoutParametersOrCase) {
    struct Case {
        std::optional<std::string> contentType;
        std::string mimeType;
    } cases[] = {
        {"application/json", "application/json"},
        {" Application/JSON ; charset=utf-8", "application/json"},
        {"text/html;charset=gbk", "text/html"},
        {"\t;x=1", ""},
        {std::nullopt, ""},
    };
    for (const auto& c : cases) {
        HttpResponse response;
        // The header name is stored in mixed case, so the lookup must ignore case.
        if (c.contentType) response.headers.push_back({"content-TYPE", *c.contentType});
        EXPECT_EQ(response.mimeType(), c.mimeType) << c.contentType.value_or("(none)");
        // hasMimeType compares the whole type: when Content-Type is missing or only parameters,
        // the type is "" and hasMimeType("") holds. The prefix "application/jso" and the longer
        // "application/json2" never match.
        EXPECT_TRUE(response.hasMimeType(c.mimeType)) << c.contentType.value_or("(none)");
        EXPECT_FALSE(response.hasMimeType("application/jso")) << c.contentType.value_or("(none)");
        EXPECT_FALSE(response.hasMimeType("application/json2")) << c.contentType.value_or("(none)");
    }
}

TEST(FormEncodingTest, GetAppendsToAnExistingQuery) {
    EXPECT_EQ(HttpRequest::get("http://h/p", {{"a", "1"}}).url, "http://h/p?a=1");
    // The new field joins the existing query with "&", and the fragment moves after it.
    EXPECT_EQ(HttpRequest::get("http://h/p?x=0#top", {{"a", "1"}}).url, "http://h/p?x=0&a=1#top");
    // No fields adds no "?".
    EXPECT_EQ(HttpRequest::get("http://h/p", {}).url, "http://h/p");
}

TEST(FormEncodingTest, HeaderNamesMatchInAnyCase) {
    HttpRequest request = HttpRequest::formPost("http://h/p", {});
    request.headers.push_back({"cookie", "a=1"});
    request.headers.push_back({"COOKIE", "b=2"});
    // removeHeader removes both Cookie entries whatever their case. setHeader then replaces the
    // existing Content-Type instead of adding one, so a single header is left.
    request.removeHeader("Cookie");
    request.setHeader("content-type", "text/plain");
    ASSERT_EQ(request.headers.size(), 1u);
    EXPECT_EQ(request.header("CONTENT-TYPE"), "text/plain");

    HttpResponse response;
    response.headers = {{"Set-Cookie", "a=1"}, {"Location", "/x"}, {"set-cookie", "b=2"}, {"Set-Cookie2", "c=3"}};
    // All values of the name come back in order; "Set-Cookie2" is a different name and is left
    // out.
    EXPECT_EQ(response.headerValues("SET-COOKIE"), (std::vector<std::string>{"a=1", "b=2"}));
    EXPECT_TRUE(response.headerValues("Cookie").empty());
}

TEST(FormEncodingTest, MultipartBodyLayout) {
    // A part without a filename gets no filename or Content-Type line. Each part starts with "--"
    // plus the boundary, and the body ends with "--XyZ--" and CRLF.
    auto body = encodeMultipart({{"uid", "42", "", ""}, {"img", "BYTES", "7.jpg", "image/jpg"}}, "XyZ");
    EXPECT_EQ(body.contentType, "multipart/form-data; boundary=XyZ");
    EXPECT_EQ(body.bytes,
              "--XyZ\r\nContent-Disposition: form-data; name=\"uid\"\r\n\r\n42\r\n"
              "--XyZ\r\nContent-Disposition: form-data; name=\"img\"; filename=\"7.jpg\"\r\n"
              "Content-Type: image/jpg\r\n\r\nBYTES\r\n--XyZ--\r\n");
    std::vector<MultipartPart> parts{{"f", "", "", ""}};
    std::string boundary = chooseMultipartBoundary(parts);
    // Once the content holds "--" plus the chosen boundary, a new choice must differ.
    parts[0].content = "--" + boundary;
    EXPECT_NE(chooseMultipartBoundary(parts), boundary);
}

TEST(UrlTest, SplitsAndResolves) {
    // Scheme and host are lower-cased and the explicit port is kept. An http address without port
    // or path gets 80 and "/". A relative address does not parse.
    auto url = Url::parse("HTTPS://Example.TEST:8443/a/b?x=1");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->scheme, "https");
    EXPECT_EQ(url->host, "example.test");
    EXPECT_EQ(url->port, 8443);
    EXPECT_EQ(url->path, "/a/b");
    EXPECT_EQ(url->query, "x=1");
    EXPECT_EQ(Url::parse("http://h")->path, "/");
    EXPECT_EQ(Url::parse("http://h")->port, 80);
    EXPECT_FALSE(Url::parse("/relative"));
    // A relative reference replaces the last segment, one starting with "/" replaces the whole
    // path, and a full address replaces everything.
    EXPECT_EQ(Url::resolve("http://h/a/b", "c"), "http://h/a/c");
    EXPECT_EQ(Url::resolve("http://h/a/b", "/c?d=1"), "http://h/c?d=1");
    EXPECT_EQ(Url::resolve("http://h/a/b", "https://o/x"), "https://o/x");
}

/*
 * Wraps libcurl's easy handles, header lists, URL handles and curl-allocated strings in unique_ptr
 * types whose deleters call the matching libcurl clean-up function.
 */
#pragma once

#include <memory>

#include <curl/curl.h>

namespace net::detail {

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
// Strings that libcurl hands back must be freed with curl_free, not with free or delete.
struct CurlStringDeleter {
    void operator()(char* text) const { curl_free(text); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;
using HeaderList = std::unique_ptr<curl_slist, ListDeleter>;
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;
using CurlString = std::unique_ptr<char, CurlStringDeleter>;

/// libcurl's global set-up, once per process, before the first handle. Any thread.
void initialiseCurlOnce();

} // namespace net::detail

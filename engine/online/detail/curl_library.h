#pragma once
// libcurl, opened the first time a transfer thread needs it rather than by the dynamic
// loader at process start: with the 27 libraries it brings (TLS, Kerberos, LDAP, ...)
// it was about half of the loader's work before main, on every start. Internal to
// engine/online's .cpp files.
#include <curl/curl.h>

#include <string>

namespace sb::detail {

struct CurlLibrary {
    std::string error;  // why it could not be opened; empty when it was
    CURLcode (*global_init)(long) = nullptr;
    CURLM* (*multi_init)() = nullptr;
    CURLMcode (*multi_cleanup)(CURLM*) = nullptr;
    CURLMcode (*multi_wakeup)(CURLM*) = nullptr;
    CURLMcode (*multi_add_handle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multi_remove_handle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multi_perform)(CURLM*, int*) = nullptr;
    CURLMcode (*multi_poll)(CURLM*, struct curl_waitfd[], unsigned int, int, int*) = nullptr;
    CURLMsg* (*multi_info_read)(CURLM*, int*) = nullptr;
    CURL* (*easy_init)() = nullptr;
    void (*easy_cleanup)(CURL*) = nullptr;
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
    const char* (*easy_strerror)(CURLcode) = nullptr;

    bool usable() const { return error.empty(); }
};

// Opened and initialised once, on whichever thread asks first; never closed.
const CurlLibrary& curlLibrary();

}  // namespace sb::detail

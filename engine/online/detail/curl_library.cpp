/*
 * Looks up libcurl's functions at run time and gathers them in one table of pointers. The first
 * call of curlLibrary() fills the table and later calls get the same one, even after a failure, so
 * opening is not tried again. Calling code has to check usable() first, since pointers may be null
 * when error is set.
 */
#include "engine/online/detail/curl_library.h"

#include <dlfcn.h>

namespace sb::detail {

namespace {

CurlLibrary open() {
    CurlLibrary c;
    // The same library the program was built against (its soname).
    void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* why = dlerror();
        c.error = std::string("libcurl cannot be loaded: ") + (why ? why : "unknown reason");
        return c;
    }
    bool complete = true;
    // The field's own type decides the cast, so its signature has to match libcurl's. Only the
    // first missing name is reported.
    auto bind = [&](auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
        if (!fn && complete) {
            complete = false;
            c.error = std::string("libcurl has no ") + name;
        }
    };
    bind(c.global_init, "curl_global_init");
    bind(c.multi_init, "curl_multi_init");
    bind(c.multi_cleanup, "curl_multi_cleanup");
    bind(c.multi_wakeup, "curl_multi_wakeup");
    bind(c.multi_add_handle, "curl_multi_add_handle");
    bind(c.multi_remove_handle, "curl_multi_remove_handle");
    bind(c.multi_perform, "curl_multi_perform");
    bind(c.multi_poll, "curl_multi_poll");
    bind(c.multi_info_read, "curl_multi_info_read");
    bind(c.easy_init, "curl_easy_init");
    bind(c.easy_cleanup, "curl_easy_cleanup");
    bind(c.easy_setopt, "curl_easy_setopt");
    bind(c.easy_getinfo, "curl_easy_getinfo");
    bind(c.easy_strerror, "curl_easy_strerror");
    // Skipped when a name is missing, as global_init itself may then be null.
    if (complete && c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) c.error = "libcurl could not be initialised";
    return c;
}

}  // namespace

const CurlLibrary& curlLibrary() {
    static const CurlLibrary library = open();  // thread-safe once
    return library;
}

}  // namespace sb::detail

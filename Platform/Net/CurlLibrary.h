#pragma once

#include <curl/curl.h>

namespace Engine {

// libcurl's functions, looked up when the first request is sent: linking
// libcurl would load it with OpenSSL, GnuTLS, Kerberos, LDAP and SSH at
// every start, also in the runs that never send anything.
struct CurlLibrary {
  static constexpr const char* SONAME = "libcurl.so.4";

  decltype(&curl_global_init) globalInit = nullptr;
  decltype(&curl_multi_init) multiInit = nullptr;
  decltype(&curl_multi_setopt) multiSetopt = nullptr;
  decltype(&curl_multi_assign) multiAssign = nullptr;
  decltype(&curl_multi_add_handle) multiAddHandle = nullptr;
  decltype(&curl_multi_remove_handle) multiRemoveHandle = nullptr;
  decltype(&curl_multi_socket_action) multiSocketAction = nullptr;
  decltype(&curl_multi_info_read) multiInfoRead = nullptr;
  decltype(&curl_multi_strerror) multiStrerror = nullptr;
  decltype(&curl_multi_cleanup) multiCleanup = nullptr;
  decltype(&curl_easy_init) easyInit = nullptr;
  decltype(&curl_easy_setopt) easySetopt = nullptr;
  decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
  decltype(&curl_easy_pause) easyPause = nullptr;
  decltype(&curl_easy_strerror) easyStrerror = nullptr;
  decltype(&curl_easy_cleanup) easyCleanup = nullptr;
  decltype(&curl_slist_append) slistAppend = nullptr;
  decltype(&curl_slist_free_all) slistFreeAll = nullptr;

  // The library, loaded and initialised on the first call; null (said once
  // in the log) when it is missing or lacks a function.
  static const CurlLibrary* Get();
};

}  // namespace Engine

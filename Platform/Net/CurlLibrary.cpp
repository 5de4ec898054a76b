/*
 * Opens libcurl at run time and fills one process-wide table with its functions, so that callers
 * get either a complete, initialised table or null.
 */
#include "Net/CurlLibrary.h"

#include "App/SharedLibrary.h"

namespace Engine {

namespace {
const CurlLibrary* LoadCurl() {
  // Static, because the pointers bound below lead into the library's code, which has to stay
  // loaded as long as they are used.
  static std::unique_ptr<SharedLibrary> library = SharedLibrary::Open(CurlLibrary::SONAME, "HTTP requests fail");
  if (!library) return nullptr;
  static CurlLibrary curl;
  const SharedLibrary& l = *library;
  bool ok = l.Bind(curl.globalInit, "curl_global_init");
  // With &= every Bind still runs after one has failed, and a single failure leaves ok false.
  ok &= l.Bind(curl.multiInit, "curl_multi_init");
  ok &= l.Bind(curl.multiSetopt, "curl_multi_setopt");
  ok &= l.Bind(curl.multiAssign, "curl_multi_assign");
  ok &= l.Bind(curl.multiAddHandle, "curl_multi_add_handle");
  ok &= l.Bind(curl.multiRemoveHandle, "curl_multi_remove_handle");
  ok &= l.Bind(curl.multiSocketAction, "curl_multi_socket_action");
  ok &= l.Bind(curl.multiInfoRead, "curl_multi_info_read");
  ok &= l.Bind(curl.multiStrerror, "curl_multi_strerror");
  ok &= l.Bind(curl.multiCleanup, "curl_multi_cleanup");
  ok &= l.Bind(curl.easyInit, "curl_easy_init");
  ok &= l.Bind(curl.easySetopt, "curl_easy_setopt");
  ok &= l.Bind(curl.easyGetinfo, "curl_easy_getinfo");
  ok &= l.Bind(curl.easyPause, "curl_easy_pause");
  ok &= l.Bind(curl.easyStrerror, "curl_easy_strerror");
  ok &= l.Bind(curl.easyCleanup, "curl_easy_cleanup");
  ok &= l.Bind(curl.slistAppend, "curl_slist_append");
  ok &= l.Bind(curl.slistFreeAll, "curl_slist_free_all");
  if (!ok) return nullptr;
  // Not thread-safe in libcurl: done here, once, before any handle exists.
  curl.globalInit(CURL_GLOBAL_DEFAULT);
  return &curl;
}
}  // namespace

const CurlLibrary* CurlLibrary::Get() {
  // The initialiser runs once, even when first calls coincide, and a null result is kept too: a
  // failed load is not tried again.
  static const CurlLibrary* curl = LoadCurl();
  return curl;
}

}  // namespace Engine

#include "Net/CurlHttpClient.h"

#include <sys/epoll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string_view>

#include <fmt/format.h>

#include "Net/CurlLibrary.h"
#include "Time/Clock.h"

namespace Engine {

namespace {
int64_t SteadyUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
// At least 1 ms (0 would mean no limit to curl), at most about 23 days: a
// configured infinity or 1e30 s is as good as forever and stays a number.
constexpr size_t LARGE_ANSWER_BYTES = 64u << 10;

long Millis(double seconds) {
  constexpr double MAX_MS = 2e9;
  if (!(seconds > 0)) return 1L;
  const double ms = std::ceil(seconds * 1000.0);
  return ms < MAX_MS ? static_cast<long>(ms) : static_cast<long>(MAX_MS);
}
}  // namespace

struct CurlHttpClient::Transfer {
  const CurlLibrary* curl = nullptr;
  HttpRequestId id = 0;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;
  bool tooLarge = false;
  size_t budget = POLL_BYTES;  // what this Poll may still take in
  bool paused = false;         // stopped at the budget; resumed by the next Poll
  size_t* received = nullptr;  // the client's count for this Poll
  char error[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    if (easy) curl->easyCleanup(easy);
    if (headers) curl->slistFreeAll(headers);
  }

  static size_t OnWrite(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    size_t n = size * count;
    if (t->body.size() + n > MAX_RESPONSE_BYTES) {
      t->tooLarge = true;
      return 0;  // aborts the transfer with a write error
    }
    // The first piece of each Poll is always taken, so a piece larger than
    // the budget cannot stall the transfer.
    if (n > t->budget && t->budget < POLL_BYTES) {
      t->paused = true;
      return CURL_WRITEFUNC_PAUSE;  // curl keeps the piece and hands it over again
    }
    t->budget = n > t->budget ? 0 : t->budget - n;
    *t->received += n;
    // A large answer gets room for the cap at once: doubling would copy
    // megabytes inside one poll, and untouched room costs no memory.
    if (t->body.size() + n > t->body.capacity() && t->body.size() >= LARGE_ANSWER_BYTES)
      t->body.reserve(MAX_RESPONSE_BYTES);
    t->body.append(data, n);
    return n;
  }
};

CurlHttpClient::CurlHttpClient() = default;

CurlHttpClient::CurlHttpClient(const CurlLibrary* curl) : _curl(curl), _looked(true) {}

bool CurlHttpClient::Ready() {
  if (_multi) return true;
  if (!_looked) _curl = CurlLibrary::Get();
  _looked = true;
  if (!_curl) return false;
  _multi = _curl->multiInit();
  if (!_multi) return false;
  _epoll = epoll_create1(EPOLL_CLOEXEC);
  _curl->multiSetopt(_multi, CURLMOPT_SOCKETFUNCTION, &CurlHttpClient::OnSocket);
  _curl->multiSetopt(_multi, CURLMOPT_SOCKETDATA, this);
  _curl->multiSetopt(_multi, CURLMOPT_TIMERFUNCTION, &CurlHttpClient::OnTimer);
  _curl->multiSetopt(_multi, CURLMOPT_TIMERDATA, this);
  return true;
}

CurlHttpClient::~CurlHttpClient() {
  for (auto& [easy, t] : _transfers) _curl->multiRemoveHandle(_multi, easy);
  _transfers.clear();
  if (_multi) _curl->multiCleanup(_multi);
  if (_epoll >= 0) close(_epoll);
}

int CurlHttpClient::OnSocket(CURL* easy, int fd, int what, void* self, void* socketData) {
  (void)easy;
  auto* client = static_cast<CurlHttpClient*>(self);
  if (what == CURL_POLL_REMOVE) {
    epoll_ctl(client->_epoll, EPOLL_CTL_DEL, fd, nullptr);  // may already be closed
    client->_curl->multiAssign(client->_multi, fd, nullptr);
    return 0;
  }
  epoll_event ev{};
  ev.data.fd = fd;
  if (what == CURL_POLL_IN || what == CURL_POLL_INOUT) ev.events |= EPOLLIN;
  if (what == CURL_POLL_OUT || what == CURL_POLL_INOUT) ev.events |= EPOLLOUT;
  if (socketData) {
    epoll_ctl(client->_epoll, EPOLL_CTL_MOD, fd, &ev);
  } else {
    epoll_ctl(client->_epoll, EPOLL_CTL_ADD, fd, &ev);
    client->_curl->multiAssign(client->_multi, fd, client);  // any non-null mark: registered
  }
  return 0;
}

int CurlHttpClient::OnTimer(CURLM* multi, long timeoutMs, void* self) {
  (void)multi;
  auto* client = static_cast<CurlHttpClient*>(self);
  client->_timerDueUs = timeoutMs < 0 ? -1 : SteadyUs() + timeoutMs * 1000;
  return 0;
}

std::string CurlHttpClient::HostOf(std::string_view url) {
  size_t scheme = url.find("://");
  if (scheme == std::string_view::npos) return {};
  std::string_view host = url.substr(scheme + 3);
  host = host.substr(0, host.find_first_of("/?#"));
  if (size_t at = host.rfind('@'); at != std::string_view::npos) host.remove_prefix(at + 1);
  if (host.starts_with('[')) return std::string(host.substr(0, host.find(']') + 1));  // an address
  host = host.substr(0, host.find(':'));
  if (host.ends_with('.')) host.remove_suffix(1);
  std::string lower(host);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}

bool CurlHttpClient::NeverResolves(std::string_view url) {
  const std::string host = HostOf(url);
  return host == "invalid" || host.ends_with(".invalid");
}

void CurlHttpClient::FailAtStart(HttpRequestId id, std::string error) {
  HttpResponse r;
  r.id = id;
  r.error = std::move(error);
  _failedAtStart.push_back(std::move(r));
}

HttpRequestId CurlHttpClient::Send(const HttpRequest& request) {
  const HttpRequestId id = _nextId++;
  // The placeholder addresses of a build with no server (RFC 6761: such a
  // name never resolves) fail as curl would fail them, without loading it.
  if (NeverResolves(request.url)) {
    FailAtStart(id, fmt::format("Could not resolve host: {}", HostOf(request.url)));
    return id;
  }
  if (!Ready()) {
    FailAtStart(id, fmt::format("{} is not available", CurlLibrary::SONAME));
    return id;
  }
  auto t = std::make_unique<Transfer>();
  t->curl = _curl;
  t->id = id;
  CURL* easy = _curl->easyInit();
  t->easy = easy;
  _curl->easySetopt(easy, CURLOPT_URL, request.url.c_str());
  _curl->easySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  _curl->easySetopt(easy, CURLOPT_NOSIGNAL, 1L);
  _curl->easySetopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Millis(request.connectTimeoutSeconds));
  _curl->easySetopt(easy, CURLOPT_TIMEOUT_MS, Millis(request.timeoutSeconds));
  _curl->easySetopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  _curl->easySetopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  _curl->easySetopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  _curl->easySetopt(easy, CURLOPT_ERRORBUFFER, t->error);
  _curl->easySetopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnWrite);
  _curl->easySetopt(easy, CURLOPT_WRITEDATA, t.get());
  _curl->easySetopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(MAX_RESPONSE_BYTES));
  t->received = &_received;
  _curl->easySetopt(easy, CURLOPT_USERAGENT, "InkDojo/" INKDOJO_VERSION);
  for (const auto& h : request.headers) t->headers = _curl->slistAppend(t->headers, h.c_str());
  if (request.method == HttpMethod::Post) {
    // No "Expect: 100-continue" round trip before the body.
    t->headers = _curl->slistAppend(t->headers, "Expect:");
    _curl->easySetopt(easy, CURLOPT_POST, 1L);
    _curl->easySetopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    _curl->easySetopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
  }
  if (t->headers) _curl->easySetopt(easy, CURLOPT_HTTPHEADER, t->headers);

  CURLMcode rc = _curl->multiAddHandle(_multi, easy);
  if (rc != CURLM_OK) {
    FailAtStart(id, _curl->multiStrerror(rc));
    return id;
  }
  _transfers.emplace(easy, std::move(t));
  return id;
}

void CurlHttpClient::Drive(int waitMs) {
  int running = 0;
  epoll_event events[16];
  int n = epoll_wait(_epoll, events, 16, waitMs);
  for (int i = 0; i < n; ++i) {
    int mask = 0;
    if (events[i].events & EPOLLIN) mask |= CURL_CSELECT_IN;
    if (events[i].events & EPOLLOUT) mask |= CURL_CSELECT_OUT;
    if (events[i].events & (EPOLLERR | EPOLLHUP)) mask |= CURL_CSELECT_ERR;
    _curl->multiSocketAction(_multi, events[i].data.fd, mask, &running);
  }
  if (_timerDueUs >= 0 && SteadyUs() >= _timerDueUs) {
    _timerDueUs = -1;  // curl sets the next one from inside the call
    _curl->multiSocketAction(_multi, CURL_SOCKET_TIMEOUT, 0, &running);
  }
}

void CurlHttpClient::Collect(std::vector<HttpResponse>& finished) {
  int left = 0;
  while (CURLMsg* msg = _curl->multiInfoRead(_multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    auto it = _transfers.find(msg->easy_handle);
    if (it == _transfers.end()) continue;
    Transfer& t = *it->second;
    HttpResponse r;
    r.id = t.id;
    long status = 0;
    _curl->easyGetinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    r.status = status;
    if (msg->data.result != CURLE_OK) {
      if (t.tooLarge || msg->data.result == CURLE_FILESIZE_EXCEEDED)
        r.error = fmt::format("response larger than {} bytes", MAX_RESPONSE_BYTES);
      else
        r.error = t.error[0] ? std::string(t.error) : std::string(_curl->easyStrerror(msg->data.result));
    } else if (status < 200 || status >= 300) {
      r.error = fmt::format("HTTP status {}", status);
    } else {
      r.ok = true;
    }
    r.body = std::move(t.body);
    _curl->multiRemoveHandle(_multi, t.easy);
    _transfers.erase(it);
    finished.push_back(std::move(r));
  }
}

void CurlHttpClient::Poll(std::vector<HttpResponse>& finished) {
  if (!_failedAtStart.empty()) {
    for (auto& r : _failedAtStart) finished.push_back(std::move(r));
    _failedAtStart.clear();
  }
  _received = 0;
  if (_transfers.empty()) return;
  Refill(POLL_BYTES);
  Drive(0);
  Collect(finished);
}

void CurlHttpClient::Refill(size_t budget) {
  for (auto& [easy, t] : _transfers) {
    t->budget = budget;
    if (!t->paused) continue;
    t->paused = false;
    // May hand over the kept piece at once, from inside this call.
    _curl->easyPause(easy, CURLPAUSE_CONT);
  }
}

void CurlHttpClient::Flush(double maxSeconds, std::vector<HttpResponse>& finished) {
  const int64_t endUs = Clock::After(SteadyUs(), Clock::ToMicros(std::max(0.0, maxSeconds)));
  Poll(finished);
  while (!_transfers.empty()) {
    // The frames have stopped: the last transfers take in all they can.
    Refill(SIZE_MAX);
    int64_t now = SteadyUs();
    if (now >= endUs) break;
    int64_t waitUs = endUs - now;
    if (_timerDueUs >= 0) waitUs = std::min(waitUs, std::max<int64_t>(0, _timerDueUs - now));
    Drive(static_cast<int>((waitUs + 999) / 1000));
    Collect(finished);
  }
}

}  // namespace Engine

#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace EngineTesting {

// A tiny blocking HTTP/1.1 server on 127.0.0.1 and a free port, on its own
// thread, for tests and benches: one request per connection, answered with a
// fixed status and body, never answered (the connection is held open until
// the server stops), answered with a body of `streamBytes` made on the fly
// (100 MB costs no memory), or trickled one byte every `trickleMs`. It
// counts the bytes it got out, so a test can tell where a client stopped
// reading. Nothing leaves the loopback interface.
class LocalHttpServer {
 public:
  struct Request {
    std::string method;
    std::string target;  // path and query as sent
    std::vector<std::string> headers;
    std::string body;

    std::string Header(const std::string& name) const {
      for (const auto& h : headers) {
        if (h.size() <= name.size() || h[name.size()] != ':') continue;
        if (strncasecmp(h.c_str(), name.c_str(), name.size()) != 0) continue;
        size_t v = h.find_first_not_of(' ', name.size() + 1);
        return v == std::string::npos ? std::string() : h.substr(v);
      }
      return {};
    }
  };

  enum class Mode { Answer, NeverAnswer, Stream, Trickle };

  struct Behaviour {
    Mode mode = Mode::Answer;
    int status = 200;
    std::string body = "{}";
    size_t streamBytes = 0;     // Stream: the body's length
    int trickleMs = 50;         // Trickle: the pause after each byte of the reply
    bool declareLength = true;  // Stream: false sends no Content-Length, the end is the close
  };

  explicit LocalHttpServer(Mode mode = Mode::Answer, int status = 200, std::string body = "{}")
      : LocalHttpServer(Behaviour{mode, status, std::move(body)}) {}

  explicit LocalHttpServer(Behaviour behaviour)
      : _mode(behaviour.mode),
        _status(behaviour.status),
        _body(std::move(behaviour.body)),
        _streamBytes(behaviour.streamBytes),
        _trickleMs(behaviour.trickleMs),
        _declareLength(behaviour.declareLength) {
    _listen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    setsockopt(_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    bind(_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(_listen, 64);
    socklen_t len = sizeof addr;
    getsockname(_listen, reinterpret_cast<sockaddr*>(&addr), &len);
    _port = ntohs(addr.sin_port);
    _thread = std::thread([this] { Run(); });
  }

  ~LocalHttpServer() {
    _stop = true;
    _thread.join();
    for (int fd : _held) close(fd);
    close(_listen);
  }

  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  int port() const { return _port; }
  std::string Url(const std::string& path = "") const { return "http://127.0.0.1:" + std::to_string(_port) + path; }

  std::vector<Request> Requests() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _requests;
  }
  size_t RequestCount() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _requests.size();
  }
  // Bytes of replies written to the sockets so far.
  size_t BytesSent() const { return _bytesSent; }

  // A port nothing listens on: bound once, then released.
  static int ClosedPort() {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
  }

 private:
  void Run() {
    while (!_stop) {
      pollfd p{_listen, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      int fd = accept4(_listen, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      Request r;
      bool complete = ReadRequest(fd, r);
      if (complete) {
        std::lock_guard<std::mutex> lock(_mutex);
        _requests.push_back(r);
      }
      if (_mode == Mode::NeverAnswer) {
        _held.push_back(fd);
        continue;
      }
      const size_t length = _mode == Mode::Stream ? _streamBytes : _body.size();
      std::string head = "HTTP/1.1 ";
      head.append(std::to_string(_status)).append(" ").append(Reason(_status)).append("\r\n");
      head.append("Content-Type: application/json\r\n");
      if (_mode != Mode::Stream || _declareLength) head.append("Content-Length: ").append(std::to_string(length));
      head.append("\r\nConnection: close\r\n\r\n");
      if (_mode == Mode::Stream) {
        if (SendAll(fd, head.data(), head.size())) {
          const std::string chunk(64 * 1024, 'x');
          for (size_t left = _streamBytes; left > 0 && !_stop;) {
            const size_t n = std::min(left, chunk.size());
            if (!SendAll(fd, chunk.data(), n)) break;
            left -= n;
          }
        }
      } else if (_mode == Mode::Trickle) {
        const std::string reply = head + _body;
        for (size_t i = 0; i < reply.size() && !_stop; ++i) {
          if (!SendAll(fd, &reply[i], 1)) break;
          for (int waited = 0; waited < _trickleMs && !_stop; waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
      } else {
        const std::string reply = head + _body;
        SendAll(fd, reply.data(), reply.size());
      }
      close(fd);
    }
  }

  // Writes without ever blocking the thread for long, so the server stops
  // on time even when the client has stopped reading; false when the client
  // has gone (or the server is stopping).
  bool SendAll(int fd, const char* data, size_t size) {
    while (size > 0) {
      if (_stop) return false;
      pollfd p{fd, POLLOUT, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      if (p.revents & (POLLERR | POLLHUP)) return false;
      ssize_t n = send(fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
        return false;
      }
      _bytesSent += static_cast<size_t>(n);
      data += n;
      size -= static_cast<size_t>(n);
    }
    return true;
  }

  bool ReadRequest(int fd, Request& r) {
    std::string data;
    char buf[4096];
    size_t headerEnd = std::string::npos;
    size_t contentLength = 0;
    while (!_stop) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      ssize_t n = recv(fd, buf, sizeof buf, 0);
      if (n <= 0) return false;
      data.append(buf, static_cast<size_t>(n));
      if (headerEnd == std::string::npos) {
        headerEnd = data.find("\r\n\r\n");
        if (headerEnd == std::string::npos) continue;
        ParseHead(data.substr(0, headerEnd), r);
        std::string cl = r.Header("Content-Length");
        contentLength = cl.empty() ? 0 : std::stoul(cl);
      }
      if (data.size() >= headerEnd + 4 + contentLength) {
        r.body = data.substr(headerEnd + 4, contentLength);
        return true;
      }
    }
    return false;
  }

  static void ParseHead(const std::string& head, Request& r) {
    size_t lineEnd = head.find("\r\n");
    std::string first = head.substr(0, lineEnd);
    size_t s1 = first.find(' '), s2 = first.find(' ', s1 + 1);
    r.method = first.substr(0, s1);
    r.target = first.substr(s1 + 1, s2 - s1 - 1);
    size_t at = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
    while (at < head.size()) {
      size_t e = head.find("\r\n", at);
      if (e == std::string::npos) e = head.size();
      r.headers.push_back(head.substr(at, e - at));
      at = e + 2;
    }
  }

  static const char* Reason(int status) {
    switch (status) {
      case 200: return "OK";
      case 404: return "Not Found";
      case 500: return "Internal Server Error";
      default: return "Status";
    }
  }

  Mode _mode;
  int _status;
  std::string _body;
  size_t _streamBytes = 0;
  int _trickleMs = 50;
  bool _declareLength = true;
  std::atomic<size_t> _bytesSent{0};
  int _listen = -1;
  int _port = 0;
  std::atomic<bool> _stop{false};
  std::thread _thread;
  std::vector<int> _held;  // server thread only, until joined
  mutable std::mutex _mutex;
  std::vector<Request> _requests;
};

}  // namespace EngineTesting

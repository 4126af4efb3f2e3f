/*
 * Gives network tests a real peer on the loopback address. LocalSocket binds a port chosen by the
 * system; LocalHttpServer accepts on such a socket from its own thread, one connection at a time,
 * records the path and sends back the handler's bytes. The handler runs on that thread, so
 * whatever it captures must outlive the server. Both waiting loops poll for 20 ms at a time and
 * then look at stop_, which lets the destructor join soon.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine::testing {

// A socket on 127.0.0.1 with an ephemeral port. Listening is optional: a bound socket that
// does not listen makes connections to its port fail as refused.
class LocalSocket {
 public:
  // Port 0 asks the system for a free port, and getsockname then reads which one it chose. If bind
  // or listen fails, port_ stays 0.
  explicit LocalSocket(bool listening) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
      return;
    if (listening && ::listen(fd_, 16) != 0)
      return;
    socklen_t length = sizeof(address);
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  // A copy would close the same descriptor a second time.
  LocalSocket(const LocalSocket&) = delete;
  LocalSocket& operator=(const LocalSocket&) = delete;
  ~LocalSocket() {
    if (fd_ >= 0)
      ::close(fd_);
  }

  int Fd() const { return fd_; }
  int Port() const { return port_; }
  std::string Url(const std::string& path = "/") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// Answers each connection with the raw bytes the handler returns for the request path, then
// closes it. Runs on its own thread until destroyed.
class LocalHttpServer {
 public:
  using Handler = std::function<std::string(const std::string& path)>;

  explicit LocalHttpServer(Handler handler)
      : handler_(std::move(handler)), thread_([this] { Serve(); }) {}
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;
  ~LocalHttpServer() {
    stop_ = true;
    // Serve uses the other members, so it must have ended before they are destroyed; destroying a
    // thread that is still joinable would also terminate the program.
    thread_.join();
  }

  std::string Url(const std::string& path = "/") const { return socket_.Url(path); }

  std::vector<std::string> Paths() const {
    std::lock_guard lock(mutex_);
    return paths_;
  }

  // A plain answer with the given status line, extra header lines and body.
  static std::string Response(const std::string& statusLine, const std::string& headers,
                              const std::string& body) {
    // Each line in headers must end with its own \r\n, since the next header follows directly.
    return "HTTP/1.1 " + statusLine + "\r\n" + headers +
           "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
           body;
  }

 private:
  void Serve() {
    while (!stop_) {
      pollfd waiting{socket_.Fd(), POLLIN, 0};
      // A bare accept would block with no client, and the destructor's join would never return.
      if (::poll(&waiting, 1, 20) <= 0)
        continue;
      const int client = ::accept(socket_.Fd(), nullptr, nullptr);
      if (client < 0)
        continue;
      const std::string path = ReadRequestPath(client);
      {
        // The lock covers just the append, so Paths need not wait while the handler runs.
        std::lock_guard lock(mutex_);
        paths_.push_back(path);
      }
      const std::string reply = handler_(path);
      std::size_t sent = 0;
      // send may take part of the data, so the loop goes on from where it stopped. MSG_NOSIGNAL
      // keeps a client that hung up from raising SIGPIPE. An empty reply skips the loop and the
      // connection simply closes.
      while (sent < reply.size()) {
        const ssize_t n = ::send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
          break;
        sent += static_cast<std::size_t>(n);
      }
      ::close(client);
    }
  }

  std::string ReadRequestPath(int client) {
    std::string request;
    char buffer[1024];
    // A request can arrive in pieces, so the blank line that ends the headers is searched for in
    // all the text so far.
    while (request.find("\r\n\r\n") == std::string::npos && !stop_) {
      pollfd readable{client, POLLIN, 0};
      if (::poll(&readable, 1, 20) <= 0)
        continue;
      const ssize_t n = ::recv(client, buffer, sizeof(buffer), 0);
      if (n <= 0)
        break;
      request.append(buffer, static_cast<std::size_t>(n));
    }
    // "GET /path HTTP/1.1"
    const auto first = request.find(' ');
    // When no blank was found, first + 1 wraps to 0, which is harmless because the check below
    // returns an empty path.
    const auto second = request.find(' ', first + 1);
    if (first == std::string::npos || second == std::string::npos)
      return {};
    return request.substr(first + 1, second - first - 1);
  }

  LocalSocket socket_{true};
  Handler handler_;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<std::string> paths_;
  // Declared last so that it starts after the members Serve uses have been initialised.
  std::thread thread_;
};

}  // namespace engine::testing

#pragma once

#include "core/assets.hpp"
#include "core/command_router.hpp"
#include "core/result.hpp"

#include <cstddef>
#include <memory>
#include <string>

namespace noctavo::dev {

struct DevServerOptions {
    int port = 0; // 0 lets the system pick a free one
    std::string token;
    // Each open keep-alive connection holds one worker while it waits for its next
    // request, so the pool is sized for a few browsers' worth of connections.
    std::size_t threads = 32;
};

// The loopback transport: serves the embedded interface and runs router commands posted
// to /ipc/<command>. Bound to 127.0.0.1 only; a request must name the server's own
// address in Host (and Origin, when present) and carry the token to reach a command.
class DevServer {
  public:
    // Binds the socket, so the port is known (and taken) before anything is printed.
    // The router and the table must outlive the server.
    static Result<std::unique_ptr<DevServer>>
    bind(const CommandRouter& router, const AssetTable& assets, DevServerOptions options);
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    int port() const;
    // The address that logs a browser in: http://127.0.0.1:PORT/?token=T
    std::string loginUrl() const;

    // Serves on the calling thread until stop().
    Result<void> run();
    // Serves on a background thread; returns once requests are being accepted.
    Result<void> start();
    // Safe from any thread; the destructor calls it too.
    void stop();

  private:
    struct State;
    // Only bind() can name the key, so only it constructs; make_unique still works.
    struct Key {
        explicit Key() = default;
    };

  public:
    DevServer(Key, std::unique_ptr<State> state);

  private:
    std::unique_ptr<State> state_;
};

// 32 random bytes as 64 hex digits.
Result<std::string> randomToken();

} // namespace noctavo::dev

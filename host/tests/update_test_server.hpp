/*
 * Answers HTTP requests from a table that the test fills, so downloads can be made to fail in
 * chosen ways. The constructor binds a port and returns once a background thread is serving; put()
 * then adds or replaces entries, and url() builds the address to request. The handler looks up the
 * path under the mutex, copies the entry and sends it without the lock. The destructor stops the
 * server and joins the thread.
 */
#pragma once

#include <chrono>
#include <httplib.h>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace noctavo::testing {

// A plain-http server on loopback that serves whatever a test puts at a path: a body with a
// status, a body that stops short of its declared length, a redirect, or a stall.
class UpdateTestServer {
  public:
    // One prepared reply. A redirect wins over the other settings, and a stall wins over a cut.
    struct Answer {
        int status = 200;
        std::string body;
        // Bytes actually sent before the connection is dropped; npos sends all.
        std::size_t cutAfter = std::string::npos;
        std::string redirectTo;
        // Zero means no stall.
        std::chrono::milliseconds stallAfterHalf{0};

        static Answer ok(std::string body) { return with(200, std::move(body)); }
        static Answer with(int status, std::string body) {
            Answer answer;
            answer.status = status;
            answer.body = std::move(body);
            return answer;
        }
        static Answer cut(std::string body, std::size_t after) {
            Answer answer = ok(std::move(body));
            answer.cutAfter = after;
            return answer;
        }
        static Answer stalled(std::string body, std::chrono::milliseconds stall) {
            Answer answer = ok(std::move(body));
            answer.stallAfterHalf = stall;
            return answer;
        }
        static Answer redirect(std::string to) {
            Answer answer;
            answer.redirectTo = std::move(to);
            return answer;
        }
    };

    UpdateTestServer() {
        server_.Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
            Answer answer;
            {
                // Requests run on the server's threads while the test may call put(). The lock
                // ends with this block, so a stalled reply does not hold up put().
                std::lock_guard lock(mutex_);
                const auto found = answers_.find(request.path);
                if (found == answers_.end()) {
                    response.status = 404;
                    response.set_content("not found", "text/plain");
                    return;
                }
                answer = found->second;
            }
            if (!answer.redirectTo.empty()) {
                response.set_redirect(answer.redirectTo);
                return;
            }
            response.status = answer.status;
            if (answer.cutAfter == std::string::npos && answer.stallAfterHalf.count() == 0) {
                response.set_content(answer.body, "application/octet-stream");
                return;
            }
            // Declares the full body size up front, so a client can tell that a cut body is
            // incomplete.
            response.set_content_provider(
                answer.body.size(), "application/octet-stream",
                [answer](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                    const char* data = answer.body.data();
                    if (answer.stallAfterHalf.count() > 0) {
                        // For 10 bytes the first call sends 5; the next comes with offset 5,
                        // sleeps, then sends the other 5.
                        const std::size_t half = answer.body.size() / 2;
                        if (offset == 0) {
                            sink.write(data, half);
                            return true;
                        }
                        std::this_thread::sleep_for(answer.stallAfterHalf);
                        sink.write(data + offset, answer.body.size() - offset);
                        return true;
                    }
                    // A cut beyond the end is clipped to the body size.
                    sink.write(data, std::min(answer.cutAfter, answer.body.size()));
                    return false; // drops the connection short of the declared length
                });
        });
        // The system picks a free port, which is known before the thread starts to listen.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Without this wait a test could send its request before the server is listening.
        while (!server_.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~UpdateTestServer() {
        // Stopping first makes listen_after_bind() return; joining first would wait forever.
        server_.stop();
        thread_.join();
    }
    UpdateTestServer(const UpdateTestServer&) = delete;
    UpdateTestServer& operator=(const UpdateTestServer&) = delete;

    void put(const std::string& path, Answer answer) {
        std::lock_guard lock(mutex_);
        answers_[path] = std::move(answer);
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

  private:
    httplib::Server server_;
    std::mutex mutex_;
    std::map<std::string, Answer> answers_;
    int port_ = 0;
    std::thread thread_;
};

} // namespace noctavo::testing

/*
 * Serves one request per connection, picking the reply by path, so that a client can be tested
 * against good answers, redirects, delays and silence. The constructor opens the port and fills
 * the routes before it starts the accept thread; that thread hands each connection to a worker,
 * which reads the request, copies its route under the lock, runs it unlocked and sends the reply.
 * One mutex guards the routes, counts, workers and stop flag. Waits for connections and input are
 * 20 ms polls, and delayed replies wait on a condition variable, so both notice a stop. The
 * destructor joins the acceptor before the workers, because the acceptor is what adds them.
 */
#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for tests: one thread accepts, one thread per connection
// answers. Header-only so every test program can start one.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine_test {

struct TestRequest {
    std::string method;
    // The target as it stood in the request line, with the query still attached.
    std::string path;
    // A header sent twice keeps its last value, since the parser assigns by name.
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
};

struct TestReply {
    int status = 200;
    std::string body;
    // Pairs rather than a map, so the order is kept and a name may appear twice. Content-Length
    // and Connection are added when the reply is sent and do not belong here.
    std::vector<std::pair<std::string, std::string>> headers;
    // Waits this long before answering (cut short when the server stops).
    double delaySeconds = 0.0;
    // Never answers; the connection stays open until the server stops.
    bool silent = false;
};

class TestHttpServer {
public:
    using Route = std::function<TestReply(const TestRequest&)>;

    // Routes every test may use: /hello, /echo (method, X-Test header and body back), /slow
    // (answers after 30 s), /silent, /redirect (to /hello), /loop (to itself), /missing (404).
    TestHttpServer() {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        if (m_listener < 0) throw std::runtime_error("test server: no socket");
        int yes = 1;
        ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free port, so servers in parallel tests do not collide.
        // The number is read back with getsockname after the bind.
        addr.sin_port = 0;
        // A constructor that throws gets no destructor call, so the socket has to be closed by
        // hand on this path.
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(m_listener, 64) != 0) {
            ::close(m_listener);
            throw std::runtime_error("test server: cannot listen on 127.0.0.1");
        }
        socklen_t len = sizeof addr;
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);

        SetRoute("/hello", [](const TestRequest&) { return TestReply{200, "hello", {{"X-Greeting", "hi"}}}; });
        SetRoute("/echo", [](const TestRequest& r) {
            auto it = r.headers.find("x-test");
            return TestReply{200, r.method + "|" + (it == r.headers.end() ? "" : it->second) + "|" + r.body, {}};
        });
        // The 30 seconds are there to outlast a client's time-out; the wait ends early when the
        // server is destroyed.
        SetRoute("/slow", [](const TestRequest&) {
            TestReply reply{200, "late", {}};
            reply.delaySeconds = 30.0;
            return reply;
        });
        SetRoute("/silent", [](const TestRequest&) {
            TestReply reply;
            reply.silent = true;
            return reply;
        });
        SetRoute("/redirect", [](const TestRequest&) { return TestReply{302, "", {{"Location", "/hello"}}}; });
        SetRoute("/loop", [](const TestRequest&) { return TestReply{302, "", {{"Location", "/loop"}}}; });
        SetRoute("/missing", [](const TestRequest&) { return TestReply{404, "not here", {}}; });

        // Started last, so the port and the built-in routes are in place before the first
        // connection is served.
        m_acceptor = std::thread([this] { AcceptLoop(); });
    }

    ~TestHttpServer() {
        {
            // The flag is set under the mutex that the waiting workers use. Otherwise a worker
            // could test the flag, miss the notify and then go to sleep.
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        // Once the acceptor has ended, no new worker can appear and the list taken below is
        // complete.
        if (m_acceptor.joinable()) m_acceptor.join();
        std::vector<std::thread> workers;
        {
            // The list is moved out and joined without the lock, because workers need the same
            // mutex to finish; joining while holding it would deadlock.
            std::lock_guard lock(m_mutex);
            workers.swap(m_workers);
        }
        for (auto& w : workers) w.join();
        ::close(m_listener);
    }

    // The threads hold a pointer to this object, so it must stay where it was built.
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    // May be called while the server runs, and replaces an earlier route for the path. A request
    // that has already copied its route still finishes with the old one.
    void SetRoute(const std::string& path, Route route) {
        std::lock_guard lock(m_mutex);
        m_routes[path] = std::move(route);
    }

    int port() const { return m_port; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    // Counts by the exact path, query included, so "/hello?a=1" is not part of the count for
    // "/hello". The count goes up before the route runs, so silent and unrouted requests are in it
    // too.
    int RequestCount(const std::string& path) const {
        std::lock_guard lock(m_mutex);
        auto it = m_counts.find(path);
        return it == m_counts.end() ? 0 : it->second;
    }

    // A local port that nothing listens on: connecting to it is refused.
    static int ClosedPort() {
        // Binding to port 0 makes the system name a free port; the socket is closed again without
        // ever listening.
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
        ::close(s);
        return ntohs(addr.sin_port);
    }

private:
    bool Stopping() {
        std::lock_guard lock(m_mutex);
        return m_stopping;
    }

    void AcceptLoop() {
        while (!Stopping()) {
            pollfd p{m_listener, POLLIN, 0};
            // Both a time-out (0) and an error (-1) lead back to the check of the stop flag, at
            // most about 20 ms later.
            if (::poll(&p, 1, 20) <= 0) continue;
            const int client = ::accept(m_listener, nullptr, nullptr);
            if (client < 0) continue;
            std::lock_guard lock(m_mutex);
            // The worker may start before this line is done, but it waits at its first use of the
            // mutex. The socket is captured by value, and from here on the worker closes it.
            m_workers.emplace_back([this, client] { Serve(client); });
        }
    }

    // Reads one request; false when the client went away or the server stops.
    bool Read(int client, TestRequest& request) {
        std::string data;
        // Stays npos until the blank line after the headers has arrived; the body length is
        // unknown until then.
        size_t headerEnd = std::string::npos;
        size_t contentLength = 0;
        char buffer[4096];
        while (true) {
            // The 4 is the length of the "\r\n\r\n" that ends the head. With a head of 40 bytes
            // and a Content-Length of 5, reading goes on until 49 bytes are there.
            if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + contentLength) break;
            if (Stopping()) return false;
            pollfd p{client, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) return false;
            data.append(buffer, static_cast<size_t>(n));
            // Searches all the data received so far, not just the new piece, because the blank
            // line may be split between two reads.
            if (headerEnd == std::string::npos && (headerEnd = data.find("\r\n\r\n")) != std::string::npos) {
                ParseHead(data.substr(0, headerEnd), request);
                auto it = request.headers.find("content-length");
                if (it != request.headers.end()) contentLength = std::stoul(it->second);
            }
        }
        // Bytes past the declared length are cut off; without a Content-Length the body is empty.
        request.body = data.substr(headerEnd + 4, contentLength);
        return true;
    }

    // Splits the first line at its first two spaces. For "GET /a HTTP/1.1" they are at 3 and 6, so
    // the method is "GET" and the path is the 2 characters from position 4, "/a".
    static void ParseHead(const std::string& head, TestRequest& request) {
        size_t lineEnd = head.find("\r\n");
        const std::string first = head.substr(0, lineEnd);
        const size_t a = first.find(' ');
        const size_t b = first.find(' ', a + 1);
        request.method = first.substr(0, a);
        request.path = first.substr(a + 1, b - a - 1);
        while (lineEnd != std::string::npos) {
            const size_t start = lineEnd + 2;
            lineEnd = head.find("\r\n", start);
            const std::string line = head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
            const size_t colon = line.find(':');
            // Skipping is fine for the loop, since lineEnd has already moved on to the next line.
            if (colon == std::string::npos) continue;
            std::string name = line.substr(0, colon);
            // The character is taken as unsigned because tolower is undefined for negative values.
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            std::string value = line.substr(colon + 1);
            // If the value is blank, the search gives npos and the whole text is erased.
            value.erase(0, value.find_first_not_of(' '));
            request.headers[name] = value;
        }
    }

    static const char* Reason(int status) {
        switch (status) {
            case 200: return "OK";
            case 204: return "No Content";
            case 302: return "Found";
            case 401: return "Unauthorized";
            case 404: return "Not Found";
            case 500: return "Internal Server Error";
            default: return "Status";
        }
    }

    void Serve(int client) {
        TestRequest request;
        if (Read(client, request)) {
            Route route;
            {
                std::lock_guard lock(m_mutex);
                ++m_counts[request.path];
                // The exact path goes first, so a route registered with its query wins over the
                // plain one.
                auto it = m_routes.find(request.path);
                // A route without a query also answers the path with one (the query stays in
                // request.path for the route to read).
                if (it == m_routes.end()) it = m_routes.find(request.path.substr(0, request.path.find('?')));
                if (it != m_routes.end()) route = it->second;
            }
            // Runs without the lock, so a route may call back into the server, for example to read
            // a count. Two connections can run the same route at once, so state that it captures
            // needs its own protection.
            TestReply reply = route ? route(request) : TestReply{404, "no route", {}};
            {
                std::unique_lock lock(m_mutex);
                if (reply.silent) {
                    // Waiting releases the mutex, so other connections are served meanwhile.
                    m_wake.wait(lock, [this] { return m_stopping; });
                } else if (reply.delaySeconds > 0.0) {
                    m_wake.wait_for(lock, std::chrono::duration<double>(reply.delaySeconds), [this] { return m_stopping; });
                }
            }
            // A delay cut short by the stop must not send its reply early.
            if (!reply.silent && !Stopping()) {
                std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) + "\r\n";
                for (const auto& [name, value] : reply.headers) out += name + ": " + value + "\r\n";
                // The length tells the client where the body ends, and "Connection: close" that
                // this connection takes no second request.
                out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n" + reply.body;
                size_t sent = 0;
                while (sent < out.size()) {
                    // One send may take just a part, hence the loop and the offset. MSG_NOSIGNAL
                    // turns a client that has gone away into an error return instead of a signal
                    // that would end the test program.
                    const ssize_t n = ::send(client, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
                    if (n <= 0) break;
                    sent += static_cast<size_t>(n);
                }
            }
        }
        ::shutdown(client, SHUT_RDWR);
        ::close(client);
    }

    int m_listener = -1;
    int m_port = 0;
    // Mutable so that the const count can lock it.
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::map<std::string, Route> m_routes;
    std::map<std::string, int> m_counts;
    // Finished threads stay in the list until the destructor joins them.
    std::vector<std::thread> m_workers;
    std::thread m_acceptor;
    bool m_stopping = false;
};

}  // namespace engine_test

/*
 * Runs a scripted HTTP server for tests on its own threads. The constructor binds a loopback
 * listener, installs a 404 answer and starts acceptLoop, which gives each connection a thread
 * running serve. serve reads and records the request under mutex_, then either waits for
 * destruction (hang) or runs a copy of the current answer_ outside the lock. The respond methods
 * swap answer_ under the same mutex, so a new script applies to connections served after the swap.
 * The destructor sets stopped_, wakes hung connections and the blocked accept, then joins every
 * thread.
 */
#include "support/LoopbackServer.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/TestEnvironment.h"

namespace testing_support {
namespace {

bool sendAll(int socket, std::string_view data) {
    while (!data.empty()) {
        // MSG_NOSIGNAL turns a peer that has gone into a failed send instead of SIGPIPE; the false
        // result is what ends streamForever.
        const auto sent = ::send(socket, data.data(), data.size(), MSG_NOSIGNAL);
        if (sent <= 0) {
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

std::string readHead(int socket) {
    std::string head;
    char buffer[4096];
    // Stops at the blank line ending the head, at 64 KiB, or when the peer closes; body bytes read
    // along with the head are kept but ignored.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 64 * 1024) {
        const auto received = ::recv(socket, buffer, sizeof buffer, 0);
        if (received <= 0) {
            break;
        }
        head.append(buffer, static_cast<std::size_t>(received));
    }
    return head;
}

std::string percentDecoded(std::string_view text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A '%' needs two characters after it to be decoded; "a%2Cb+c" gives "a,b c", while a
        // trailing "%4" is copied as it stands.
        if (text[i] == '%' && i + 2 < text.size()) {
            result += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            result += text[i] == '+' ? ' ' : text[i];
        }
    }
    return result;
}

std::multimap<std::string, std::string> parseQuery(std::string_view query) {
    std::multimap<std::string, std::string> params;
    while (!query.empty()) {
        // find gives npos for the last pair, so min makes it run to the end, and remove_prefix
        // then empties the query; "a=1&b&a=2" keeps a→1 and a→2 and skips b, which has no '='.
        const auto end = std::min(query.find('&'), query.size());
        const auto pair = query.substr(0, end);
        const auto equals = pair.find('=');
        if (equals != std::string_view::npos) {
            params.emplace(percentDecoded(pair.substr(0, equals)), percentDecoded(pair.substr(equals + 1)));
        }
        query.remove_prefix(std::min(end + 1, query.size()));
    }
    return params;
}

SeenRequest parseRequest(const std::string& head) {
    SeenRequest request;
    std::istringstream lines(head);
    std::string method, target, line;
    lines >> method >> target;
    // Discards the rest of the request line, the protocol version, so the header loop starts on
    // the first field.
    std::getline(lines, line);
    const auto question = target.find('?');
    request.path = target.substr(0, question);
    if (question != std::string::npos) {
        request.params = parseQuery(std::string_view(target).substr(question + 1));
    }
    // Header lines end in "\r" because getline splits only on '\n'; the blank line is therefore
    // "\r". A repeated field keeps its last value.
    while (std::getline(lines, line) && line != "\r") {
        const auto colon = line.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        std::string name = line.substr(0, colon);
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(' '));
        value.erase(value.find_last_not_of("\r ") + 1);
        request.headers[name] = value;
    }
    return request;
}

std::string statusLine(int status, const std::string& contentType = "application/json") {
    // Only the status line and content type; each answer appends its own length, connection and
    // body fields.
    return "HTTP/1.1 " + std::to_string(status) + " Scripted\r\nContent-Type: " + contentType + "\r\n";
}

} // namespace

std::string combinedAnswer(const std::vector<std::string>& bodies) {
    if (bodies.size() < 2) {
        return bodies.empty() ? std::string() : bodies.front();
    }
    // ordered_json keeps members in the order met; bodies {"a":1} and {"a":2,"b":3} give
    // {"a":1,"b":3}.
    auto combined = nlohmann::ordered_json::object();
    for (const auto& body : bodies) {
        const auto parsed = nlohmann::ordered_json::parse(body, nullptr, false);
        if (!parsed.is_object()) {
            return body;
        }
        for (const auto& [key, value] : parsed.items()) {
            if (!combined.contains(key)) {
                combined[key] = value;
            }
        }
    }
    return combined.dump();
}

std::string fixture(const std::string& path) {
    std::ifstream file(fixturesDirectory() / path, std::ios::binary);
    // A missing fixture records a test failure but returns an empty text, so the test goes on.
    EXPECT_TRUE(file.good()) << "missing fixture " << path;
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

LoopbackServer::LoopbackServer(std::string fixtureFolder) : fixtureFolder_(std::move(fixtureFolder)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port, which getsockname then reads back.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // No acceptor thread is started, so port_ stays 0.
        ADD_FAILURE() << "cannot listen on loopback";
        return;
    }
    port_ = ntohs(address.sin_port);
    // Requests arriving before any script get 404 with an empty body.
    respond(404, "");
    acceptor_ = std::thread([this] { acceptLoop(); });
}

LoopbackServer::~LoopbackServer() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so that hung serve calls and acceptLoop see it consistently with
        // their own checks.
        stopped_ = true;
    }
    stopping_.notify_all();
    ::shutdown(listener_, SHUT_RDWR); // wakes the blocked accept()
    // The acceptor is joined first because it is the only thread adding to connections_.
    if (acceptor_.joinable()) {
        acceptor_.join();
    }
    for (auto& connection : connections_) {
        connection.join();
    }
    ::close(listener_);
}

std::string LoopbackServer::baseURL() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

void LoopbackServer::respond(int status, std::string body, std::string contentType) {
    std::lock_guard lock(mutex_);
    // Any new script ends a hang for requests that come after it.
    hang_ = false;
    answer_ = [status, body = std::move(body), contentType = std::move(contentType)](int socket, const SeenRequest&) {
        sendAll(socket, statusLine(status, contentType) + "Content-Length: " + std::to_string(body.size()) +
                            "\r\nConnection: close\r\n\r\n" + body);
    };
}

std::string LoopbackServer::fixturePath(const std::string& name) const {
    return fixtureFolder_.empty() ? name : fixtureFolder_ + "/" + name;
}

void LoopbackServer::respondWithFixture(const std::string& name, int status) {
    respond(status, fixture(fixturePath(name)));
}

void LoopbackServer::respondByParameter(const std::vector<std::pair<std::string, std::string>>& fixtures) {
    // Fixtures are read once, when scripting, not on each request.
    std::vector<std::pair<std::string, std::string>> bodies;
    for (const auto& [parameter, name] : fixtures) {
        bodies.emplace_back(parameter, fixture(fixturePath(name)));
    }
    std::lock_guard lock(mutex_);
    hang_ = false;
    answer_ = [bodies = std::move(bodies)](int socket, const SeenRequest& request) {
        std::vector<std::string> matching;
        for (const auto& [parameter, body] : bodies) {
            if (request.params.count(parameter) != 0) {
                matching.push_back(body);
            }
        }
        // Matching bodies follow the order of the list, so on a shared key the earliest listed
        // fixture wins; none matching gives 400 with an empty body.
        const int status = matching.empty() ? 400 : 200;
        const std::string body = combinedAnswer(matching);
        sendAll(socket, statusLine(status) + "Content-Length: " + std::to_string(body.size()) +
                            "\r\nConnection: close\r\n\r\n" + body);
    };
}

void LoopbackServer::respondGzipped(const std::string& name) {
    auto body = fixture(fixturePath(name));
    std::lock_guard lock(mutex_);
    hang_ = false;
    // The fixture's bytes are sent unchanged.
    answer_ = [body = std::move(body)](int socket, const SeenRequest&) {
        sendAll(socket, statusLine(200) + "Content-Encoding: gzip\r\nContent-Length: " +
                            std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    };
}

void LoopbackServer::hang() {
    std::lock_guard lock(mutex_);
    // Leaves answer_ as it is; it is used again only after another respond call clears hang_.
    hang_ = true;
}

void LoopbackServer::streamForever() {
    std::lock_guard lock(mutex_);
    hang_ = false;
    answer_ = [](int socket, const SeenRequest&) {
        const std::string chunk(64 * 1024, ' ');
        // No Content-Length, so the client sees no end; 64 KiB of spaces are sent until a send
        // fails.
        if (sendAll(socket, statusLine(200) + "Connection: close\r\n\r\n")) {
            while (sendAll(socket, chunk)) {
            }
        }
    };
}

void LoopbackServer::breakOff(std::string body, std::size_t announced) {
    std::lock_guard lock(mutex_);
    hang_ = false;
    answer_ = [body = std::move(body), announced](int socket, const SeenRequest&) {
        // Without "Connection: close"; serve closes the socket after the shorter body, so the
        // client gets fewer bytes than announced.
        sendAll(socket, statusLine(200) + "Content-Length: " + std::to_string(announced) + "\r\n\r\n" + body);
    };
}

std::vector<SeenRequest> LoopbackServer::requests() const {
    std::lock_guard lock(mutex_);
    // A copy, taken under the lock, so callers can read it while connections are still being
    // recorded.
    return requests_;
}

void LoopbackServer::acceptLoop() {
    while (true) {
        const int socket = ::accept(listener_, nullptr, nullptr);
        // The lock is taken after accept returns, so the stopped_ check and the new thread's
        // registration cannot interleave with the destructor; a connection accepted after stopping
        // is closed unserved.
        std::lock_guard lock(mutex_);
        if (socket < 0 || stopped_) {
            if (socket >= 0) {
                ::close(socket);
            }
            return;
        }
        connections_.emplace_back([this, socket] { serve(socket); });
    }
}

void LoopbackServer::serve(int socket) {
    const std::string head = readHead(socket);
    std::unique_lock lock(mutex_);
    const SeenRequest request = parseRequest(head);
    requests_.push_back(request);
    if (hang_) {
        // The wait releases mutex_, so other connections and scripting calls go on; only
        // destruction ends it.
        stopping_.wait(lock, [this] { return stopped_; });
    } else {
        // Copied so that the answer runs without the lock while another respond call replaces
        // answer_.
        const Answer answer = answer_;
        lock.unlock();
        answer(socket, request);
    }
    ::close(socket);
}

} // namespace testing_support

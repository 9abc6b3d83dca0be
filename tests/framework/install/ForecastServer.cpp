// forecast-server FIXTURES: Open-Meteo's forecast endpoint on 127.0.0.1, answering each request with the
// recorded answer in FIXTURES for the series it asks (current.json, minutely.json, hourly.json,
// daily.json), or the four in one (forecast.json) when it asks for several. Prints the port it listens on,
// answers one fetch (the request that asks for the current conditions ends it) and exits. Plain sockets,
// so that it compiles in a moment wherever the consumer does.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

std::string contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The request's head, up to the blank line.
std::string readHead(int connection) {
    std::string head;
    char buffer[4096];
    while (head.find("\r\n\r\n") == std::string::npos) {
        const ssize_t count = ::read(connection, buffer, sizeof buffer);
        if (count <= 0) {
            break;
        }
        head.append(buffer, static_cast<std::size_t>(count));
    }
    return head;
}

// The request line's target.
std::string targetOf(const std::string& head) { return head.substr(0, head.find("\r\n")); }

std::string answerFor(const std::string& target, const std::string& folder) {
    std::string name;
    int asked = 0;
    for (const auto& [series, file] : {std::pair{"minutely_15=", "minutely"}, std::pair{"hourly=", "hourly"},
                                       std::pair{"daily=", "daily"}, std::pair{"current=", "current"}}) {
        if (target.find(series) != std::string::npos) {
            name = file;
            ++asked;
        }
    }
    if (asked == 0) {
        return "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    }
    const auto body = contents(folder + "/" + (asked > 1 ? std::string("forecast") : name) + ".json");
    return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: forecast-server FIXTURES\n";
        return 2;
    }
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listener, 8) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return 1;
    }
    std::cout << ntohs(address.sin_port) << std::endl;
    for (bool fetched = false; !fetched;) {
        const int connection = ::accept(listener, nullptr, nullptr);
        if (connection < 0) {
            return 1;
        }
        const auto target = targetOf(readHead(connection));
        const auto reply = answerFor(target, argv[1]);
        (void)::write(connection, reply.data(), reply.size());
        ::close(connection);
        fetched = target.find("current=") != std::string::npos;
    }
    ::close(listener);
    return 0;
}

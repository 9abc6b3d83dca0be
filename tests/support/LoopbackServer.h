#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testing_support {

/// What the server saw of one request.
struct SeenRequest {
    std::string path;
    /// Query parameters, percent-decoded.
    std::multimap<std::string, std::string> params;
    /// Header fields by lower-case name.
    std::map<std::string, std::string> headers;
};

/// A small HTTP/1.1 server on 127.0.0.1 at an ephemeral port, for the life of the object. It answers
/// every request with the scripted status and body (one request per connection), records each request,
/// and can instead hold requests unanswered until it is destroyed.
///
/// Written on plain sockets because Debian's cpp-httplib is a compiled library most test programs do not
/// link.
class LoopbackServer {
public:
    /// A server whose fixtures are read from tests/fixtures/`fixtureFolder`.
    explicit LoopbackServer(std::string fixtureFolder = {});
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    /// "http://127.0.0.1:PORT".
    std::string baseURL() const;

    /// Answers with `status`, `body` and the content type from now on.
    void respond(int status, std::string body, std::string contentType = "application/json");
    /// Answers with the fixture `name` of the server's fixture folder.
    void respondWithFixture(const std::string& name, int status = 200);
    /// Answers 200 with the fixture paired with the listed query parameter the request carries
    /// (parameter, fixture name), and 400 when it carries none of them. A request carrying several gets
    /// one answer combining their fixtures' members, as the service answers several blocks at once.
    void respondByParameter(const std::vector<std::pair<std::string, std::string>>& fixtures);
    /// Answers 200 with the gzip-compressed fixture `name` and "Content-Encoding: gzip".
    void respondGzipped(const std::string& name);
    /// Never answers (until destruction).
    void hang();
    /// Sends a body without a length and without end, until the client goes away.
    void streamForever();
    /// Announces `announced` bytes, sends `body`, then closes the connection.
    void breakOff(std::string body, std::size_t announced);

    std::vector<SeenRequest> requests() const;

private:
    using Answer = std::function<void(int socket, const SeenRequest& request)>;

    void acceptLoop();
    void serve(int socket);

    std::string fixturePath(const std::string& name) const;

    std::string fixtureFolder_;
    int listener_ = -1;
    int port_ = 0;
    std::thread acceptor_;
    mutable std::mutex mutex_;
    std::condition_variable stopping_;
    bool stopped_ = false;
    bool hang_ = false;
    Answer answer_;
    std::vector<std::thread> connections_;
    std::vector<SeenRequest> requests_;
};

/// One answer holding every block of `bodies`, as the forecast service answers a request for several
/// blocks: the members of each JSON object in turn, a member already given kept from the first. A body
/// that is not a JSON object comes back alone, as it is; none gives an empty text.
std::string combinedAnswer(const std::vector<std::string>& bodies);

/// The contents of the fixture tests/fixtures/`path`.
std::string fixture(const std::string& path);

} // namespace testing_support

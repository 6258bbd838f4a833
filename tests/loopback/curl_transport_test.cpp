// The libcurl transport against the stand-in server on 127.0.0.1, driven the
// way the game drives it: a component's routine awaits engine::send() and the
// scene polls the transport once per frame.
#include "empire_paths.hpp"
#include "engine/backends/curl/curl_transport.hpp"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/reponse_serveur.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "engine/core/component.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/services/resources.hpp"
#include "standin/scenario.hpp"
#include "standin/server.hpp"
#include "tests/support/attente.hpp"

namespace {

using ::testing::HasSubstr;

// Sends each request from its own routine and keeps the results in the order
// they came back.
class Exchanger : public engine::Component {
  public:
    std::vector<engine::HttpResult> results;

    void sendOne(engine::HttpRequest request) { startRoutine(exchange(std::move(request))); }

  private:
    engine::Routine exchange(engine::HttpRequest request) {
        engine::HttpResult result = co_await engine::send(request);
        results.push_back(std::move(result));
    }
};

using common::requeteGet;
using common::requetePost;

// A port on 127.0.0.1 that nothing listens on (bound, read, released).
int unusedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t size = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
    close(fd);
    return ntohs(a.sin_port);
}

class CurlLoopbackTest : public ::testing::Test {
  protected:
    using Clock = std::chrono::steady_clock;

    void SetUp() override {
        std::string error;
        auto scenario =
            standin::Scenario::load(EMPIRE_SOURCE_DIR "/tests/loopback/scenario", error);
        ASSERT_TRUE(scenario) << error;
        server = std::make_unique<standin::Server>(std::move(*scenario));
        ASSERT_TRUE(server->start(0, "", error)) << error;
        engine::Services services;
        services.transport = &transport;
        services.log = &log;
        scene = std::make_unique<engine::Scene>(services);
        exchanger = scene->create("Exchanger").addComponent<Exchanger>();
    }

    void TearDown() override {
        // The scene and the transport go first, so the server's connections
        // are closed by the time it stops.
        scene.reset();
    }

    std::string url(const std::string& target) const { return server->baseUrl() + target; }

    // Runs frames at about 60 per second until `count` results are in or the
    // time is up; returns the longest frame.
    Clock::duration runUntil(size_t count, std::chrono::seconds limit = testing_support::kAttenteMax) {
        Clock::duration longest{};
        const auto deadline = Clock::now() + limit;
        while (exchanger->results.size() < count && Clock::now() < deadline) {
            const auto before = Clock::now();
            scene->frame(1.0 / 60.0);
            longest = std::max(longest, Clock::now() - before);
            ++framesRun;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return longest;
    }

    std::unique_ptr<standin::Server> server;  // declared first: outlives the transport
    engine::CurlTransport transport;
    engine::CapturedLog log;
    std::unique_ptr<engine::Scene> scene;
    engine::Ref<Exchanger> exchanger;
    int framesRun = 0;
};

TEST_F(CurlLoopbackTest, ScreenRequestArrivesAsEmptyFormWithTheRawQueryUnchanged) {
    const std::string target =
        "/screen?id=b%C3%A9b%C3%A9%20%26%3D%23%2B%25&creer&nom=%F0%9F%99%82~-._";
    exchanger->sendOne(requetePost(url(target)));
    runUntil(1);

    ASSERT_EQ(exchanger->results.size(), 1u);
    const engine::HttpResult& r = exchanger->results[0];
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.text, R"({"ok":1})");

    const auto received = server->requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].target, target);
    EXPECT_EQ(received[0].body, "");
    EXPECT_EQ(received[0].header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(received[0].header("Content-Length"), "0");
    // Nothing of the client's own: no agent, no cookie, no expectation.
    for (const char* name : {"User-Agent", "Cookie", "Expect", "Authorization"}) {
        EXPECT_FALSE(received[0].hasHeader(name)) << name;
    }
}

TEST_F(CurlLoopbackTest, TypedTextReachesTheServerAsOneIntactValue) {
    engine::Resources resources;
    resources.set("paramettre", server->baseUrl());
    const std::string typed = "a b&c=d#e+f%g \xC3\xA9 \xF0\x9F\x99\x82";
    common::RequeteServeur requete(&resources, "/screen?id=");
    requete.valeur(typed).litteral("&nom=").valeur("x");
    exchanger->sendOne(requete.post());
    runUntil(1);

    const auto received = server->requests();
    ASSERT_EQ(received.size(), 1u);
    const auto q = received[0].target.find('?');
    ASSERT_NE(q, std::string::npos);
    const auto pairs = standin::parsePairs(std::string_view(received[0].target).substr(q + 1));
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].first, "id");
    EXPECT_EQ(pairs[0].second.value_or("<none>"), typed);
    EXPECT_EQ(pairs[1].second.value_or("<none>"), "x");
}

TEST_F(CurlLoopbackTest, GetCarriesNoBodyAndReturnsTheReplyText) {
    exchanger->sendOne(requeteGet(url("/list?id=bob&page=2")));
    runUntil(1);

    ASSERT_EQ(exchanger->results.size(), 1u);
    EXPECT_TRUE(exchanger->results[0].ok) << exchanger->results[0].error;
    EXPECT_EQ(exchanger->results[0].text, R"([{"nom":"a"},{"nom":"b"}])");
    const auto received = server->requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "GET");
    EXPECT_EQ(received[0].target, "/list?id=bob&page=2");
    EXPECT_EQ(received[0].body, "");
    EXPECT_FALSE(received[0].hasHeader("Content-Type"));
}

TEST_F(CurlLoopbackTest, FormPostSendsItsFieldsEncodedInOrder) {
    engine::HttpRequest request = requetePost(url("/result?id=bob"));
    request.form = {{"puissance", "12.5"}, {"nom", "a b&c=d"}, {"vide", ""}};
    exchanger->sendOne(request);
    runUntil(1);

    ASSERT_EQ(exchanger->results.size(), 1u);
    EXPECT_TRUE(exchanger->results[0].ok) << exchanger->results[0].error;
    EXPECT_EQ(exchanger->results[0].text, R"({"valide":1})");
    const auto received = server->requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].target, "/result?id=bob");
    EXPECT_EQ(received[0].body, "puissance=12.5&nom=a%20b%26c%3Dd&vide=");
    EXPECT_EQ(received[0].header("Content-Type"), "application/x-www-form-urlencoded");
}

TEST_F(CurlLoopbackTest, FailuresCarryTheTransportsTextAndAreNotRetried) {
    const int refused = unusedPort();
    struct Failure {
        const char* what;
        std::string address;
        std::string expected;   // a part of the error text
        size_t serverRequests;  // what the server received
    };
    const std::vector<Failure> failures = {
        {"refused port", "http://127.0.0.1:" + std::to_string(refused) + "/screen",
         "Failed to connect to 127.0.0.1 port " + std::to_string(refused), 0},
        {"HTTP 500", url("/broken?id=bob"), "HTTP/1.1 500 Internal Server Error", 1},
        {"connection closed unanswered", url("/hangup?id=bob"), "Empty reply from server", 1},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.what);
        // An exchange first, so that a connection kept from it could tempt the
        // transport into sending the failed request a second time.
        exchanger->sendOne(requetePost(url("/screen")));
        runUntil(1);
        exchanger->results.clear();
        server->clearRequests();

        exchanger->sendOne(requetePost(f.address));
        runUntil(1);

        ASSERT_EQ(exchanger->results.size(), 1u);
        const engine::HttpResult& r = exchanger->results[0];
        EXPECT_FALSE(r.ok);
        EXPECT_THAT(r.error, HasSubstr(f.expected));
        EXPECT_EQ(r.text, "");
        EXPECT_EQ(server->requests().size(), f.serverRequests);
        exchanger->results.clear();
    }
}

TEST_F(CurlLoopbackTest, InvalidJsonArrivesAsItsRawTextAndReadsAsAnEmptyDocument) {
    exchanger->sendOne(requetePost(url("/garbled?id=bob")));
    runUntil(1);

    ASSERT_EQ(exchanger->results.size(), 1u);
    const engine::HttpResult& r = exchanger->results[0];
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.text, R"({"login": {"empire": 1,)");
    common::ReponseServeur reponse(r.text);
    EXPECT_FALSE(reponse.valide());
    EXPECT_EQ(reponse["login"]["empire"].entier(), 0);
    EXPECT_EQ(reponse["login"].taille(), -1);
}

TEST_F(CurlLoopbackTest, ExchangesInFlightTwoARouteCompleteAcrossFramesWithoutBlockingAFrame) {
    // Three of one route, two of another, one of a third: five connections,
    // the third of the first route waiting for its share.
    int n = 0;
    for (const char* route : {"/slow", "/slow", "/slow", "/slow2", "/slow2", "/slow3"})
        exchanger->sendOne(requetePost(url(std::string(route) + "?id=" + std::to_string(n++))));
    EXPECT_EQ(transport.inFlight(), 6u);

    // The server holds each reply for half a second; if the transport ran the
    // exchanges one after the other, the first reply would be back before the
    // last request had even reached the server.
    size_t receivedAtFirstReply = 0;
    int framesBeforeFirstReply = 0;
    std::chrono::steady_clock::duration longest{};
    const auto deadline = std::chrono::steady_clock::now() + testing_support::kAttenteMax;
    while (exchanger->results.size() < 6 && std::chrono::steady_clock::now() < deadline) {
        // Read before the frame: the frame that delivers the first reply
        // may send the waiting exchange at once.
        const size_t received = server->requests().size();
        const auto before = std::chrono::steady_clock::now();
        scene->frame(1.0 / 60.0);
        longest = std::max(longest, std::chrono::steady_clock::now() - before);
        ++framesRun;
        if (exchanger->results.empty()) ++framesBeforeFirstReply;
        if (receivedAtFirstReply == 0 && !exchanger->results.empty())
            receivedAtFirstReply = received;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    ASSERT_EQ(exchanger->results.size(), 6u);
    for (const auto& r : exchanger->results) {
        EXPECT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.text, R"({"slow":1})");
    }
    // The first replies came from the first five; the sixth left once its
    // route had a connection again.
    EXPECT_EQ(receivedAtFirstReply, 5u);
    EXPECT_EQ(server->requests().size(), 6u);
    EXPECT_EQ(server->requests().back().target, "/slow?id=2");
    EXPECT_EQ(transport.inFlight(), 0u);
    // Frames ran while the server held the replies, none of them held up by
    // it: a frame that waited for a reply would last the half second the
    // server holds it (a loaded machine may still pause a frame for a
    // while). How many frames that half second takes is the machine's
    // business: on a loaded one the 5 ms pauses last far longer.
    EXPECT_GE(framesBeforeFirstReply, 1);
    EXPECT_LT(longest, std::chrono::milliseconds(400));
}

}  // namespace

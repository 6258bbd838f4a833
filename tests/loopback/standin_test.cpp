// The stand-in server: its scenario format, how it picks an answer, its request
// log, and the demo scenario read the way the client reads it.
#include "empire_paths.hpp"
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/reponse_serveur.hpp"
#include "standin/json.hpp"
#include "standin/scenario.hpp"
#include "standin/server.hpp"
#include "tests/support/attente.hpp"

namespace {

using ::testing::HasSubstr;

// Builds a request by hand, so the scenario tests need no socket. An empty contentType matters: a
// form body given without one is not read for fields, which a row of the first test relies on.
standin::Incoming request(std::string method, std::string target, std::string body = "",
                          std::string contentType = "") {
    standin::Incoming r;
    r.method = std::move(method);
    r.target = std::move(target);
    r.body = std::move(body);
    r.contentType = std::move(contentType);
    return r;
}

// Uses EXPECT because ASSERT returns without a value and so cannot stand in a function that
// returns one. On bad text the test is marked failed, with the parser's message, and goes on with
// whatever routes were added.
standin::Scenario scenarioOf(const std::string& text) {
    standin::Scenario s;
    std::string error;
    EXPECT_TRUE(s.addRoutes(text, "test.json", error)) << error;
    return s;
}

// A temporary folder, removed with the object.
struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        std::random_device rd;
        // The random number keeps two test runs on one machine out of each other's folder. The
        // routes subfolder is made here because an ofstream does not create missing folders, and
        // write() would then leave no file.
        path = std::filesystem::temp_directory_path() / ("standin-test-" + std::to_string(rd()));
        std::filesystem::create_directories(path / "routes");
    }
    ~TempFolder() {
        // The overload taking an error_code reports a failed removal there instead of throwing,
        // and an exception leaving a destructor would end the whole test program.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    void write(const std::string& name, const std::string& text) const {
        // The stream is a temporary, closed at the end of this statement, so the text is on file
        // before the caller's next line loads the folder.
        std::ofstream(path / name, std::ios::binary) << text;
    }
};

// Gives the lines without their line ends. A file that cannot be opened gives an empty list, which
// then fails the caller's comparison.
std::vector<std::string> readLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The order of the cases carries meaning: both bob cases match the same query, and the first wins
// as long as the flag "banned" is unset, which no route here sets. Two paths differ in the case of
// one letter, to show that paths are compared exactly. A route without "method" answers GET and
// POST alike.
const char* kLoginRoutes = R"({"routes": [
  {"path": "/connexion/login", "method": "POST",
   "cases": [
     {"when": {"pseudo": "bob"}, "requires": ["!banned"], "reply": {"who": "bob"}},
     {"when": {"pseudo": "bob"}, "reply": {"who": "banned bob"}},
     {"when": {"creer": true}, "text": "flag"}
   ],
   "reply": {"who": "nobody"}},
  {"path": "/inscription/Incrire", "reply": {"where": "lower"}},
  {"path": "/Inscription/Incrire", "reply": {"where": "upper"}},
  {"path": "/paiement", "method": "GET", "html": "<p>Paiement</p>"}
]})";

TEST(StandinScenario, PicksTheFirstMatchingCaseByPathMethodAndQueryValues) {
    standin::Responder responder(scenarioOf(kLoginRoutes));
    const std::string form = "application/x-www-form-urlencoded";
    struct Row {
        standin::Incoming in;
        int status;
        std::string body;
    };
    // Values are compared whole and after percent-decoding: b%6Fb matches bob, bobby does not.
    // When a name is repeated its first value counts, so bob then eve matches, while eve then bob
    // falls through to the route's own reply. A condition of true asks that the name be present,
    // with or without a value: both "creer" and "creer=1" match. A trailing slash makes another
    // path, and a 404 names the path without its query.
    const std::vector<Row> rows = {
        {request("POST", "/connexion/login?pseudo=bob&password=x"), 200, R"({"who":"bob"})"},
        {request("POST", "/connexion/login?pseudo=b%6Fb"), 200, R"({"who":"bob"})"},
        {request("POST", "/connexion/login?pseudo=bobby"), 200, R"({"who":"nobody"})"},
        {request("POST", "/connexion/login?pseudo=bob&pseudo=eve"), 200, R"({"who":"bob"})"},
        {request("POST", "/connexion/login?pseudo=eve&pseudo=bob"), 200, R"({"who":"nobody"})"},
        {request("POST", "/connexion/login?id=x&creer"), 200, "flag"},
        {request("POST", "/connexion/login?creer=1"), 200, "flag"},
        {request("POST", "/connexion/login", "pseudo=bob", form), 200, R"({"who":"bob"})"},
        {request("POST", "/connexion/login", "pseudo=bob"), 200, R"({"who":"nobody"})"},
        {request("GET", "/connexion/login?pseudo=bob"), 404, "no route for GET /connexion/login"},
        {request("POST", "/connexion/login/?pseudo=bob"), 404,
         "no route for POST /connexion/login/"},
        {request("POST", "/inscription/Incrire"), 200, R"({"where":"lower"})"},
        {request("GET", "/Inscription/Incrire?id=a"), 200, R"({"where":"upper"})"},
        {request("POST", "/inscription/incrire"), 404, "no route for POST /inscription/incrire"},
        {request("GET", "/paiement"), 200, "<p>Paiement</p>"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.in.method + " " + row.in.target + " body " + row.in.body);
        const standin::Answer a = responder.answer(row.in);
        EXPECT_EQ(a.status, row.status);
        EXPECT_EQ(a.body, row.body);
        EXPECT_EQ(a.failure, standin::FailureMode::None);
    }
    // The content type follows the member that holds the answer: "reply" gives JSON, "text" plain
    // text and "html" a page. The last two are matched by substring, which leaves room for a
    // charset after the type.
    EXPECT_EQ(responder.answer(request("POST", "/connexion/login?pseudo=bob")).contentType,
              "application/json");
    EXPECT_THAT(responder.answer(request("POST", "/connexion/login?creer")).contentType,
                HasSubstr("text/plain"));
    EXPECT_THAT(responder.answer(request("GET", "/paiement")).contentType, HasSubstr("text/html"));
}

TEST(StandinScenario, FlagsSetByOneAnswerChooseTheCasesOfLaterRequests) {
    standin::Responder responder(scenarioOf(R"({"routes": [
      {"path": "/connexion/login", "set": ["logged-in"], "reply": {"login": 1}},
      {"path": "/logout", "clear": ["logged-in"], "reply": {}},
      {"path": "/empire/construction",
       "cases": [{"requires": ["logged-in", "!building"], "set": ["building"], "reply": {"started": 1}},
                 {"requires": ["building"], "reply": {"running": 1}}],
       "reply": {"login": 0}}
    ]})"));
    // One responder takes all the steps, so each depends on the flags left by those before. At
    // step 0 no flag is set, neither case fits and the route's own reply is given. Step 2 fits the
    // first case and sets "building", so at step 3 "!building" fails and the second case answers.
    // Logging out clears "logged-in" alone, which is why step 5 still finds the building running.
    const std::vector<std::pair<std::string, std::string>> steps = {
        {"/empire/construction", R"({"login":0})"},
        {"/connexion/login", R"({"login":1})"},
        {"/empire/construction", R"({"started":1})"},
        {"/empire/construction", R"({"running":1})"},
        {"/logout", "{}"},
        {"/empire/construction", R"({"running":1})"},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        EXPECT_EQ(responder.answer(request("POST", steps[i].first)).body, steps[i].second);
    }
    EXPECT_FALSE(responder.flag("logged-in"));
    EXPECT_TRUE(responder.flag("building"));
    // With both flags now down, no case fits and the route's own reply comes back, as at step 0.
    responder.setFlag("building", false);
    EXPECT_EQ(responder.answer(request("POST", "/empire/construction")).body, R"({"login":0})");
}

TEST(StandinScenario, FailuresComeFromTheFileOrAreSetAtRunTime) {
    standin::Responder responder(scenarioOf(R"({"routes": [
      {"path": "/home", "cases": [{"when": {"id": "down"}, "failure": "http500"}],
       "delayMs": 40, "set": ["seen"], "reply": {"ok": 1}}
    ]})"));
    using standin::FailureMode;
    // No case fits this id, so the route's own delay and reply apply.
    standin::Answer a = responder.answer(request("POST", "/home?id=bob"));
    EXPECT_EQ(a.failure, FailureMode::None);
    EXPECT_EQ(a.delayMs, 40);

    // The case that fits brings its failure with it, which replaces both the status and the body
    // of a normal answer.
    a = responder.answer(request("POST", "/home?id=down"));
    EXPECT_EQ(a.failure, FailureMode::Http500);
    EXPECT_EQ(a.status, 500);
    EXPECT_EQ(a.body, "Internal Server Error");

    // A failure set at run time holds for the whole path, whatever the query. Its second member is
    // a delay, and 0 leaves the one from the file in force, hence the 40 still expected below.
    responder.setFailure("/home", {FailureMode::InvalidJson, 0});
    a = responder.answer(request("POST", "/home?id=bob"));
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(a.contentType, "application/json");
    std::string error;
    // Status and content type are those of a good reply, so a client can notice this failure in no
    // other way than by parsing the body.
    EXPECT_FALSE(standin::Json::parse(a.body, error));
    EXPECT_EQ(a.delayMs, 40);

    responder.setFailure("/home", {FailureMode::Close, 0});
    EXPECT_EQ(responder.answer(request("POST", "/home?id=bob")).failure, FailureMode::Close);
    // Setting a path again replaces its earlier setting, here Close. With None the normal reply is
    // given, and a delay above zero takes the place of the file's 40.
    responder.setFailure("/home", {FailureMode::None, 900});
    a = responder.answer(request("POST", "/home?id=bob"));
    EXPECT_EQ(a.failure, FailureMode::None);
    EXPECT_EQ(a.delayMs, 900);
    EXPECT_EQ(a.body, R"({"ok":1})");

    // Drops what was set at run time and nothing else: the delay of 40 written in the scenario
    // applies again.
    responder.clearFailures();
    a = responder.answer(request("POST", "/home?id=bob"));
    EXPECT_EQ(a.failure, FailureMode::None);
    EXPECT_EQ(a.delayMs, 40);
}

TEST(StandinScenario, RepliesKeepNumbersAsWrittenMemberOrderAndDuplicates) {
    standin::Responder responder(scenarioOf(R"({"routes": [
      {"path": "/r", "reply": {"z": 3.0, "a": 3, "big": 12345678901234567890, "k": 1, "k": 2,
                              "s": "\u00e9\ud83d\ude42 \"q\" \\", "n": null, "t": [true, false, -0.5e-3]}}
    ]})"));
    EXPECT_EQ(
        responder.answer(request("GET", "/r")).body,
        "{\"z\":3.0,\"a\":3,\"big\":12345678901234567890,\"k\":1,\"k\":2,"
        "\"s\":\"\xC3\xA9\xF0\x9F\x99\x82 \\\"q\\\" \\\\\",\"n\":null,\"t\":[true,false,-0.5e-3]}");
}

TEST(StandinScenario, RouteFileFaultsNameTheFileAndThePlace) {
    struct Row {
        const char* text;
        const char* expected;
    };
    // Each expected text is a part of the message, enough to tell which rule was broken and where.
    // The written form of a number counts: 2.0 is refused as a status although its value is whole.
    // In the last row the first route names no method and so already covers GET, which makes the
    // second a duplicate.
    const std::vector<Row> rows = {
        {R"({"routes": [ {"path": "/a", "reply": 1} )", "test.json: line 1"},
        {R"([{"path": "/a", "reply": 1}])", "must be an object with \"routes\""},
        {R"({"routes": [{"reply": 1}]})", "routes[0]: needs a \"path\""},
        {R"({"routes": [{"path": "a", "reply": 1}]})", "needs a \"path\" that starts with \"/\""},
        {R"({"routes": [{"path": "/a?id=1", "reply": 1}]})", "holds no query"},
        {R"({"routes": [{"path": "/a", "repy": 1}]})", "unknown member \"repy\""},
        {R"({"routes": [{"path": "/a"}]})", "needs exactly one of"},
        {R"({"routes": [{"path": "/a", "reply": 1, "text": "x"}]})", "needs exactly one of"},
        {R"({"routes": [{"path": "/a", "text": "x", "html": "<p>x</p>"}]})", "needs exactly one of"},
        {R"({"routes": [{"path": "/a", "html": 3}]})", "\"html\" must be a string"},
        {R"({"routes": [{"path": "/a", "failure": "slow"}]})", "unknown failure \"slow\""},
        {R"({"routes": [{"path": "/a", "failure": "http500", "status": 503}]})", "cannot go with"},
        {R"({"routes": [{"path": "/a", "reply": 1, "status": 2.0}]})", "\"status\" must be"},
        {R"({"routes": [{"path": "/a", "reply": 1, "delayMs": -1}]})", "\"delayMs\" must be"},
        {R"({"routes": [{"path": "/a", "method": "PUT", "reply": 1}]})", "\"method\" must be"},
        {R"({"routes": [{"path": "/a", "reply": 1, "cases": [{"when": {"id": 3}, "reply": 1}]}]})",
         "routes[0] (/a).cases[0].when.id"},
        {R"({"routes": [{"path": "/a", "reply": 1, "cases": [{"requires": ["!"], "reply": 1}]}]})",
         "invalid flag name"},
        {R"({"routes": [{"path": "/a", "reply": 1}, {"path": "/a", "method": "GET", "reply": 2}]})",
         "route /a is already declared in test.json"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        // A new scenario for each row, since nearly all of them use the path /a and a route kept
        // from an earlier row could bring a duplicate error in place of the expected one.
        standin::Scenario s;
        std::string error;
        EXPECT_FALSE(s.addRoutes(row.text, "test.json", error));
        EXPECT_THAT(error, HasSubstr(row.expected));
        EXPECT_THAT(error, HasSubstr("test.json"));
    }
    // One path may answer GET and POST apart.
    standin::Scenario s;
    std::string error;
    EXPECT_TRUE(s.addRoutes(
        R"({"routes": [{"path": "/a", "method": "GET", "reply": 1}, {"path": "/a", "method": "POST", "reply": 2}]})",
        "test.json", error))
        << error;
}

TEST(StandinScenario, AFolderGathersEveryRouteFileAndRefusesAPathDeclaredTwice) {
    TempFolder folder;
    folder.write("routes/login.json", R"({"routes": [{"path": "/connexion", "reply": {"a": 1}}]})");
    folder.write("routes/town.json", R"({"routes": [{"path": "/empire", "reply": {"b": 2}}]})");
    // This text is not JSON, so the load below would fail if files of other types were read as
    // routes.
    folder.write("routes/notes.txt", "not a route file");
    std::string error;
    auto scenario = standin::Scenario::load(folder.path, error);
    ASSERT_TRUE(scenario) << error;
    // Stops the test here on a wrong count, because the next lines index the list.
    ASSERT_EQ(scenario->routes().size(), 2u);
    // The indices expect login.json before town.json. The standard leaves the order of a directory
    // listing open, so this holds reliably only if the loader orders the files itself. The source
    // is the bare file name, without its folder.
    EXPECT_EQ(scenario->routes()[0].source, "login.json");
    EXPECT_EQ(scenario->routes()[1].path, "/empire");

    // The name sorts after login.json, so this file is the one reported and login.json the one
    // that came first. The earlier route has no method and thus covers this POST.
    folder.write("routes/zz_again.json",
                 R"({"routes": [{"path": "/connexion", "method": "POST", "reply": 3}]})");
    EXPECT_FALSE(standin::Scenario::load(folder.path, error));
    EXPECT_EQ(error, "zz_again.json: route /connexion is already declared in login.json");

    EXPECT_FALSE(standin::Scenario::load(folder.path / "missing", error));
    EXPECT_THAT(error, HasSubstr("no such folder"));
}

TEST(StandinServer, LogsEveryRequestAsAJsonLineWithPasswordsMaskedAndKeepsThemExactInMemory) {
    TempFolder folder;
    const auto logFile = folder.path / "requests.log";
    standin::Server server(
        scenarioOf(R"({"routes": [{"path": "/connexion/login", "reply": {}}]})"));
    std::string error;
    // Port 0 asks the system for any free port, and server.port() then gives the one obtained.
    // Tests run side by side therefore do not compete for a fixed number.
    ASSERT_TRUE(server.start(0, logFile.string(), error)) << error;
    {
        httplib::Client client("127.0.0.1", server.port());
        // Stops the client from encoding the target itself, so the escapes and the semicolon below
        // reach the server exactly as written here.
        client.set_url_encode(false);
        client.Post("/connexion/login?pseudo=bob&password=s%20cret&mdp", "",
                    "application/x-www-form-urlencoded");
        client.Post("/Inscription/Incrire?id=", "pseudo=a&confirm_pass=x%26y&Password=z",
                    "application/x-www-form-urlencoded");
        client.Get("/liste?id=b%22b");
        client.Post("/reglages?ancien=a;x=1", R"({"id":"b","nouveau":"c","n":[{"confirm":"c"}]})",
                    "application/json");
    }
    const auto received = server.requests();
    server.stop();

    ASSERT_EQ(received.size(), 4u);
    // What is kept in memory is unmasked and still percent-encoded, so a test can check the exact
    // bytes a client sent. Masking concerns the log file.
    EXPECT_EQ(received[0].target, "/connexion/login?pseudo=bob&password=s%20cret&mdp");
    EXPECT_EQ(received[1].body, "pseudo=a&confirm_pass=x%26y&Password=z");
    // A masked value becomes three stars whatever its length, in the query, in a form body and in
    // JSON at any depth shown here. The case of a name does not matter, as Password shows. A bare
    // "mdp" has no value to hide and stays as it is, and a semicolon ends a value just as an
    // ampersand does: ancien=a;x=1 is logged as ancien=***;x=1. The JSON body is itself a string
    // inside the line, hence its escaped quotes.
    EXPECT_EQ(
        readLines(logFile),
        (std::vector<std::string>{
            R"({"method":"POST","target":"/connexion/login?pseudo=bob&password=***&mdp","body":""})",
            R"({"method":"POST","target":"/Inscription/Incrire?id=","body":"pseudo=a&confirm_pass=***&Password=***"})",
            R"({"method":"GET","target":"/liste?id=b%22b","body":""})",
            R"({"method":"POST","target":"/reglages?ancien=***;x=1","body":"{\"id\":\"b\",\"nouveau\":\"***\",\"n\":[{\"confirm\":\"***\"}]}"})",
        }));
}

TEST(StandinServer, ASlowAnswerIsCutShortWhenTheServerStops) {
    // The delay is ten minutes, far beyond the five seconds allowed below, so passing cannot come
    // from the answer simply being due.
    standin::Server server(
        scenarioOf(R"({"routes": [{"path": "/slow", "delayMs": 600000, "reply": {}}]})"));
    ASSERT_TRUE(server.start());
    // Get blocks until it has an answer or gives up, so it needs a thread of its own. The port is
    // captured by value and the thread does not touch the server object.
    std::thread client([port = server.port()] {
        httplib::Client c("127.0.0.1", port);
        c.Get("/slow");
    });
    while (server.requests().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const auto before = std::chrono::steady_clock::now();
    // Stopping must come before joining: in the other order the test would wait for the client,
    // which is itself waiting for the delayed answer. The time measured covers both, so the client
    // has to be released early too.
    server.stop();
    client.join();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
    EXPECT_FALSE(server.running());
}

// A connection to the server on 127.0.0.1:port, or -1.
int connectTo(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    // If socket() failed, fd is -1 and connect fails as well, so both failures reach this branch
    // and give the caller the same -1.
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Whether the server has closed the connection: it sends nothing unasked.
bool closedByServer(int fd) {
    char byte;
    // A read of 0 bytes means the peer closed in good order. On an open, quiet connection
    // MSG_DONTWAIT makes recv return -1 at once instead of blocking. A waiting byte would be
    // consumed, so call this where no reply is still to be read.
    return recv(fd, &byte, 1, MSG_DONTWAIT) == 0;
}

TEST(StandinServer, KeepsAnsweringWhileClientsHoldIdleConnections) {
    standin::Server server(scenarioOf(R"({"routes": [{"path": "/a", "reply": {"a": 1}}]})"));
    ASSERT_TRUE(server.start());
    // Fifty connections that send nothing, and ten that send half a request.
    std::vector<int> idle, halves;
    for (int i = 0; i < 60; ++i) {
        const int fd = connectTo(server.port());
        ASSERT_GE(fd, 0);
        (i < 50 ? idle : halves).push_back(fd);
    }
    // The head lacks the blank line that ends it, so the server cannot yet treat it as a request.
    // The two bytes sent further down supply that line.
    const std::string half = "GET /a?id=half HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (int fd : halves)
        ASSERT_EQ(send(fd, half.data(), half.size(), MSG_NOSIGNAL), ssize_t(half.size()));

    // Answered while all of them are still held open: a server that gave
    // each a thread of its own would answer only once it had closed enough
    // of them to free one.
    httplib::Client client("127.0.0.1", server.port());
    client.set_read_timeout(testing_support::kAttenteMax);
    auto reply = client.Get("/a?id=new");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->body, R"({"a":1})");
    // Checked after the reply, to show that the server did not make room for the new client by
    // closing the connections already held.
    for (int fd : idle) EXPECT_FALSE(closedByServer(fd));
    for (int fd : halves) EXPECT_FALSE(closedByServer(fd));

    // The halves are answered once whole, and their connections kept.
    const std::string end = "\r\n";
    for (int fd : halves) ASSERT_EQ(send(fd, end.data(), end.size(), MSG_NOSIGNAL), 2);
    for (int fd : halves) {
        std::string received;
        char chunk[512];
        pollfd p{fd, POLLIN, 0};
        // A reply may arrive in several pieces, so they are gathered until the body has come. The
        // loop also ends when the server closes or when poll times out. The longest wait is
        // counted in seconds and poll takes milliseconds, hence the factor of 1000.
        while (received.find(R"({"a":1})") == std::string::npos &&
               poll(&p, 1, static_cast<int>(testing_support::kAttenteMax.count() * 1000)) > 0) {
            const ssize_t n = recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0) break;
            received.append(chunk, static_cast<size_t>(n));
        }
        // Searching backwards from position 0 can match at the very start and nowhere else, so
        // this tests that the reply begins with the status line.
        EXPECT_EQ(received.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << received;
        EXPECT_THAT(received, HasSubstr(R"({"a":1})"));
        EXPECT_FALSE(closedByServer(fd));
    }
    size_t halvesReceived = 0;
    // Each comparison adds 0 or 1. The total must equal the ten halves, so a request that arrived
    // in two pieces is recorded once, neither lost nor counted twice.
    for (const auto& r : server.requests()) halvesReceived += r.target == "/a?id=half";
    EXPECT_EQ(halvesReceived, halves.size());
    for (int fd : idle) close(fd);
    for (int fd : halves) close(fd);
    server.stop();
}

// What the server sends on a connection until `ending` has come (or it
// closes, or nothing comes for the test's longest wait).
std::string receiveUntil(int fd, const std::string& ending) {
    std::string received;
    char chunk[4096];
    pollfd p{fd, POLLIN, 0};
    // The wait starts afresh with each piece, so it bounds a silence and not the whole call. The
    // result may hold bytes beyond the ending, or lack the ending altogether, which callers check
    // for themselves.
    while (received.find(ending) == std::string::npos &&
           poll(&p, 1, static_cast<int>(testing_support::kAttenteMax.count() * 1000)) > 0) {
        const ssize_t n = recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) break;
        received.append(chunk, static_cast<size_t>(n));
    }
    return received;
}

bool sendAll(int fd, const std::string& bytes) {
    // Makes a single call and reports a partial send as false instead of continuing it, which
    // suits the short messages used here. MSG_NOSIGNAL turns a write on a closed connection into
    // an error; without it SIGPIPE would kill the test program.
    return send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
}

// A client's pace holds no worker: while twice as many connections as there
// are workers have sent a whole head and only the start of their body, a
// request is answered at once (a server whose workers wait for the bodies
// answers it once they have timed out, 5 s on); each slow one is answered
// once its body is whole.
TEST(StandinServer, KeepsAnsweringWhileClientsSendTheirBodiesSlowly) {
    // The reply gives back the request's field n as a string: n=1 yields {"n":"1"}. Each answer
    // thereby proves which body the server read.
    standin::Server server(
        scenarioOf(R"({"routes": [{"path": "/a", "reply": {"n": {"$request": "n"}}}]})"));
    ASSERT_TRUE(server.start());
    // The length of 3 is that of "n=7", which each slow client sends one byte at a time. Another
    // value for n needs another length here.
    const std::string head =
        "POST /a HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
        "Content-Length: 3\r\n\r\n";
    std::vector<int> slow;
    // This count must stay above the number of workers, and be raised with it. With fewer slow
    // clients a worker would remain free, and the test would pass even if each body held one.
    for (int i = 0; i < 32; ++i) {
        const int fd = connectTo(server.port());
        ASSERT_GE(fd, 0);
        slow.push_back(fd);
        ASSERT_TRUE(sendAll(fd, head + "n"));
    }

    httplib::Client client("127.0.0.1", server.port());
    client.set_read_timeout(testing_support::kAttenteMax);
    // The clock starts once all the slow connections have sent their first byte, so opening them
    // does not count in the time measured.
    const auto before = std::chrono::steady_clock::now();
    auto reply = client.Post("/a", "n=1", "application/x-www-form-urlencoded");
    const auto took = std::chrono::steady_clock::now() - before;
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->body, R"({"n":"1"})");
    // A bound a loaded machine keeps, well below the workers' 5 s wait.
    EXPECT_LT(took, std::chrono::seconds(3));
    ::testing::Test::RecordProperty(
        "answered_in_ms",
        std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));

    // The bytes go out in two rounds over all the connections, not one connection after another,
    // so the server has to keep 32 unfinished bodies apart at the same time.
    for (int fd : slow) ASSERT_TRUE(sendAll(fd, "="));
    for (int fd : slow) ASSERT_TRUE(sendAll(fd, "7"));
    for (int fd : slow) {
        const std::string received = receiveUntil(fd, R"({"n":"7"})");
        EXPECT_EQ(received.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << received;
        EXPECT_THAT(received, HasSubstr(R"({"n":"7"})"));
        close(fd);
    }
    server.stop();
}

// A form body is read whole up to 1 MB (the HTTP library alone refuses one
// past 8,192 bytes), its fields reaching the scenario; a longer one is
// refused. A client that asks to be told to go on before its body is told
// once, and then answered.
TEST(StandinServer, ReadsFormBodiesUpToOneMegabyte) {
    standin::Server server(
        scenarioOf(R"({"routes": [{"path": "/f", "reply": {"fin": {"$request": "fin"}}}]})"));
    ASSERT_TRUE(server.start());
    const std::string fin = "&fin=ok";
    // The filler makes the body exactly 1,048,576 bytes: 2 for "x=", 1,048,567 for the letters and
    // 7 for "&fin=ok". The field the reply gives back stands last, so a body cut short anywhere
    // would lose it.
    const std::string body = "x=" + std::string((size_t{1} << 20) - 2 - fin.size(), 'x') + fin;
    ASSERT_EQ(body.size(), size_t{1} << 20);
    httplib::Client client("127.0.0.1", server.port());
    client.set_read_timeout(testing_support::kAttenteMax);
    auto reply = client.Post("/f", body, "application/x-www-form-urlencoded");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->body, R"({"fin":"ok"})");
    ASSERT_FALSE(server.requests().empty());
    EXPECT_EQ(server.requests().back().body, body);

    // One byte more than the accepted body, which places the limit exactly: 1,048,576 bytes pass
    // and 1,048,577 are answered with 413.
    auto tooLong = client.Post("/f", body + "x", "application/x-www-form-urlencoded");
    ASSERT_TRUE(tooLong);
    EXPECT_EQ(tooLong->status, 413);

    // Written on a plain socket so that the test sees the interim reply itself and decides when
    // the body leaves.
    const int fd = connectTo(server.port());
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(sendAll(fd, "POST /f HTTP/1.1\r\nHost: 127.0.0.1\r\nExpect: 100-continue\r\n"
                            "Content-Type: application/x-www-form-urlencoded\r\n"
                            "Content-Length: 6\r\n\r\n"));
    const std::string goOn = "HTTP/1.1 100 Continue\r\n\r\n";
    // Compared for equality, not searched for: before the body is sent, the server may send this
    // one interim reply and nothing else.
    EXPECT_EQ(receiveUntil(fd, goOn), goOn);
    ASSERT_TRUE(sendAll(fd, "fin=go"));
    const std::string received = receiveUntil(fd, R"({"fin":"go"})");
    // What is read after the body must begin with the final status, which would fail if the server
    // told the client to go on a second time.
    EXPECT_EQ(received.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << received;
    EXPECT_THAT(received, HasSubstr(R"({"fin":"go"})"));
    close(fd);
    server.stop();
}

TEST(StandinServer, RefusesAPortAlreadyInUseWithAClearMessageAndTheExecutableExitsNonZero) {
    standin::Server first(scenarioOf(R"({"routes": [{"path": "/a", "reply": {}}]})"));
    ASSERT_TRUE(first.start());
    standin::Server second(scenarioOf(R"({"routes": [{"path": "/a", "reply": {}}]})"));
    std::string error;
    // The first server chose a free port and still holds it, so the conflict is certain without
    // relying on a fixed number.
    EXPECT_FALSE(second.start(first.port(), "", error));
    EXPECT_EQ(error, "cannot listen on 127.0.0.1:" + std::to_string(first.port()) +
                         ": the port is already in use");
    EXPECT_FALSE(second.running());
    // The first still answers.
    httplib::Client client("127.0.0.1", first.port());
    auto reply = client.Get("/a");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);

    const std::string exe = EMPIRE_BINARY_DIR "/standin/empire-standin";
    // The executable is a separate build target and may be absent. Skipping leaves the test at
    // this point, so the checks below, including the one on taking the port again, run when it has
    // been built.
    if (!std::filesystem::exists(exe)) GTEST_SKIP() << exe << " is not built";
    // popen captures standard output alone; the redirection adds the error stream, so the message
    // is found whichever stream carries it.
    const std::string command = exe +
                                " --scenario " EMPIRE_SOURCE_DIR "/standin/scenarios/demo --port " +
                                std::to_string(first.port()) + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    // The pipe has been read to its end first, so the child cannot be stuck on a full pipe while
    // pclose waits for it. The value is a wait status, not an exit code, and has to go through the
    // two macros below.
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_THAT(output, HasSubstr("the port is already in use"));
    // The program must not announce that it is listening before it has really obtained the port,
    // since whoever reads that line may connect at once.
    EXPECT_THAT(output, ::testing::Not(HasSubstr("listening")));

    // Once the first has ended, the port can be taken at once.
    const int port = first.port();
    first.stop();
    // Uses the object whose start failed above, so a refused start must leave it able to start
    // again. Connections the first server closed may still linger in the system, and taking the
    // port must not have to wait for them.
    EXPECT_TRUE(second.start(port, "", error)) << error;
}

// The demo scenario read as the client reads it.
TEST(StandinDemo, StartsLoggedOutAndLoginRepliesReadAsTheLoginScreenExpects) {
    std::string error;
    auto scenario = standin::Scenario::load(EMPIRE_SOURCE_DIR "/standin/scenarios/demo", error);
    ASSERT_TRUE(scenario) << error;
    standin::Responder responder(std::move(*scenario));
    // The two messages tell the refusals apart: danger1 is filled for a wrong password and danger2
    // for an unknown name. The value of colonie is compared in the rows where empire is 1.
    struct Row {
        const char* target;
        long long empire;
        long long colonie;
        const char* danger1;
        const char* danger2;
    };
    // In this order, on one running server: the bare start-up check finds
    // nobody until a login succeeded.
    const std::vector<Row> rows = {
        {"/connexion", 0, 0, "", ""},
        {"/connexion/login?pseudo=demo&password=autre", 0, 0, "Mot de passe incorrect.", ""},
        {"/connexion/login?pseudo=inconnu&password=demo", 0, 0, "", "Pseudo inconnu."},
        {"/connexion", 0, 0, "", ""},
        {"/connexion/login?pseudo=demo&password=demo", 1, 1, "", ""},
        {"/connexion", 1, 1, "", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.target);
        const standin::Answer a =
            responder.answer(request("POST", row.target, "", "application/x-www-form-urlencoded"));
        ASSERT_EQ(a.status, 200);
        // The body goes through the client's own reader, so a reply that is valid JSON but that
        // the client cannot use in this form fails here.
        common::ReponseServeur reponse(a.body);
        ASSERT_TRUE(reponse.valide());
        EXPECT_EQ(reponse["login"]["empire"].entier(), row.empire);
        if (row.empire == 1) {
            EXPECT_EQ(reponse["login"]["pseudo"].texte(), "demo");
            EXPECT_EQ(reponse["login"]["possedecolonie"].entier(), row.colonie);
        }
        // The screen's labels are required in each state, also after a refused login, so no reply
        // may leave them out.
        for (const char* label : {"titre", "username", "password", "connecter", "inscrire"}) {
            EXPECT_NE(reponse["login"][label].texte(), "") << label;
        }
        EXPECT_EQ(reponse["message"]["messageDanger1"].texte(), row.danger1);
        EXPECT_EQ(reponse["message"]["messageDanger2"].texte(), row.danger2);
        EXPECT_EQ(reponse["message"]["messageDanger"].texte(), "");
    }
}

TEST(StandinDemo, EverySuccessfulSignUpLogsInAndARefusedOneDoesNot) {
    std::string error;
    auto scenario = standin::Scenario::load(EMPIRE_SOURCE_DIR "/standin/scenarios/demo", error);
    ASSERT_TRUE(scenario) << error;
    // Loaded once and kept constant, so that each road below can start from an unchanged copy.
    const standin::Scenario demo = *scenario;
    struct Road {
        const char* name;
        const char* target;
        const char* body;
        long long empireAfter;
    };
    // The refused and the accepted registration differ in the pseudo alone, demo against neuf, so
    // it is the name that decides. The two Incrire paths differ in the case of their first letter
    // and are separate routes; both must log the player in.
    const Road roads[] = {
        {"the registration panel's opening", "/inscription", "", 0},
        {"registration refused", "/inscription?pseudo=demo&email=a%40b&password=x&confirm_pass=x",
         "", 0},
        {"registration accepted", "/inscription?pseudo=neuf&email=a%40b&password=x&confirm_pass=x",
         "", 1},
        {"quick sign-up", "/inscription/Incrire", "", 1},
        {"the story's play button", "/Inscription/Incrire", "", 1},
        {"social sign-up", "/inscription?id_user=7", "", 1},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        // Each road gets a responder of its own. The login is remembered in the responder's flags,
        // so with a shared one the first success would make all later roads appear logged in.
        standin::Responder responder{standin::Scenario(demo)};
        // Asks the question the client asks at start-up: 0 means nobody is logged in, 1 that
        // somebody is. The calls before and after the sign-up differ in nothing but the state it
        // left.
        const auto check = [&] {
            common::ReponseServeur r(responder.answer(request("POST", "/connexion")).body);
            return r["login"]["empire"].entier();
        };
        EXPECT_EQ(check(), 0);
        // The reply itself is not examined, since what matters is the lasting effect that the next
        // check reads.
        responder.answer(
            request("POST", road.target, road.body, "application/x-www-form-urlencoded"));
        EXPECT_EQ(check(), road.empireAfter);
    }
}

}  // namespace

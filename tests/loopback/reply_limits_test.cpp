// Replies a hostile or broken server may send, through the real transport:
// numbers that once crashed the reply parser, a reply that never ends, and
// no reply at all. In each the polling screen writes at most its failure line
// and polls on.
#include "empire_paths.hpp"
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/reponse_serveur.hpp"
#include "common/requete.hpp"
#include "engine/backends/curl/curl_transport.hpp"
#include "engine/core/component.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "standin/scenario.hpp"
#include "standin/server.hpp"
#include "tests/support/attente.hpp"
#include "tests/support/sockets_ouverts.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// A screen that polls one address every half second of the engine clock and
// keeps what it last read.
class Sondeur : public engine::Component {
  public:
    std::string adresse;
    bool enPause = false;
    // Sends no poll while its last one is unanswered.
    bool unALaFois = false;
    int envois = 0;
    int reponses = 0;
    float n = -1.0f, z = -1.0f, grand = -1.0f;
    long long suite = 0;

  protected:
    void update() override {
        if (enPause || (unALaFois && enVol_)) return;
        if (scene().clock().time() - temps_ > 0.5) {
            temps_ = scene().clock().time();
            ++envois;
            startRoutine(sonder());
        }
    }

  private:
    engine::Routine sonder() {
        engine::HttpRequest requete;
        requete.method = engine::HttpMethod::Post;
        requete.url = adresse;
        enVol_ = true;
        engine::HttpResult resultat = co_await common::envoyer(requete, false, chargement_);
        enVol_ = false;
        if (!common::reussi(*this, resultat)) co_return;
        common::ReponseServeur reponse(resultat.text);
        n = reponse["n"].flottant();
        z = reponse["z"].flottant();
        grand = reponse["grand"].flottant();
        suite = reponse["suite"].entier();
        ++reponses;
    }

    double temps_ = -1.0;
    bool enVol_ = false;
    engine::Ref<engine::Object> chargement_;
};

struct Client {
    explicit Client(size_t plafond) : transport(plafond) {
        engine::Services services;
        services.transport = &transport;
        services.log = &log;
        scene = std::make_unique<engine::Scene>(services);
        sondeur = scene->create("Sondeur").addComponent<Sondeur>();
    }
    // Frames at about 60 a second until `fini` or the wall-clock limit.
    template <typename F>
    void tourner(F fini) {
        const auto limite = Clock::now() + testing_support::kAttenteMax;
        while (!fini() && Clock::now() < limite) {
            scene->frame(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    engine::CurlTransport transport;
    engine::CapturedLog log;
    std::unique_ptr<engine::Scene> scene;
    engine::Ref<Sondeur> sondeur;
};

TEST(ReponsesHostiles, UnNombreQuiFaisaitTomberLeClientSeLitEtLeSondageContinue) {
    std::string error;
    auto scenario = standin::Scenario::load(EMPIRE_SOURCE_DIR "/tests/loopback/scenario", error);
    ASSERT_TRUE(scenario) << error;
    auto server = std::make_unique<standin::Server>(std::move(*scenario));
    ASSERT_TRUE(server->start(0, "", error)) << error;
    {
        Client client(engine::CurlTransport::kDefaultMaxReplyBytes);
        client.sondeur->adresse = server->baseUrl() + "/nombres?id=bob";
        client.tourner([&] { return client.sondeur->reponses >= 2; });

        ASSERT_GE(client.sondeur->reponses, 2);
        EXPECT_EQ(client.sondeur->n, 0.0f);
        EXPECT_EQ(client.sondeur->z, 0.0f);
        EXPECT_FALSE(std::signbit(client.sondeur->z));
        EXPECT_EQ(client.sondeur->grand, std::numeric_limits<float>::max());
        EXPECT_EQ(client.sondeur->suite, 7);
        EXPECT_TRUE(client.log.lines().empty());
    }
    server->stop();
}

// A socket listening on a free port of 127.0.0.1 (written to `port`).
int ecouter(int options, int file, int& port) {
    const int fd = socket(AF_INET, SOCK_STREAM | options, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t size = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
    port = ntohs(a.sin_port);
    listen(fd, file);
    return fd;
}

// Answers every connection with a status line and headers, then body bytes
// without end, until the peer goes away.
class ServeurSansFin {
  public:
    ServeurSansFin() {
        fd_ = ecouter(0, 8, port_);
        fil_ = std::thread([this] { servir(); });
    }
    ~ServeurSansFin() {
        arret_ = true;
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
        fil_.join();
    }
    int port() const { return port_; }
    int connexions() const { return connexions_; }
    // The most body bytes that one connection took before the client hung up.
    size_t plusLongEnvoi() const { return plusLongEnvoi_; }

  private:
    void servir() {
        while (!arret_) {
            const int c = accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            ++connexions_;
            char requete[4096];
            (void)recv(c, requete, sizeof requete, 0);
            const std::string tete = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n\r\n";
            (void)send(c, tete.data(), tete.size(), MSG_NOSIGNAL);
            const std::string morceau(64 * 1024, ' ');
            size_t envoye = 0;
            // Bounded, so that a transport without a cap fails the test
            // instead of filling the machine's memory.
            while (!arret_ && envoye < (256u << 20)) {
                const ssize_t n = send(c, morceau.data(), morceau.size(), MSG_NOSIGNAL);
                if (n <= 0) break;
                envoye += static_cast<size_t>(n);
            }
            plusLongEnvoi_ = std::max<size_t>(plusLongEnvoi_, envoye);
            close(c);
        }
    }
    int fd_ = -1;
    int port_ = 0;
    std::thread fil_;
    std::atomic<bool> arret_{false};
    std::atomic<int> connexions_{0};
    std::atomic<size_t> plusLongEnvoi_{0};
};

TEST(ReponsesHostiles, UneReponseSansFinEchoueAuPlafondEtLeSondageSuivantPart) {
    constexpr size_t kPlafond = 1u << 20;
    ServeurSansFin serveur;
    {
        Client client(kPlafond);
        client.sondeur->adresse = "http://127.0.0.1:" + std::to_string(serveur.port()) + "/globals?id=bob";
        const std::string ligne = "Error downloading: reply larger than 1048576 bytes";
        client.tourner([&] { return client.log.count(ligne) >= 2; });

        EXPECT_GE(client.log.count(ligne), 2u);
        EXPECT_EQ(client.sondeur->reponses, 0);
        EXPECT_GE(serveur.connexions(), 2);
        EXPECT_GE(client.sondeur->envois, 2);
    }
    // The client hung up soon after the cap: what the server got out is the
    // cap and what the sockets' buffers held, far from its own bound.
    EXPECT_LT(serveur.plusLongEnvoi(), 32u << 20);
}

// Accepts every connection and reads its request. The requests of the path
// it holds (every path when none is given), past the first `avantSilence` of
// them, get no answer until told; every other request gets a small reply, and
// its connection is closed. Once told, it answers every request, held or new.
class ServeurMuet {
  public:
    explicit ServeurMuet(std::string tenu = "", int avantSilence = 0)
        : tenu_(std::move(tenu)), avantSilence_(avantSilence) {
        fd_ = ecouter(SOCK_NONBLOCK, 64, port_);
        fil_ = std::thread([this] { servir(); });
    }
    ~ServeurMuet() {
        arret_ = true;
        fil_.join();
        for (const Tenue& t : tenues_) close(t.fd);
        close(fd_);
    }
    int port() const { return port_; }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void repondre() { repond_ = true; }
    int acceptees() const { return acceptees_; }
    // The requests of that path received whole so far.
    int recues(const std::string& chemin) const {
        std::lock_guard<std::mutex> verrou(mutex_);
        int n = 0;
        for (const std::string& c : chemins_) n += c == chemin;
        return n;
    }
    // The process's sockets that are not the server's, less `avant`.
    int socketsDuClient(int avant) const {
        std::lock_guard<std::mutex> verrou(mutex_);
        return testing_support::socketsOuverts() - avant - 1 - static_cast<int>(tenues_.size());
    }

  private:
    struct Tenue {
        int fd;
        std::string recu;
        bool lue = false;  // its request is whole, and counted
        bool muette = false;
    };
    // The path of a request line, "POST /a/b?x HTTP/1.1": "/a/b".
    static std::string cheminDe(const std::string& requete) {
        const size_t debut = requete.find(' ') + 1;
        const size_t fin = requete.find_first_of("? ", debut);
        return requete.substr(debut, fin - debut);
    }
    void servir() {
        while (!arret_) {
            std::vector<pollfd> attente{{fd_, POLLIN, 0}};
            {
                std::lock_guard<std::mutex> verrou(mutex_);
                for (const Tenue& t : tenues_) attente.push_back({t.fd, POLLIN, 0});
            }
            poll(attente.data(), attente.size(), 10);
            // Accepting and counting under one lock: a count never sees a
            // connection between the two.
            std::lock_guard<std::mutex> verrou(mutex_);
            for (int c; (c = accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK)) >= 0;) {
                tenues_.push_back({c, {}});
                ++acceptees_;
            }
            for (size_t i = 0; i < tenues_.size();) {
                Tenue& t = tenues_[i];
                char morceau[4096];
                ssize_t n;
                while ((n = recv(t.fd, morceau, sizeof morceau, 0)) > 0) t.recu.append(morceau, n);
                const bool ferme = n == 0;
                if (!t.lue && t.recu.find("\r\n\r\n") != std::string::npos) {
                    t.lue = true;
                    const std::string chemin = cheminDe(t.recu);
                    const int avant =
                        static_cast<int>(std::count(chemins_.begin(), chemins_.end(), chemin));
                    t.muette = (tenu_.empty() || chemin == tenu_) && avant >= avantSilence_;
                    chemins_.push_back(chemin);
                }
                if (ferme || (t.lue && (!t.muette || repond_))) {
                    if (!ferme) {
                        // No length announced: the reply ends with its connection.
                        static const std::string reponse =
                            "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n{\"suite\":7}";
                        (void)send(t.fd, reponse.data(), reponse.size(), MSG_NOSIGNAL);
                    }
                    close(t.fd);
                    tenues_.erase(tenues_.begin() + static_cast<std::ptrdiff_t>(i));
                    continue;
                }
                ++i;
            }
        }
    }
    const std::string tenu_;
    const int avantSilence_;
    int fd_ = -1;
    int port_ = 0;
    std::thread fil_;
    mutable std::mutex mutex_;
    std::vector<Tenue> tenues_;
    std::vector<std::string> chemins_;
    std::atomic<bool> arret_{false};
    std::atomic<bool> repond_{false};
    std::atomic<int> acceptees_{0};
};

// Lines of the log that are not the transport's refusal of a poll past what
// may wait.
size_t lignesAutres(const engine::CapturedLog& log) {
    size_t n = 0;
    for (const std::string& l : log.texts())
        if (!l.starts_with("Error downloading: not sent: ") || !l.ends_with(" already waiting"))
            ++n;
    return n;
}

// Two minutes of the engine clock against a server that never answers, ten
// screens polling ten routes every half second: the transport opens its
// connections and no more, two a route, the exchanges beyond them wait in its
// queue up to its safety bound, and the polls past it fail at once, each with
// its screen's failure line. When the server at last answers, every exchange
// that waited is answered and applied.
TEST(ReponsesHostiles, UnServeurMuetGardePeuDeSocketsEtSesReponsesTardivesSAppliquent) {
    using engine::CurlTransport;
    constexpr size_t kRoutes = 10;
    const int avant = testing_support::socketsOuverts();
    ServeurMuet serveur;
    Client client(CurlTransport::kDefaultMaxReplyBytes);
    std::vector<engine::Ref<Sondeur>> sondeurs{client.sondeur};
    while (sondeurs.size() < kRoutes)
        sondeurs.push_back(client.scene->create("Sondeur").addComponent<Sondeur>());
    for (size_t i = 0; i < kRoutes; ++i)
        sondeurs[i]->adresse = serveur.base() + "/connexion" + std::to_string(i) + "?id=bob";
    int plusDeSockets = 0;
    for (int frame = 0; frame < 120 * 60; ++frame) {
        client.scene->frame(1.0 / 60.0);
        if (frame % 60 == 0) {
            // Time for the server to take the connections that were opened.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            plusDeSockets = std::max(plusDeSockets, serveur.socketsDuClient(avant));
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    plusDeSockets = std::max(plusDeSockets, serveur.socketsDuClient(avant));
    // One frame more without polls, for the refusals of the last frame.
    for (auto& s : sondeurs) s->enPause = true;
    client.scene->frame(1.0 / 60.0);

    int envois = 0, reponses = 0;
    for (auto& s : sondeurs) envois += s->envois, reponses += s->reponses;
    constexpr size_t kTenues = CurlTransport::kMaxConnections + CurlTransport::kMaxWaiting;
    EXPECT_GE(envois, 2000);
    EXPECT_EQ(reponses, 0);
    EXPECT_EQ(client.transport.inFlight(), kTenues);
    EXPECT_EQ(serveur.acceptees(), static_cast<int>(CurlTransport::kMaxConnections));
    // The connections and libcurl's own pair of sockets.
    EXPECT_LE(plusDeSockets, static_cast<int>(CurlTransport::kMaxConnections) + 2);
    EXPECT_EQ(client.log.lines().size(), static_cast<size_t>(envois) - kTenues);
    EXPECT_EQ(lignesAutres(client.log), 0u);

    serveur.repondre();
    client.tourner([&] {
        int n = 0;
        for (auto& s : sondeurs) n += s->reponses;
        return n >= static_cast<int>(kTenues);
    });
    reponses = 0;
    for (auto& s : sondeurs) {
        reponses += s->reponses;
        if (s->reponses > 0) {
            EXPECT_EQ(s->suite, 7);
        }
    }
    EXPECT_EQ(reponses, static_cast<int>(kTenues));
    EXPECT_EQ(client.transport.inFlight(), 0u);
    EXPECT_EQ(client.log.lines().size(), static_cast<size_t>(envois) - kTenues);
    EXPECT_LE(serveur.socketsDuClient(avant), static_cast<int>(CurlTransport::kMaxConnections) + 2);
}

// A server that answers the town's snapshot once and then never again, while
// it answers every other route at once: the snapshot's polls hold two
// connections, more wait up to the route's bound, the later ones fail at
// once, and the home poll of another route still reaches the server and is
// answered, poll after poll. When the route answers again, what waited is
// applied.
TEST(ReponsesHostiles, UneRouteMuetteNeRetientPasLesAutres) {
    using engine::CurlTransport;
    const int avant = testing_support::socketsOuverts();
    ServeurMuet serveur("/empire", 1);
    Client client(CurlTransport::kDefaultMaxReplyBytes);
    Sondeur& ville = *client.sondeur;
    ville.adresse = serveur.base() + "/empire?id=bob";
    Sondeur& accueil = client.scene->create("Accueil").addComponent<Sondeur>();
    accueil.adresse = serveur.base() + "/connexion/Accueil?id=bob";
    accueil.unALaFois = true;

    int plusDeSockets = 0;
    auto tourner = [&](auto fini) {
        const auto limite = Clock::now() + testing_support::kAttenteMax;
        for (int frame = 0; !fini() && Clock::now() < limite; ++frame) {
            client.scene->frame(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (frame % 30 == 0)
                plusDeSockets = std::max(plusDeSockets, serveur.socketsDuClient(avant));
        }
    };
    const std::string refus =
        "Error downloading: not sent: " + std::to_string(CurlTransport::kMaxWaitingPerRoute) +
        " requests to " + serveur.base() + "/empire already waiting";
    tourner([&] { return client.log.count(refus) >= 1; });
    ASSERT_EQ(client.log.count(refus), 1u);
    EXPECT_EQ(ville.reponses, 1);

    // The town keeps polling, its polls refused; the home poll goes on.
    const int accueils = accueil.reponses;
    tourner([&] { return accueil.reponses >= accueils + 10; });
    EXPECT_GE(accueil.reponses, accueils + 10);
    EXPECT_GE(client.log.count(refus), 5u);
    EXPECT_EQ(client.log.lines().size(), client.log.count(refus));
    EXPECT_EQ(serveur.recues("/empire"),
              1 + static_cast<int>(CurlTransport::kMaxConnectionsPerRoute));
    // The town's held and waiting polls, the home poll's, a refusal not yet
    // handed back.
    EXPECT_LE(client.transport.inFlight(),
              CurlTransport::kMaxConnectionsPerRoute + CurlTransport::kMaxWaitingPerRoute + 2);
    plusDeSockets = std::max(plusDeSockets, serveur.socketsDuClient(avant));
    EXPECT_LE(plusDeSockets, 8);

    ville.enPause = true;
    serveur.repondre();
    const int attendues = 1 + static_cast<int>(CurlTransport::kMaxConnectionsPerRoute +
                                               CurlTransport::kMaxWaitingPerRoute);
    tourner([&] { return ville.reponses >= attendues; });
    EXPECT_EQ(ville.reponses, attendues);
    EXPECT_EQ(ville.suite, 7);
}

}  // namespace

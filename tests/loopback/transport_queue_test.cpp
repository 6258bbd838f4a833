// The real transport's queue against a local server that holds the requests
// of chosen routes until told: a full route does not hold back the routes
// behind it, a slow route loses none of a burst of actions, a popup gone
// before its request left gives its place to the live one while an action is
// sent all the same, five silent routes leave the others working with few
// sockets, and a poll answered one and a half intervals late keeps its pace.
// Every wait is for a condition, bounded on the wall clock.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/requete.hpp"
#include "engine/backends/curl/curl_transport.hpp"
#include "engine/core/component.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/scene.hpp"
#include "shell/popup_requete.hpp"
#include "tests/support/attente.hpp"
#include "tests/support/popup_sonde.hpp"
#include "tests/support/sockets_ouverts.hpp"

namespace {

using engine::CurlTransport;
using Clock = std::chrono::steady_clock;

// Accepts every connection and reads its request head (the requests here
// carry empty bodies). A request to a held route waits, unanswered, until
// liberer() answers it, oldest first; every other request is answered at once
// with its own target, and its connection closed.
class ServeurTenu {
  public:
    explicit ServeurTenu(std::set<std::string> tenus) : tenus_(std::move(tenus)) {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(fd_, 128);
        socklen_t taille = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &taille);
        port_ = ntohs(a.sin_port);
        fil_ = std::thread([this] { servir(); });
    }
    ~ServeurTenu() {
        arret_ = true;
        fil_.join();
        for (const Connexion& c : connexions_) close(c.fd);
        close(fd_);
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // The targets ("/route?query") of the requests received whole, in order.
    std::vector<std::string> recues() const {
        std::lock_guard<std::mutex> verrou(mutex_);
        return recues_;
    }
    size_t nombreRecues() const { return recues().size(); }
    size_t recuesVers(const std::string& route) const {
        size_t n = 0;
        for (const std::string& r : recues()) n += r.starts_with(route + "?");
        return n;
    }
    // Answers the `n` oldest held requests (of `route` alone when given).
    void liberer(size_t n = 1, const std::string& route = "") {
        std::lock_guard<std::mutex> verrou(mutex_);
        for (Connexion& c : connexions_) {
            if (n == 0) break;
            if (c.tenue && !c.liberee && (route.empty() || c.route == route)) {
                c.liberee = true;
                --n;
            }
        }
    }
    // Answers every request of that route from now on, held or new.
    void libererRoute(const std::string& route) {
        std::lock_guard<std::mutex> verrou(mutex_);
        tenus_.erase(route);
        for (Connexion& c : connexions_)
            if (c.route == route) c.liberee = true;
    }
    // The process's sockets that are not this server's, less `avant`.
    int socketsDuClient(int avant) const {
        std::lock_guard<std::mutex> verrou(mutex_);
        return testing_support::socketsOuverts() - avant - 1 - static_cast<int>(connexions_.size());
    }

  private:
    struct Connexion {
        int fd;
        std::string recu;
        std::string route;
        bool lue = false;
        bool tenue = false;
        bool liberee = false;
    };
    void servir() {
        while (!arret_) {
            std::vector<pollfd> attente{{fd_, POLLIN, 0}};
            {
                std::lock_guard<std::mutex> verrou(mutex_);
                for (const Connexion& c : connexions_) attente.push_back({c.fd, POLLIN, 0});
            }
            poll(attente.data(), attente.size(), 5);
            std::lock_guard<std::mutex> verrou(mutex_);
            for (int c; (c = accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK)) >= 0;)
                connexions_.push_back({c, {}, {}});
            for (size_t i = 0; i < connexions_.size();) {
                Connexion& c = connexions_[i];
                char morceau[4096];
                ssize_t n;
                while ((n = recv(c.fd, morceau, sizeof morceau, 0)) > 0) c.recu.append(morceau, n);
                const bool fermee = n == 0;
                if (!c.lue && c.recu.find("\r\n\r\n") != std::string::npos) {
                    c.lue = true;
                    const size_t debut = c.recu.find(' ') + 1;
                    const std::string cible = c.recu.substr(debut, c.recu.find(' ', debut) - debut);
                    c.route = cible.substr(0, cible.find('?'));
                    c.tenue = tenus_.count(c.route) > 0;
                    recues_.push_back(cible);
                }
                if (fermee || (c.lue && (!c.tenue || c.liberee))) {
                    if (!fermee) {
                        const std::string reponse =
                            "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n{\"suite\":7}";
                        (void)send(c.fd, reponse.data(), reponse.size(), MSG_NOSIGNAL);
                    }
                    close(c.fd);
                    connexions_.erase(connexions_.begin() + static_cast<std::ptrdiff_t>(i));
                    continue;
                }
                ++i;
            }
        }
    }
    std::set<std::string> tenus_;
    int fd_ = -1;
    int port_ = 0;
    std::thread fil_;
    mutable std::mutex mutex_;
    std::vector<Connexion> connexions_;
    std::vector<std::string> recues_;
    std::atomic<bool> arret_{false};
};

// Sends each request from a routine of its own and keeps the results.
class Envoyeur : public engine::Component {
  public:
    std::vector<engine::HttpResult> resultats;
    void envoyer(std::string url) { startRoutine(echange(std::move(url))); }
    // An action started for `cible`, which it writes into: tied to it.
    void envoyerPour(std::string url, const engine::Component& cible) {
        startRoutine(echange(std::move(url)), cible);
    }

  private:
    engine::Routine echange(std::string url) {
        engine::HttpRequest requete = common::requetePost(std::move(url));
        engine::HttpResult resultat = co_await engine::send(requete);
        resultats.push_back(std::move(resultat));
    }
};

struct ClientFile {
    ClientFile() {
        engine::Services services;
        services.transport = &transport;
        services.log = &log;
        scene = std::make_unique<engine::Scene>(services);
        envoyeur = scene->create("Envoyeur").addComponent<Envoyeur>();
    }
    // Frames until `fini` or the wall-clock bound; true when `fini`.
    bool tourner(const std::function<bool()>& fini) {
        const auto limite = Clock::now() + testing_support::kAttenteMax;
        while (!fini()) {
            if (Clock::now() >= limite) return false;
            scene->frame(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // A few frames more, for what should not happen to have had its chance.
    void quelquesFrames() {
        for (int i = 0; i < 20; ++i) {
            scene->frame(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    CurlTransport transport;
    engine::CapturedLog log;
    std::unique_ptr<engine::Scene> scene;
    engine::Ref<Envoyeur> envoyeur;
};

// Every connection taken by held routes, a route full at the head of the
// queue and a new route behind it waiting for the total: when a connection
// of another route ends, the new route's exchange starts at once, passing
// the full route by.
TEST(FileDuTransport, UneRoutePleineEnTeteNeRetientPasLesRoutesDerriere) {
    constexpr size_t kRoutes = CurlTransport::kMaxConnections / CurlTransport::kMaxConnectionsPerRoute;
    std::set<std::string> tenues;
    for (size_t r = 0; r < kRoutes; ++r) tenues.insert("/r" + std::to_string(r));
    tenues.insert("/derriere");
    ServeurTenu serveur(tenues);
    ClientFile client;
    for (size_t r = 0; r < kRoutes; ++r)
        for (size_t k = 0; k < CurlTransport::kMaxConnectionsPerRoute; ++k)
            client.envoyeur->envoyer(serveur.base() + "/r" + std::to_string(r) + "?k=" + std::to_string(k));
    ASSERT_TRUE(client.tourner(
        [&] { return serveur.nombreRecues() == static_cast<size_t>(CurlTransport::kMaxConnections); }));
    client.envoyeur->envoyer(serveur.base() + "/r0?k=tete");
    client.envoyeur->envoyer(serveur.base() + "/derriere?k=0");
    client.quelquesFrames();
    EXPECT_EQ(serveur.nombreRecues(), static_cast<size_t>(CurlTransport::kMaxConnections));

    serveur.liberer(1, "/r1");
    ASSERT_TRUE(client.tourner([&] { return serveur.recuesVers("/derriere") == 1; }));
    client.quelquesFrames();
    EXPECT_EQ(serveur.recuesVers("/r0"), CurlTransport::kMaxConnectionsPerRoute);
    EXPECT_EQ(client.envoyeur->resultats.size(), 1u);

    serveur.libererRoute("/r0");
    ASSERT_TRUE(client.tourner([&] { return serveur.recuesVers("/r0") == 3; }));
    EXPECT_EQ(serveur.recues().back(), "/r0?k=tete");
}

// Ten harvests pressed in a burst on a route that answers one request at a
// time, slowly: every one reaches the server, none refused, none overtaking
// more than its route's other connection, and each is answered.
TEST(FileDuTransport, DixActionsSurUneRouteLenteArriventToutesDansLOrdre) {
    constexpr int kActions = 10;
    ServeurTenu serveur({"/ressources/recolteressources"});
    ClientFile client;
    for (int i = 0; i < kActions; ++i)
        client.envoyeur->envoyer(serveur.base() + "/ressources/recolteressources?id=bob&n=" +
                                 std::to_string(i));
    for (int i = 0; i < kActions; ++i) {
        ASSERT_TRUE(client.tourner([&] { return serveur.nombreRecues() >= std::min<size_t>(i + 2, kActions); }))
            << "request " << i + 1;
        serveur.liberer();
    }
    ASSERT_TRUE(client.tourner([&] { return client.envoyeur->resultats.size() == kActions; }));
    for (const engine::HttpResult& r : client.envoyeur->resultats) EXPECT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(client.log.lines().empty());

    const std::vector<std::string> recues = serveur.recues();
    ASSERT_EQ(recues.size(), static_cast<size_t>(kActions));
    // Two connections a route: request n may come before n - 1, never
    // before n - 2.
    std::vector<int> ordre;
    for (const std::string& r : recues) ordre.push_back(std::stoi(r.substr(r.rfind('=') + 1)));
    for (size_t p = 0; p < ordre.size(); ++p) {
        EXPECT_GE(ordre[p], static_cast<int>(p) - 1) << "at " << p;
        EXPECT_LE(ordre[p], static_cast<int>(p) + 1) << "at " << p;
    }
    std::sort(ordre.begin(), ordre.end());
    for (int i = 0; i < kActions; ++i) EXPECT_EQ(ordre[static_cast<size_t>(i)], i);
}

// The map's target popups on a route that holds its answers: two fetches take
// its connections; the popups that later taps destroyed while their fetch
// waited send nothing, however they were opened, and the live popup's fetch
// goes as soon as a connection frees. What carries an action (a hidden order
// copy, a routine that is not a popup's first request) is sent although what
// it was started for is gone.
TEST(FileDuTransport, UnPopupDisparuCedeSaPlaceEtUneActionPartQuandMeme) {
    ServeurTenu serveur({"/conquerants"});
    ClientFile client;
    engine::Scene& scene = *client.scene;
    engine::Component& carte = *client.envoyeur;
    const engine::Prefab modele = testing_support::popupSonde();
    auto adresse = [&](const std::string& nom) { return serveur.base() + "/conquerants?id=bob&nom=" + nom; };

    shell::ouvrirPopup(carte, modele, nullptr, adresse("tenu1"));
    shell::ouvrirPopup(carte, modele, nullptr, adresse("tenu2"));
    ASSERT_TRUE(client.tourner([&] { return serveur.nombreRecues() == 2; }));

    enum class Ouverture { Popup, Autonome, PopupType };
    const struct {
        Ouverture ouverture;
        const char* nom;
    } disparus[] = {{Ouverture::Popup, "disparu-popup"},
                    {Ouverture::Autonome, "disparu-autonome"},
                    {Ouverture::PopupType, "disparu-type"}};
    for (const auto& cas : disparus) {
        engine::Object* copie = nullptr;
        switch (cas.ouverture) {
            case Ouverture::Popup:
                copie = shell::ouvrirPopup(carte, modele, nullptr, adresse(cas.nom));
                break;
            case Ouverture::Autonome:
                copie = shell::ouvrirPopupAutonome(scene, modele, nullptr, adresse(cas.nom));
                break;
            case Ouverture::PopupType:
                copie = shell::ouvrirPopup<testing_support::PopupSonde>(carte, modele, shell::Copie{}, {},
                                                                        adresse(cas.nom))
                            .copie;
                break;
        }
        ASSERT_NE(copie, nullptr) << cas.nom;
        scene.destroy(*copie);
    }
    engine::Object* vivant = shell::ouvrirPopup(carte, modele, nullptr, adresse("vivant"));
    ASSERT_NE(vivant, nullptr);
    engine::Ref<testing_support::PopupSonde> sonde(vivant->getComponent<testing_support::PopupSonde>());
    client.quelquesFrames();
    EXPECT_EQ(client.transport.inFlight(), 3u) << "two held, the live popup's waiting";

    serveur.liberer();
    ASSERT_TRUE(client.tourner([&] { return serveur.nombreRecues() == 3; }));
    EXPECT_EQ(serveur.recues().back(), "/conquerants?id=bob&nom=vivant");

    // Two actions whose panels go while they wait: both are sent.
    engine::Object* ordre = shell::ouvrirPopup<testing_support::PopupSonde>(
                                carte, modele, shell::Copie{nullptr, false, false}, {}, adresse("ordre"))
                                .copie;
    ASSERT_NE(ordre, nullptr);
    engine::Object& panneau = scene.create("Panneau");
    client.envoyeur->envoyerPour(adresse("action"), panneau.addComponent<testing_support::PopupSonde>());
    scene.destroy(*ordre);
    scene.destroy(panneau);
    serveur.libererRoute("/conquerants");
    ASSERT_TRUE(client.tourner([&] { return serveur.nombreRecues() == 5 && sonde && !sonde->recu.empty(); }));
    client.quelquesFrames();
    const std::vector<std::string> recues = serveur.recues();
    ASSERT_EQ(recues.size(), 5u);
    // They may leave together, on the two connections.
    EXPECT_EQ(std::set<std::string>(recues.begin() + 3, recues.end()),
              (std::set<std::string>{"/conquerants?id=bob&nom=ordre", "/conquerants?id=bob&nom=action"}));
    EXPECT_EQ(sonde->recu, R"({"suite":7})");
    EXPECT_EQ(client.transport.inFlight(), 0u);
}

// Five routes the server never answers, each polled every half second, hold
// two connections each and gather their polls; three other routes, polled one
// request at a time, go on being answered, and the client holds at most its
// connections and libcurl's own pair of sockets.
TEST(FileDuTransport, CinqRoutesMuettesLaissentLesAutresRepondre) {
    const std::vector<std::string> muettes{"/empire", "/conquerants/vorkhalAttaque", "/tchat/discussion",
                                           "/batiments/constructioncadeau", "/globals"};
    const std::vector<std::string> vivantes{"/connexion/Accueil", "/army/detailarmy", "/marche"};
    const int avant = testing_support::socketsOuverts();
    ServeurTenu serveur(std::set<std::string>(muettes.begin(), muettes.end()));
    ClientFile client;
    std::vector<size_t> reponses(vivantes.size(), 0);
    std::vector<bool> enVol(vivantes.size(), false);
    struct Sondeur : engine::Component {
        std::function<void()> pas;
        void update() override { pas(); }
    };
    double dernier = -1.0;
    Sondeur& sondeur = client.scene->create("Sondeur").addComponent<Sondeur>();
    sondeur.pas = [&] {
        const double t = client.scene->time();
        if (t - dernier > 0.5) {
            dernier = t;
            for (const std::string& m : muettes) client.envoyeur->envoyer(serveur.base() + m + "?id=bob");
        }
        for (size_t v = 0; v < vivantes.size(); ++v) {
            if (enVol[v]) continue;
            enVol[v] = true;
            sondeur.startRoutine([](Sondeur& s, std::string url, size_t& n, std::vector<bool>& vol,
                                    size_t v) -> engine::Routine {
                engine::HttpRequest requete = common::requetePost(std::move(url));
                engine::HttpResult r = co_await engine::send(requete);
                if (r.ok) ++n;
                vol[v] = false;
                (void)s;
            }(sondeur, serveur.base() + vivantes[v] + "?id=bob", reponses[v], enVol, v));
        }
    };
    int plusDeSockets = 0;
    int frames = 0;
    const bool fini = client.tourner([&] {
        if (++frames % 20 == 0) plusDeSockets = std::max(plusDeSockets, serveur.socketsDuClient(avant));
        return std::all_of(reponses.begin(), reponses.end(), [](size_t n) { return n >= 20; }) &&
               client.scene->time() > 10.0;
    });
    ASSERT_TRUE(fini);
    plusDeSockets = std::max(plusDeSockets, serveur.socketsDuClient(avant));
    for (const std::string& m : muettes)
        EXPECT_EQ(serveur.recuesVers(m), CurlTransport::kMaxConnectionsPerRoute) << m;
    EXPECT_LE(plusDeSockets, static_cast<int>(CurlTransport::kMaxConnections) + 2);
    EXPECT_TRUE(client.log.lines().empty());
}

// A poll whose replies come one and a half intervals after it left: at each
// interval the reply of the poll before last has come, the last is still on
// its way, and the new poll leaves at once beside it.
TEST(FileDuTransport, UnSondageReponduAUnIntervalleEtDemiGardeSonRythme) {
    ServeurTenu serveur({"/connexion/Accueil"});
    ClientFile client;
    auto sonder = [&](int k) {
        client.envoyeur->envoyer(serveur.base() + "/connexion/Accueil?id=bob&k=" + std::to_string(k));
    };
    sonder(0);
    for (int k = 1; k <= 6; ++k) {
        sonder(k);
        ASSERT_TRUE(client.tourner([&] { return serveur.nombreRecues() == static_cast<size_t>(k + 1); }))
            << "poll " << k << " waited";
        // Half an interval later, the reply of poll k - 1.
        serveur.liberer();
        ASSERT_TRUE(client.tourner([&] { return client.envoyeur->resultats.size() == static_cast<size_t>(k); }));
    }
    EXPECT_EQ(client.transport.inFlight(), 1u);
}

}  // namespace

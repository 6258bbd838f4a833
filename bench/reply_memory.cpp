// The memory a large reply costs the client, from the socket to the parsed
// document: a list reply and a town-shaped one of 10 and 60 MB (under the
// 64 MB cap), and of just under 1 MiB, served on
// 127.0.0.1, received by the real transport, handed to a screen's routine and
// parsed there as the screens parse theirs. Measured as the process's resident
// memory: its highest point while the reply came and was parsed ("peak x") and
// what the document holds once parsed ("held x"), both above the resident
// memory before the request and over the reply's size. Served with its length
// announced, as a server normally does, and without it (the buffer then grows
// as the bytes come).
//
// Then a reply without end, which the transport cuts off at its cap: its peak
// over the cap ("peak / cap").
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <malloc.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "bench/bench_support.hpp"
#include "bench/instantane_ville.hpp"
#include "bench/liste_reponse.hpp"
#include "bench/memoire_residente.hpp"
#include "common/reponse_serveur.hpp"
#include "engine/backends/curl/curl_transport.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace {

// Answers every connection with `corps` after its headers, then closes it;
// with `sansFin`, with body bytes until the client goes away.
class Serveur {
  public:
    Serveur(const std::string& corps, bool longueur, bool sansFin)
        : corps_(corps), longueur_(longueur), sansFin_(sansFin) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t size = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &size);
        port_ = ntohs(a.sin_port);
        listen(fd_, 8);
        fil_ = std::thread([this] { servir(); });
    }
    ~Serveur() {
        arret_ = true;
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
        fil_.join();
    }
    std::string adresse() const { return "http://127.0.0.1:" + std::to_string(port_) + "/liste"; }

  private:
    void servir() {
        while (!arret_) {
            const int c = accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            std::string requete;
            char morceau[4096];
            while (requete.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = recv(c, morceau, sizeof morceau, 0);
                if (n <= 0) break;
                requete.append(morceau, static_cast<size_t>(n));
            }
            std::string tete = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
            if (longueur_) tete += "Content-Length: " + std::to_string(corps_.size()) + "\r\n";
            tete += "Connection: close\r\n\r\n";
            envoyer(c, tete.data(), tete.size());
            if (sansFin_) {
                const std::string blancs(64 * 1024, ' ');
                while (!arret_ && envoyer(c, blancs.data(), blancs.size())) {
                }
            } else {
                envoyer(c, corps_.data(), corps_.size());
            }
            close(c);
        }
    }
    static bool envoyer(int c, const char* p, size_t n) {
        while (n > 0) {
            const ssize_t k = send(c, p, n, MSG_NOSIGNAL);
            if (k <= 0) return false;
            p += k;
            n -= static_cast<size_t>(k);
        }
        return true;
    }
    const std::string& corps_;
    bool longueur_, sansFin_;
    int fd_ = -1;
    int port_ = 0;
    std::thread fil_;
    std::atomic<bool> arret_{false};
};

// Reads the reply as the screens read theirs, and keeps the document.
class Liste : public engine::Component {
  public:
    std::optional<common::ReponseServeur> document;
    bool fini = false;
    long long lignes = 0;

    void telecharger(std::string adresse) { startRoutine(telechargement(std::move(adresse))); }

  private:
    engine::Routine telechargement(std::string adresse) {
        engine::HttpRequest requete;
        requete.method = engine::HttpMethod::Get;
        requete.url = std::move(adresse);
        engine::HttpResult resultat = co_await engine::send(requete);
        if (resultat.ok) {
            document.emplace(std::move(resultat.text));
            lignes = document->taille();
        }
        fini = true;
    }
};

using bench_memoire::base;
using bench_memoire::statut;

struct Mesure {
    double pic = 0;    // bytes above the base at the highest point
    double garde = 0;  // bytes above the base once parsed
    long long lignes = 0;
};

Mesure telecharger(const std::string& adresse, const std::string& premiere) {
    bench_support::SilentLog log;
    engine::CurlTransport transport;
    engine::Services services;
    services.transport = &transport;
    services.log = &log;
    engine::Scene scene(services);
    engine::Ref<Liste> liste = scene.create("Liste").addComponent<Liste>();
    // One exchange first, so that libcurl and its libraries are loaded and
    // started before the base is taken: a small reply, so that the thread
    // keeps none of a large tree's chunks for the one measured.
    liste->telecharger(premiere);
    while (!liste->fini) scene.frame(1.0 / 60.0);
    liste->document.reset();
    liste->fini = false;

    Mesure m;
    const size_t avant = base();
    liste->telecharger(adresse);
    while (!liste->fini) scene.frame(1.0 / 60.0);
    const size_t apres = statut("VmRSS");
    m.pic = static_cast<double>(std::max(statut("VmHWM"), apres) - avant);
    m.garde = static_cast<double>(apres) - static_cast<double>(avant);
    m.lignes = liste->lignes;
    return m;
}

// The reply of `ko` KB: a list, or a town snapshot with that many plot
// records (a town-shaped reply).
std::string reponse(size_t ko, bool ville) {
    return ville ? bench_ville::makeSnapshot(ko << 10) : bench_liste::liste(ko << 10);
}

void BM_ListReplyMemory(benchmark::State& state) {
    const bool ville = state.range(2) != 0;
    const std::string texte = reponse(static_cast<size_t>(state.range(0)), ville);
    const bool longueur = state.range(1) != 0;
    Serveur serveur(texte, longueur, false);
    const std::string petit = "{\"liste\":[{\"id\":\"1\"}]}";
    Serveur avant(petit, longueur, false);
    Mesure m;
    for (auto _ : state) m = telecharger(serveur.adresse(), avant.adresse());
    if (m.lignes <= 0) state.SkipWithError("the reply was not parsed");
    const double taille = static_cast<double>(texte.size());
    state.SetLabel(std::string(ville ? "town, " : "list, ") +
                   (longueur ? "length announced" : "no length"));
    state.counters["reply MB"] = taille / (1 << 20);
    state.counters["peak MB"] = m.pic / (1 << 20);
    state.counters["peak x"] = m.pic / taille;
    state.counters["held x"] = m.garde / taille;
    state.counters["goal x"] = 3;
}
// Sizes in KB: 10 and 60 MB, and one just under the 1 MiB a reply was
// once packed from.
BENCHMARK(BM_ListReplyMemory)
    ->Args({10 << 10, 1, 0})
    ->Args({60 << 10, 1, 0})
    ->Args({60 << 10, 0, 0})
    ->Args({1000, 1, 0})
    ->Args({1000, 0, 0})
    ->Args({10 << 10, 1, 1})
    ->Args({60 << 10, 1, 1})
    ->Args({1000, 1, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_EndlessReplyMemory(benchmark::State& state) {
    const std::string rien;
    Serveur serveur(rien, false, true);
    Mesure m;
    for (auto _ : state) m = telecharger(serveur.adresse(), serveur.adresse());
    if (m.lignes != 0) state.SkipWithError("an endless reply was parsed");
    const double plafond = engine::CurlTransport::kDefaultMaxReplyBytes;
    state.counters["cap MB"] = plafond / (1 << 20);
    state.counters["peak MB"] = m.pic / (1 << 20);
    state.counters["peak / cap"] = m.pic / plafond;
}
BENCHMARK(BM_EndlessReplyMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

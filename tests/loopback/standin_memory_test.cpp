// The stand-in's memory is bounded whatever it receives: a flood of demo
// requests that each carry a 7,000-byte value (as an extra key, and as the
// value the request writes: a chat line, an empire's name, a plot) leaves it
// within 20 MB of where it stood before them, its record of requests within
// its bound.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "empire_paths.hpp"
#include "engine/backends/curl/curl_transport.hpp"
#include "standin/scenario.hpp"
#include "standin/server.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define STANDIN_MEMORY_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define STANDIN_MEMORY_HEAP 1
#endif
#endif

#ifdef STANDIN_MEMORY_HEAP
// The sanitizer runtime's own count (its header is not always installed).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// The process's resident memory, in bytes. Under AddressSanitizer, whose
// quarantine holds freed blocks for a while, the bytes the heap holds for
// the program instead.
long long memoire() {
#ifdef STANDIN_MEMORY_HEAP
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
    std::ifstream statm("/proc/self/statm");
    long long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
#endif
}

TEST(StandinMemory, TwentyThousandRequestsOfSevenThousandBytesLeaveItWithinTwentyMegabytes) {
    std::string error;
    auto scenario = standin::Scenario::load(
        std::filesystem::path(EMPIRE_SOURCE_DIR) / "standin" / "scenarios" / "demo", error);
    ASSERT_TRUE(scenario) << error;
    standin::Server server(std::move(*scenario));
    ASSERT_TRUE(server.start(0, "", error)) << error;

    // The client's own transport, a few requests in flight at a time, as
    // the game sends them. Its first exchange loads the HTTP library and
    // the libraries it uses, some 4.5 MB of the process's resident memory
    // once and for all, and no part of the stand-in's: the flood is
    // measured from there.
    engine::CurlTransport curl;
    std::vector<engine::HttpTransport::Finished> finies;
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(240);
    {
        engine::HttpRequest premiere;
        premiere.url = server.baseUrl() + "/connexion/Accueil?id=demo";
        curl.begin(premiere, {});
        while (finies.empty() && std::chrono::steady_clock::now() < limite) {
            curl.poll(finies);
            if (finies.empty()) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ASSERT_EQ(finies.size(), 1u);
        ASSERT_EQ(finies[0].result.status, 200);
    }
    const long long debut = memoire();

    const std::string x(7000, 'x');
    // What a player does, each request with the large value somewhere: the
    // changes that keep values (names, chat lines, timers) and those that
    // find no place for them.
    const std::vector<std::string> cibles = {
        "/connexion/Accueil?id=demo&x=" + x,
        "/batiments/detailbatiments?id=demo&action=construction&emplacement=35&x=" + x,
        "/batiments/detailbatiments?id=demo&action=construction&emplacement=" + x,
        "/tchat?id=demo&send&message=" + x,
        "/alliance?id=demo&send&message=" + x,
        "/Empire/RenommerEmpire?id=demo&rename&nom=" + x,
        "/ressources/cauris?id=demo&action=construction&type=bois&emplacement=2&x=" + x,
        "/espionner?id=demo&colonie=" + x + "&envoyer&nombre=1",
        "/territoire?id=demo&combien_vont_chasser=1&temps=1&x=" + x,
        "/army/detailarmy?id=demo&recrutement=recrutement&type=soldate&nombre=10&nom=soldate&x=" + x,
        "/assemblee/detailserviceassemblee?action=construction&id=demo&nom=genetique&x=" + x,
        "/marche/convoiter?id=demo&convois&colonie=40&id_colonie=40&bois=1&terre=&pierre=&nourriture=&x=" + x,
        "/territoire/ouviersrecolte?id=demo&value=1&nom=" + x,
        "/sans-route?x=" + x,
    };
    constexpr int kRequetes = 20000;
    int envoyees = 0, recues = 0, echecs = 0;
    while (recues < kRequetes && std::chrono::steady_clock::now() < limite) {
        while (envoyees < kRequetes && curl.inFlight() < 8) {
            engine::HttpRequest requete;
            requete.url = server.baseUrl() + cibles[envoyees++ % cibles.size()];
            curl.begin(requete, {});
        }
        finies.clear();
        curl.poll(finies);
        for (const auto& f : finies) echecs += f.result.status == 0;
        recues += static_cast<int>(finies.size());
        if (finies.empty()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_EQ(recues, kRequetes);
    EXPECT_EQ(echecs, 0);
    const long long fin = memoire();
    EXPECT_LT(fin - debut, 20LL << 20) << "from " << debut << " to " << fin << " bytes";
    ::testing::Test::RecordProperty("memoire_debut", std::to_string(debut));
    ::testing::Test::RecordProperty("memoire_fin", std::to_string(fin));

    // The record keeps the latest ones, within its bound.
    const auto gardees = server.requests();
    EXPECT_LE(gardees.size(), 1000u);
    size_t octets = 0;
    for (const auto& r : gardees) octets += r.target.size();
    EXPECT_LE(octets, size_t{4} << 20);
    EXPECT_GE(gardees.size(), 100u);
    // The chat kept its latest 50 lines, whatever their size.
    EXPECT_EQ(server.responder().document("discussion").elements().size(), 50u);
}

}  // namespace

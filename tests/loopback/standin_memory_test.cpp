// The stand-in's memory is bounded whatever it receives: a flood of demo
// requests that each carry a 7,000-byte value (as an extra key, and as the
// value the request writes: a chat line, an empire's name, a plot) leaves it
// within 20 MB of where it started, its record of requests within its bound.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "standin/scenario.hpp"
#include "standin/server.hpp"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/allocator_interface.h>
#define STANDIN_MEMORY_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/allocator_interface.h>
#define STANDIN_MEMORY_HEAP 1
#endif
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
    httplib::Client client(server.baseUrl());
    client.set_keep_alive(true);

    constexpr int kRequetes = 20000;
    for (int i = 0; i < kRequetes; ++i) {
        auto reponse = client.Post(cibles[i % cibles.size()], "", "application/x-www-form-urlencoded");
        ASSERT_TRUE(reponse) << "request " << i;
    }
    const long long fin = memoire();
    EXPECT_LT(fin - debut, 20LL << 20) << "from " << debut << " to " << fin << " bytes";

    // The record keeps the latest ones, within its bound.
    const auto gardees = server.requests();
    EXPECT_LE(gardees.size(), 1000u);
    size_t octets = 0;
    for (const auto& r : gardees) octets += r.target.size();
    EXPECT_LE(octets, size_t{4} << 20);
    ASSERT_FALSE(gardees.empty());
    EXPECT_EQ(gardees.back().target, cibles[(kRequetes - 1) % cibles.size()]);
    // The chat kept its latest 50 lines, whatever their size.
    EXPECT_EQ(server.responder().document("discussion").elements().size(), 50u);
}

}  // namespace

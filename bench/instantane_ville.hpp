#pragma once
// A town snapshot of about 50 KB, as the server sends it: 113 plot records
// first, then the four resource-field groups, the tutorial and the building
// levels, padded with members no one reads. Shared by the benchmarks that
// parse it and that build the town from it.
#include <cstddef>
#include <string>

namespace bench_ville {

inline constexpr const char* kKinds[] = {"silo",
                                         "entrepot",
                                         "loge",
                                         "laboratoire",
                                         "solarium",
                                         "caserne",
                                         "terrain",
                                         "marche",
                                         "ambassade",
                                         "atelier",
                                         "etable",
                                         "chambre_ouvrieres",
                                         "chambre_soldates",
                                         "chambre_sexuees",
                                         "tour_espionnage",
                                         "dome"};
inline constexpr const char* kGroups[] = {"cauris", "or", "fer", "nourriture"};
inline constexpr const char* kLetters[] = {"C", "m", "f", "n"};
inline constexpr size_t kTargetBytes = 50 * 1024;

// A snapshot of about `octets` (50 KB by default). Besides the members the
// client reads, each record carries the kind of descriptive members a server
// adds, so that the size and the share of skipped members look like a real
// reply. A larger one holds more plot records of the same shape (a town-shaped
// reply of some megabytes, as bench_reply_parse parses one after another).
inline std::string makeSnapshot(size_t octets = kTargetBytes) {
    // What follows the plot records: the groups, the tutorial, the levels.
    constexpr size_t kApres = 2600;
    std::string s;
    s.reserve(octets + 1024);
    auto add = [&s](const auto&... parts) { (s.append(parts), ...); };
    auto num = [](auto v) { return std::to_string(v); };
    add("{");
    const bool grand = octets > kTargetBytes;
    for (int plot = 1; plot <= 113 || (grand && s.size() + kApres + 400 < octets); ++plot) {
        std::string kind = plot % 3 == 0 ? "" : kKinds[plot % 16];
        add("\"", num(plot), "\":{");
        add("\"emplacement\":\"", kind, "\",");
        add("\"emplacementniveau\":", num(plot % 20), ",");
        add("\"TempsEncours\":", num(plot % 7 == 0 ? 3600 + plot : 0), ",");
        add("\"executer\":", num(plot % 3 == 0 ? 0 : 1), ",");
        add("\"possible\":", num(plot % 5 == 0 ? 0 : 1), ",");
        add("\"entr_type\":", kind == "terrain" ? "\"entr_rikkam\"" : "null", ",");
        add("\"nom\":\"Emplacement num\\u00e9ro ", num(plot), " du village\",");
        add("\"production\":", num(plot * 1.25), ",");
        add("\"cout\":{\"bois\":", num(plot * 120), ",\"terre\":", num(plot * 80),
            ",\"pierre\":", num(plot * 60), ",\"nourriture\":", num(plot * 40), "},");
        add("\"description\":\"Un b\\u00e2timent du village, construit et am\\u00e9lior\\u00e9 par "
            "les "
            "ouvri\\u00e8res.\"");
        add("},");
    }
    for (int g = 0; g < 4; ++g) {
        add("\"", kGroups[g], "\":{");
        for (int slot = 1; slot <= 6; ++slot) {
            add("\"", kLetters[g], num(slot), "\":{");
            add("\"executer\":", num(slot <= 4 ? 1 : 0), ",");
            add("\"possible\":", num(slot <= 5 ? 1 : 0), ",");
            add("\"niveau\":\"", num(slot), "\",");
            add("\"ressource_trouve\":", num(slot * 10.5), "}");
            if (slot < 6) add(",");
        }
        add("},");
    }
    add("\"tutoriel\":{\"en_cours\":0,\"stade\":9},");
    for (const char* kind : kKinds) add("\"", kind, "\":{\"niveau\":7},");
    // Pad to the target size with a log of recent events, read by no one.
    add("\"journal\":[");
    bool first = true;
    while (s.size() + 120 < octets) {
        if (!first) add(",");
        first = false;
        add("{\"quand\":1700000000,\"quoi\":\"R\\u00e9colte termin\\u00e9e sur le "
            "champ\",\"combien\":42.5}");
    }
    add("]}");
    return s;
}

inline const std::string& snapshot() {
    static const std::string text = makeSnapshot();
    return text;
}

}  // namespace bench_ville

// Numbers of a reply: every valid JSON number has a finite reading (a few used
// to crash the parser's conversion or read as NaN, infinity or garbage), the
// edges of the 64-bit integers and of the floats, and numbers that are not
// JSON; and a reply of any depth prints.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "common/reponse_serveur.hpp"

namespace {

using common::ReponseServeur;

constexpr float kFloatMax = std::numeric_limits<float>::max();

struct CasNombre {
    std::string json;  // the number as the reply writes it
    bool valide;       // whether the reply is a valid document
    long long entier;
    float flottant;
};

class CommonReponseNombres : public ::testing::TestWithParam<CasNombre> {};

TEST_P(CommonReponseNombres, LectureFinie) {
    const auto& cas = GetParam();
    ReponseServeur r("{\"n\":" + cas.json + ",\"apres\":7}");
    ASSERT_EQ(r.valide(), cas.valide) << cas.json;
    const float f = r["n"].flottant();
    EXPECT_TRUE(std::isfinite(f)) << cas.json;
    EXPECT_FALSE(std::signbit(f) && f == 0.0f) << cas.json << " reads as -0";
    EXPECT_EQ(r["n"].entier(), cas.entier) << cas.json;
    EXPECT_FLOAT_EQ(f, cas.flottant) << cas.json;
    // The rest of the reply reads on.
    EXPECT_EQ(r["apres"].entier(), cas.valide ? 7 : 0) << cas.json;
}

std::string neufs(int n) {
    return std::string(static_cast<size_t>(n), '9');
}

INSTANTIATE_TEST_SUITE_P(
    Cas, CommonReponseNombres,
    ::testing::Values(
        // These crashed or misread under the full-precision conversion.
        CasNombre{"1.2345678901234567e-338", true, 0, 0.0f},
        CasNombre{"1.2345678901234567e-334", true, 0, 0.0f},
        CasNombre{"1.2345678901234567e-340", true, 0, 0.0f},
        CasNombre{"0e-23", true, 0, 0.0f}, CasNombre{"-0e+85", true, 0, 0.0f},
        CasNombre{"0e38", true, 0, 0.0f}, CasNombre{"1.8e308", true, 0, kFloatMax},
        CasNombre{"-1e-324", true, 0, 0.0f}, CasNombre{neufs(300) + "e92", true, 0, kFloatMax},
        // Beyond the double range: the largest float of their sign.
        CasNombre{"1e400", true, 0, kFloatMax}, CasNombre{"-1e400", true, 0, -kFloatMax},
        CasNombre{"1E999999999999", true, 0, kFloatMax},
        CasNombre{"-" + neufs(400), true, 0, -kFloatMax},
        // Too small for a float, or zero written otherwise.
        CasNombre{"1e-400", true, 0, 0.0f}, CasNombre{"123e-10000000", true, 0, 0.0f},
        CasNombre{"-0", true, 0, 0.0f}, CasNombre{"-0.0", true, 0, 0.0f},
        CasNombre{"0.0e-999999", true, 0, 0.0f}, CasNombre{"-1e-78", true, 0, 0.0f},
        CasNombre{"-1e-46", true, 0, 0.0f},
        // Valid numbers of every shape.
        CasNombre{"1E+2", true, 0, 100.0f}, CasNombre{"1e2", true, 0, 100.0f},
        CasNombre{"-123", true, -123, -123.0f}, CasNombre{"0.5", true, 0, 0.5f},
        CasNombre{"123.456e-789", true, 0, 0.0f}, CasNombre{"1.5e+9999", true, 0, kFloatMax},
        // The edges of the 64-bit integers and of the floats.
        CasNombre{"9223372036854775807", true, 9223372036854775807LL, 9.2233720e18f},
        CasNombre{"-9223372036854775808", true, std::numeric_limits<long long>::min(),
                  -9.2233720e18f},
        CasNombre{"9223372036854775808", true, 0, 9.2233720e18f},
        CasNombre{"-9223372036854775809", true, 0, -9.2233720e18f},
        CasNombre{"3.4028235e38", true, 0, kFloatMax},
        CasNombre{"3.5e38", true, 0, kFloatMax}, CasNombre{"-3.5e38", true, 0, -kFloatMax},
        CasNombre{"1.4e-45", true, 0, 1.4e-45f},
        // Not JSON numbers: the reply is no document.
        CasNombre{"01", false, 0, 0.0f}, CasNombre{"-", false, 0, 0.0f},
        CasNombre{"1.", false, 0, 0.0f}, CasNombre{".5", false, 0, 0.0f},
        CasNombre{"1e", false, 0, 0.0f}, CasNombre{"+1", false, 0, 0.0f},
        CasNombre{"NaN", false, 0, 0.0f}, CasNombre{"Infinity", false, 0, 0.0f},
        CasNombre{"-Infinity", false, 0, 0.0f}, CasNombre{"0x10", false, 0, 0.0f},
        CasNombre{"1e400e", false, 0, 0.0f}));

TEST(CommonReponseNombresDoubles, ChaqueNombreEstLeDoubleLePlusProche) {
    // Short decimals take a quicker conversion than long ones: both must give
    // the nearest double, which the printed text gives back.
    for (const char* texte :
         {"0.1", "-2.5e-3", "1.25", "123.456", "3.0e0", "1e22", "1e-22", "1e23", "1e-23",
          "9007199254740992.0", "9007199254740993.0", "4503599627370497.5",
          "1234567890123456789e-5", "12345678901234567890e-5", "0.0000000000000000000001",
          "1.7976931348623157e308", "2.2250738585072014e-308", "8.98846567431158e307", "3e30",
          "-7e37", "123e25", "1.5e38", "9007199254740991e23", "900719925474099e37",
          "9007199254740993e15", "0e400", "-0.000e-30"}) {
        ReponseServeur r(std::string("[") + texte + "]");
        ASSERT_TRUE(r.valide()) << texte;
        const std::string imprime = r.json();
        const double attendu = std::strtod(texte, nullptr);
        EXPECT_EQ(std::strtod(imprime.c_str() + 1, nullptr), attendu) << texte << " -> " << imprime;
    }
}

TEST(CommonReponseNombresDoubles, UnNombreRepeteSeLitCommeSaPremiereFois) {
    // Long and out-of-range numbers repeated through a reply, more kinds of
    // them than the reader keeps, some alike but for a digit or their length.
    const std::vector<std::string> textes = {
        "1e-320", "3.4028236e38", "4.9e-324", "1e-3200", "1e-32", "1e400", "-1e-320",
        "1.2345678901234567e-338", "9.87654321987654321e200", "3.4028237e38",
        "123456789012345678901234567890", "1234567890123456789012345678901234567890e-10"};
    std::string json = "[";
    std::vector<std::string> lus;
    for (int tour = 0; tour < 3; ++tour)
        for (size_t i = 0; i < textes.size(); ++i) {
            // Each round visits them in another order.
            const std::string& t = textes[(i * (tour + 1) * 5) % textes.size()];
            if (lus.size()) json += ',';
            json += t;
            lus.push_back(t);
        }
    json += ']';
    ReponseServeur r(json);
    ASSERT_TRUE(r.valide());
    for (size_t i = 0; i < lus.size(); ++i) {
        ReponseServeur seul("[" + lus[i] + "]");
        EXPECT_EQ(r[i].json(), seul[0].json())
            << lus[i] << " at " << i;
    }
}

TEST(CommonReponseNombresTextes, UnNombreTropGrandNeTouchePasAuxTextes) {
    // Only numbers outside strings are brought back into range.
    ReponseServeur r(R"({"t":"1e400","n":1e400,"u":"\"1e999"})");
    ASSERT_TRUE(r.valide());
    EXPECT_EQ(r["t"].texte(), "1e400");
    EXPECT_EQ(r["u"].texte(), "\"1e999");
    EXPECT_FLOAT_EQ(r["n"].flottant(), kFloatMax);
}

TEST(CommonReponseJson, UneReponseTresProfondeSImprime) {
    constexpr int kProfondeur = 100000;
    const std::string texte =
        std::string(kProfondeur, '[') + "1" + std::string(kProfondeur, ']');
    ReponseServeur r(texte);
    ASSERT_TRUE(r.valide());
    EXPECT_EQ(r.json(), texte);
    const std::string objets = [] {
        std::string s;
        for (int i = 0; i < kProfondeur; ++i) s += "{\"a\":";
        s += "null";
        s += std::string(kProfondeur, '}');
        return s;
    }();
    EXPECT_EQ(ReponseServeur(objets).json(), objets);
}

TEST(CommonReponseJson, ToutesLesValeursSImprimentCommeEnJson) {
    const std::string texte =
        R"({"s":"a\"b\\c/\u0001\n\t\u00e9","i":-12,"u":18446744073709551615,"f":2.5,)"
        R"("g":1e300,"b":[true,false,null],"o":{},"a":[]})";
    ReponseServeur r(texte);
    ASSERT_TRUE(r.valide());
    EXPECT_EQ(r.json(),
              "{\"s\":\"a\\\"b\\\\c/\\u0001\\n\\t\xc3\xa9\",\"i\":-12,\"u\":18446744073709551615,"
              "\"f\":2.5,\"g\":1e300,\"b\":[true,false,null],\"o\":{},\"a\":[]}");
    // A value set from code that is not finite still prints as JSON.
    r.racine().definirFlottant("f", std::numeric_limits<double>::infinity());
    r.racine().definirFlottant("g", std::nan(""));
    EXPECT_NE(r.json().find("\"f\":1.7976931348623157e308"), std::string::npos) << r.json();
    EXPECT_NE(r.json().find("\"g\":0.0"), std::string::npos) << r.json();
    EXPECT_TRUE(ReponseServeur(r.json()).valide());
}

}  // namespace

// The login file: read, written only when absent, removed at logout.
#include "common/fichier_login.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/scene.hpp"
#include "engine/services/files.hpp"

namespace {

using common::FichierLogin;

// Runs FichierLogin against a real file in a temporary data folder. The fixture passes that folder
// through services, while contenu and ecrireBrut open login.txt directly, so the answers are
// checked against the bytes on disk. The cases take the file from absent to written, kept, removed
// and written again, then use services that were given no folder.
class CommonFichierLogin : public ::testing::Test {
  protected:
    engine::TempFiles dossier;
    // Members are built in declaration order, so dossier exists before services points at it and
    // is destroyed after it.
    engine::Services services = [this] {
        engine::Services s;
        s.files = &dossier;
        return s;
    }();

    std::string contenu() const {
        std::ifstream in(dossier.dataFolder() / "login.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Opening for output truncates: each call replaces the whole content, and an empty text leaves
    // a zero-byte file.
    void ecrireBrut(const std::string& texte) const {
        std::ofstream out(dossier.dataFolder() / "login.txt", std::ios::binary);
        out << texte;
    }
};

TEST_F(CommonFichierLogin, AbsentPuisEcritPuisLu) {
    FichierLogin fichier(services);
    EXPECT_FALSE(fichier.existe());
    EXPECT_EQ(fichier.lirePremiereLigne(), std::nullopt);
    EXPECT_TRUE(fichier.ecrireSiAbsent("Zo\xC3\xA9"));
    EXPECT_TRUE(fichier.existe());
    EXPECT_EQ(contenu(), "Zo\xC3\xA9");  // no line break after the pseudo
    EXPECT_EQ(fichier.lirePremiereLigne(), "Zo\xC3\xA9");
}

// Logging in under another pseudo while the file exists leaves it as it was.
TEST_F(CommonFichierLogin, JamaisReecrit) {
    FichierLogin fichier(services);
    ASSERT_TRUE(fichier.ecrireSiAbsent("premier"));
    EXPECT_FALSE(fichier.ecrireSiAbsent("second"));
    EXPECT_EQ(contenu(), "premier");

    // Existence decides, not content: a zero-byte file still blocks the write.
    ecrireBrut("");
    EXPECT_FALSE(fichier.ecrireSiAbsent("second"));
    EXPECT_EQ(contenu(), "");
}

TEST_F(CommonFichierLogin, PremiereLigneSeulement) {
    FichierLogin fichier(services);
    // A carriage return before the line feed goes with it. An empty file or an empty first line
    // reads as an empty string, unlike a missing file, which gives nullopt.
    const std::pair<std::string, std::string> cas[] = {{"moi\nautre\n", "moi"},
                                                       {"moi\r\nautre", "moi"},
                                                       {"moi\n", "moi"},
                                                       {"", ""},
                                                       {"\nmoi", ""}};
    for (const auto& [texte, attendu] : cas) {
        ecrireBrut(texte);
        EXPECT_EQ(fichier.lirePremiereLigne(), attendu) << texte;
    }
}

TEST_F(CommonFichierLogin, SupprimePuisReecrit) {
    FichierLogin fichier(services);
    ASSERT_TRUE(fichier.ecrireSiAbsent("premier"));
    EXPECT_TRUE(fichier.supprimer());
    EXPECT_FALSE(fichier.existe());
    // The result tells whether a file was removed, so a second call in a row returns false.
    EXPECT_FALSE(fichier.supprimer());
    EXPECT_TRUE(fichier.ecrireSiAbsent("second"));
    EXPECT_EQ(contenu(), "second");
}

TEST_F(CommonFichierLogin, CheminSelonLaPlateforme) {
    for (const char* plateforme : {"Linux", "Android", "Windows"}) {
        services.platform = plateforme;
        EXPECT_EQ(FichierLogin(services).chemin(), dossier.dataFolder() / "login.txt")
            << plateforme;
    }
}

// With no folder, reading acts as if the file were absent, and writing or removing returns false.
TEST(CommonFichierLoginSansDossier, RienNeCasse) {
    engine::Services services;
    FichierLogin fichier(services);
    EXPECT_FALSE(fichier.existe());
    EXPECT_EQ(fichier.lirePremiereLigne(), std::nullopt);
    EXPECT_FALSE(fichier.ecrireSiAbsent("moi"));
    EXPECT_FALSE(fichier.supprimer());
    EXPECT_TRUE(fichier.chemin().empty());
}

}  // namespace

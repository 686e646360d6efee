// What `cmake --install` puts into a prefix, and the workbench run from there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nuvra_version.hpp"
#include "program_run.hpp"
#include "temp_dir.hpp"

namespace nuvra::test {
namespace {

namespace fs = std::filesystem;

bool have(const std::string& tool) {
    return std::system(("command -v " + tool + " > /dev/null 2>&1").c_str()) == 0;
}

TEST(Install, IntoAPrefixAndRunFromThere) {
    TempDir scratch("install");
    const fs::path prefix = scratch.path() / "prefix";
    const auto installed = run_program(
        "'" NUVRA_CMAKE "' --install '" NUVRA_BUILD_DIR "' --prefix '" + prefix.string() + "'", "",
        scratch.path());
    ASSERT_EQ(installed.code, 0) << installed.err;

    const std::string app = "org.nuvra.Workbench";
    for (const std::string& file : std::vector<std::string>{
             "bin/nuvra-workbench", "bin/nuvra-server", "share/applications/" + app + ".desktop",
             "share/icons/hicolor/scalable/apps/" + app + ".svg",
             "share/icons/hicolor/48x48/apps/" + app + ".png",
             "share/icons/hicolor/256x256/apps/" + app + ".png",
             "share/nuvra/translations/nuvra_de.qm", "share/metainfo/" + app + ".metainfo.xml",
             "share/man/man1/nuvra-workbench.1", "share/man/man1/nuvra-server.1",
             "share/nuvra/Nuvra3.hlp", "share/doc/nuvra/LICENSE", "share/doc/nuvra/CHANGELOG.md"})
        EXPECT_TRUE(fs::exists(prefix / file)) << file;
    // The one version number reaches the man pages and the metadata.
    const std::string version(kVersion);
    EXPECT_NE(read_file(prefix / "share/man/man1/nuvra-server.1").find("\"nuvra " + version + "\""),
              std::string::npos);
    const std::string metainfo = read_file(prefix / "share/metainfo" / (app + ".metainfo.xml"));
    EXPECT_NE(metainfo.find("<release version=\"" + version + "\""), std::string::npos);
    // What software centres show: the home page and pictures.
    EXPECT_NE(metainfo.find("<url type=\"homepage\">https://"), std::string::npos);
    EXPECT_NE(metainfo.find("<screenshot type=\"default\">"), std::string::npos);
    // The windows' class is the program's name: the entry says so, for
    // desktops that match windows to entries by it.
    EXPECT_NE(read_file(prefix / "share/applications" / (app + ".desktop"))
                  .find("\nStartupWMClass=nuvra-workbench\n"),
              std::string::npos);
    // Every man page tells the environment it reads.
    for (const char* page : {"nuvra-workbench.1", "nuvra-server.1"})
        EXPECT_NE(read_file(prefix / "share/man/man1" / page).find(".SH ENVIRONMENT"),
                  std::string::npos)
            << page;
    for (const char* variable : {"TNS_ADMIN", "ORACLE_HOME", "LD_LIBRARY_PATH", "XDG_CONFIG_HOME",
                                 "XDG_DATA_HOME", "LANGUAGE"})
        EXPECT_NE(read_file(prefix / "share/man/man1/nuvra-workbench.1").find(variable),
                  std::string::npos)
            << variable;

    const std::string bin = (prefix / "bin").string();
    EXPECT_EQ(run_program("'" + bin + "/nuvra-server' --version", "", scratch.path()).out,
              "nuvra-server " + version + "\n");
    const auto logon = run_program(
        "'" + bin + "/nuvra-workbench' --headless --dir '" + (scratch.path() / "wb").string() + "'",
        "open\ntype sle_usrid SCOTT\ntype sle_passwd tiger\nclick cb_ok\nslots\n", scratch.path());
    EXPECT_EQ(logon.code, 0) << logon.err;
    EXPECT_NE(logon.out.find("slot 1 connected user=SCOTT"), std::string::npos) << logon.out;
    // The windows come from the prefix's own module.
    const auto shot = run_program("'" + bin + "/nuvra-workbench' -platform offscreen --dir '" +
                                      (scratch.path() / "wb").string() + "' --screenshot '" +
                                      (scratch.path() / "shot.png").string() + "'",
                                  "", scratch.path());
    EXPECT_EQ(shot.code, 0) << shot.err;
    EXPECT_TRUE(fs::exists(scratch.path() / "shot.png"));

    // What the desktop's own tools say (CI has them; scripts/setup installs them).
    if (have("desktop-file-validate")) {
        const auto valid =
            run_program("desktop-file-validate '" +
                            (prefix / "share/applications" / (app + ".desktop")).string() + "'",
                        "", scratch.path());
        EXPECT_EQ(valid.code, 0) << valid.out << valid.err;
    }
    if (have("appstreamcli")) {
        const auto valid =
            run_program("appstreamcli validate --no-net '" +
                            (prefix / "share/metainfo" / (app + ".metainfo.xml")).string() + "'",
                        "", scratch.path());
        EXPECT_EQ(valid.code, 0) << valid.out << valid.err;
        // Clean: no error, warning or note (an unknown tag is a note).
        for (const char* level : {"\nE: ", "\nW: ", "\nI: "})
            EXPECT_EQ(("\n" + valid.out + valid.err).find(level), std::string::npos)
                << valid.out << valid.err;
    }
}

}  // namespace
}  // namespace nuvra::test

// The installation against cmake/install-layout.txt: `cmake --install` of
// this build into a scratch prefix, and through DESTDIR, must make exactly
// the files it lists, each of its kind, mode and link, and the installed
// demo must run through its command; the documents that say where the
// files go (docs/packaging.md's table, the README, docs/, the manual pages) must
// name only paths of the layout, the package's under /usr.
#include "documents.h"
#include "process.h"
#include "scratch_folder.h"
#include "test_text.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One installed file: a link's text, or a regular file's mode in octal.
struct InstalledEntry {
    bool link;
    std::string detail;
    bool operator==(const InstalledEntry &) const = default;
};
using Layout = std::map<std::string, InstalledEntry>; // by path under the prefix

void PrintTo(const InstalledEntry &entry, std::ostream *out) {
    *out << (entry.link ? "link to " : "file of mode ") << entry.detail;
}

std::string replaced(std::string text, const std::string &from, const std::string &to) {
    const std::size_t at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The layout file with its stand-ins replaced; the Debian package's own
// files only where asked for.
Layout readLayout(const std::string &linkFolder, const std::string &fontLink,
                  bool withPackageFiles) {
    Layout layout;
    std::istringstream lines(readDocument("cmake/install-layout.txt"));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string path, kind, detail, scope;
        if (!(words >> path >> kind >> detail) || path[0] == '#') {
            continue;
        }
        words >> scope;
        EXPECT_TRUE(kind == "file" || kind == "link") << line;
        EXPECT_TRUE(scope.empty() || scope == "package") << line;
        if (scope == "package" && !withPackageFiles) {
            continue;
        }
        path = replaced(replaced(path, "LINKDIR", linkFolder), "FONT_NAME", ORVANTHE_FONT_NAME);
        if (detail == "FONT") {
            detail = fontLink;
        }
        layout[path] = {kind == "link", detail};
    }
    return layout;
}

std::string octalMode(fs::perms perms) {
    std::ostringstream mode;
    mode << '0' << std::oct << (static_cast<unsigned>(perms) & 07777u);
    return mode.str();
}

// Every file and link below prefix, and every folder's mode.
Layout installedBelow(const fs::path &prefix, std::set<std::string> &folderModes) {
    Layout found;
    for (const auto &entry : fs::recursive_directory_iterator(prefix)) {
        const std::string path = entry.path().lexically_relative(prefix).string();
        const fs::file_status status = entry.symlink_status();
        if (fs::is_symlink(status)) {
            found[path] = {true, fs::read_symlink(entry.path()).string()};
        } else if (fs::is_directory(status)) {
            folderModes.insert(octalMode(status.permissions()));
        } else {
            found[path] = {false, octalMode(status.permissions())};
        }
    }
    return found;
}

// `cmake --install` of this build under a umask that lets the group write,
// as a user's may, with DESTDIR set when destdir is not empty.
ProcessResult installBuild(const std::string &prefix, const std::string &destdir = "") {
    ProcessOptions options;
    if (!destdir.empty()) {
        options.setEnvironment.push_back("DESTDIR=" + destdir);
    }
    return runProcess("/bin/sh",
                      {"sh", "-c", "umask 002 && exec \"$0\" --install \"$1\" --prefix \"$2\"",
                       CMAKE_COMMAND_PATH, BUILD_DIR, prefix},
                      options);
}

// A gzip header's flags (a stored file name among them) and time, bytes 3
// to 7, are all zero in a file compressed without its name and time.
bool gzipHeaderNamesNoFileOrTime(const fs::path &file) {
    const std::string bytes = readWholeFile(file.string());
    return bytes.size() > 8 && bytes.substr(3, 5) == std::string(5, '\0');
}

// The installation makes every file and link of the layout and no other, no
// folder that the group may write, lists each file in install_manifest.txt
// and compresses the manual pages without a name or a time, so that two
// builds make the same pages.
TEST(InstallLayout, CmakeInstallMakesTheListedFiles) {
    ScratchFolder scratch;
    const fs::path prefix = scratch.path() / "prefix";
    const ProcessResult install = installBuild(prefix.string());
    ASSERT_EQ(install.exitStatus, 0) << install.out << install.err;

    // Nothing the install made for itself stays in the build folder, where an
    // install as root would leave what its owner's next install cannot replace.
    for (const auto &entry : fs::directory_iterator(BUILD_DIR)) {
        EXPECT_FALSE(startsWith(entry.path().filename().string(), "install-links-"))
            << entry.path();
    }

    // The scratch prefix is outside /usr, so the font's link is absolute.
    const std::string font = fs::absolute(TEST_FONT_PATH).string();
    std::set<std::string> folderModes;
    const Layout installed = installedBelow(prefix, folderModes);
    EXPECT_EQ(installed, readLayout(INSTALL_LINKDIR, font, false));
    EXPECT_EQ(folderModes, std::set<std::string>{"0755"});

    std::set<std::string> listed;
    std::istringstream manifest(readWholeFile(std::string(BUILD_DIR) + "/install_manifest.txt"));
    for (std::string line; std::getline(manifest, line);) {
        listed.insert(fs::path(line).lexically_relative(prefix).string());
    }
    std::set<std::string> expected;
    for (const auto &[path, entry] : installed) {
        expected.insert(path);
        if (path.size() > 3 && path.compare(path.size() - 3, 3, ".gz") == 0) {
            EXPECT_TRUE(gzipHeaderNamesNoFileOrTime(prefix / path)) << path;
        }
    }
    EXPECT_EQ(listed, expected) << "install_manifest.txt";
}

// Through DESTDIR the links are made for where the files will be, not for
// the staging folder: the font's is relative within one top-level folder,
// absolute across two.
TEST(InstallLayout, DestdirInstallLinksTheFontForWhereTheFilesWillBe) {
    ScratchFolder scratch;
    const fs::path prefix = "/usr/local";
    const fs::path stage = scratch.path() / "stage";
    const ProcessResult install = installBuild(prefix.string(), stage.string());
    ASSERT_EQ(install.exitStatus, 0) << install.out << install.err;

    const std::string fontMark = "FONT";
    std::string fontLinkFolder;
    for (const auto &[path, entry] : readLayout(INSTALL_LINKDIR, fontMark, false)) {
        if (entry.link && entry.detail == fontMark) {
            fontLinkFolder = (prefix / path).parent_path().string();
        }
    }
    ASSERT_FALSE(fontLinkFolder.empty()) << "the layout has no link to the font";
    const fs::path font = fs::absolute(TEST_FONT_PATH);
    const bool underUsr = startsWith(font.string(), "/usr/");
    const std::string fontLink =
        underUsr ? font.lexically_relative(fontLinkFolder).string() : font.string();
    std::set<std::string> folderModes;
    EXPECT_EQ(installedBelow(stage / prefix.relative_path(), folderModes),
              readLayout(INSTALL_LINKDIR, fontLink, false));
}

// The installed demo, started through its command's link from another
// folder by an unprivileged user, finds the default font through the
// installed link and plays to the end without a word.
TEST(InstallLayout, InstalledDemoRunsThroughItsCommand) {
    ScratchFolder scratch;
    fs::permissions(scratch.path(), fs::perms::owner_all | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read |
                                        fs::perms::others_exec);
    const fs::path prefix = scratch.path() / "prefix";
    const ProcessResult install = installBuild(prefix.string());
    ASSERT_EQ(install.exitStatus, 0) << install.out << install.err;

    ProcessOptions options;
    options.setEnvironment = {"SDL_VIDEODRIVER=dummy"};
    options.workingDirectory = "/";
    options.asUnprivilegedUser = true;
    const fs::path command = prefix / INSTALL_LINKDIR / "orvanthe";
    const ProcessResult run = runProcess(command.string(), {command.string()}, options);
    EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;
    EXPECT_EQ(run.out + run.err, "");
}

// The package's files, under /usr with the commands' folder that
// debian/rules gives; the font link's text left out.
Layout packageLayout() {
    std::smatch linkFolder;
    const std::string rules = readDocument("debian/rules");
    const bool named = std::regex_search(rules, linkFolder,
                                         std::regex("-DORVANTHE_INSTALL_LINKDIR=([^ \\\\\n]+)"));
    EXPECT_TRUE(named) << "debian/rules names no ORVANTHE_INSTALL_LINKDIR";
    Layout layout;
    for (const auto &[path, entry] : readLayout(named ? linkFolder[1].str() : "", "", true)) {
        layout["/usr/" + path] = entry;
    }
    return layout;
}

// "`/usr/libexec/orvanthe/orvanthe`, `orvanthe-record`": each name after
// the first is in the first's folder.
std::set<std::string> tablePaths(const std::string &document, const std::string &heading) {
    std::set<std::string> paths;
    bool inSection = false;
    std::istringstream lines(readDocument(document));
    for (std::string line; std::getline(lines, line);) {
        if (startsWith(line, "## ")) {
            inSection = line == heading;
        }
        if (!inSection || !startsWith(line, "| `")) {
            continue;
        }
        const std::string cell = line.substr(2, line.find(" |", 2) - 2);
        std::string folder;
        const std::regex quoted("`([^`]+)`");
        for (auto name = std::sregex_iterator(cell.begin(), cell.end(), quoted);
             name != std::sregex_iterator(); ++name) {
            const std::string path = (*name)[1].str();
            if (folder.empty()) {
                folder = path.substr(0, path.rfind('/') + 1);
                paths.insert(path);
            } else {
                paths.insert(folder + path);
            }
        }
    }
    return paths;
}

TEST(InstallLayout, PackagingTableListsThePackagesFiles) {
    std::set<std::string> expected;
    for (const auto &[path, entry] : packageLayout()) {
        expected.insert(path);
    }
    EXPECT_EQ(tablePaths("docs/packaging.md", "## What goes where"), expected);
}

// Where a document names an installed path (one of the commands' or
// programs' folders, or one with the project's name in it; under /usr for
// the package, under PREFIX for `cmake --install` with the default folders),
// the layout must have it as a file or as a folder; "NAME" stands for any
// file of its folder.
TEST(InstallLayout, DocumentsNameOnlyInstalledPaths) {
    const Layout package = packageLayout();
    Layout plainInstall;
    for (const auto &[path, entry] : readLayout(DEFAULT_INSTALL_LINKDIR, "", false)) {
        plainInstall["PREFIX/" + path] = entry;
    }
    std::set<std::string> known;
    for (const Layout *layout : std::vector<const Layout *>{&package, &plainInstall}) {
        for (const auto &[path, entry] : *layout) {
            for (fs::path at = path; at.has_relative_path(); at = at.parent_path()) {
                known.insert(at.string());
            }
        }
    }
    const std::regex named("(/usr|PREFIX)/[A-Za-z0-9_.+/-]*[A-Za-z0-9_+-]");
    std::vector<std::string> documents = {"README.md", "man/orvanthe.6", "man/orvanthe-record.6",
                                          "debian/tests/play-on-x-server"};
    for (const auto &entry : fs::directory_iterator(std::string(SOURCE_DIR) + "/docs")) {
        if (entry.path().extension() == ".md") {
            documents.push_back("docs/" + entry.path().filename().string());
        }
    }
    for (const std::string &document : documents) {
        std::string text = readDocument(document);
        if (startsWith(document, "man/")) {
            text = roffShown(text);
        }
        for (auto mention = std::sregex_iterator(text.begin(), text.end(), named);
             mention != std::sregex_iterator(); ++mention) {
            std::string path = mention->str();
            const bool ours = path.find("orvanthe") != std::string::npos ||
                              startsWith(path, "PREFIX") || startsWith(path, "/usr/games") ||
                              startsWith(path, "/usr/libexec");
            if (!ours) {
                continue;
            }
            if (path.size() > 5 && path.compare(path.size() - 5, 5, "/NAME") == 0) {
                path.resize(path.size() - 5);
            }
            EXPECT_EQ(known.count(path), 1u)
                << document << " names " << path << ", which the installation does not make";
        }
    }
}

} // namespace

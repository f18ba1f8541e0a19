/*
 * Tests resource lookup in a Bundle rooted at a scratch folder's resources directory. Names are
 * found with or without a type, at the root or in its subfolders. Images resolve with or without
 * their extension, and strings fall back to their key. Names that would leave the root through
 * "..", an absolute path or a symlink are refused. The default root comes from TAVRIN_RESOURCES
 * when it is set and otherwise from the source tree, and setMainRoot with an empty path restores
 * it.
 */
#include "foundation/Bundle.h"

#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace fs = std::filesystem;
using foundation::Bundle;

namespace {

// The source tree's resources/, which the build fixes as the default root.
fs::path sourceResources() {
    // Three parent_path steps go from tests/foundation/BundleTest.cpp up to the source tree's top.
    return fs::path(__FILE__).parent_path().parent_path().parent_path() / "resources";
}

// Members are built in declaration order, so root is taken from folder, and bundle from root,
// before the constructor writes any files.
struct Resources {
    ScratchFolder folder;
    fs::path root = folder / "resources";
    Bundle bundle{root};

    Resources() {
        folder.write("resources/courselist.xml", "<courses/>");
        folder.write("resources/interface/LoginViewController.json", "{}");
        folder.write("resources/images/Close-Gray.png", "png");
        folder.write("resources/images/Me-Gray0.5x.png", "png");
        folder.write("resources/images/photo.jpg", "jpg");
        folder.write("resources/strings/Localizable.json", R"({"Home": "Accueil", "count": 3})");
        // The target the escape test must not reach: it lies beside resources/, outside the root.
        folder.write("secret.txt", "outside");
    }
};

} // namespace

TEST(Bundle, FindsResourcesByNameAndTypeAtTheRootOrInItsFolders) {
    Resources resources;
    auto& bundle = resources.bundle;
    EXPECT_EQ(bundle.resourcesRoot(), resources.root);
    EXPECT_EQ(bundle.pathForResource("courselist", "xml"), resources.root / "courselist.xml");
    // A bare name also finds a file in a subfolder.
    EXPECT_EQ(bundle.pathForResource("LoginViewController", "json"),
              resources.root / "interface" / "LoginViewController.json");
    EXPECT_EQ(bundle.pathForResource("interface/LoginViewController", "json"),
              resources.root / "interface" / "LoginViewController.json");
    // A name that already carries its extension works with an empty type.
    EXPECT_EQ(bundle.pathForResource("courselist.xml", ""), resources.root / "courselist.xml");
    EXPECT_EQ(bundle.pathForResource("courselist", "json"), std::nullopt);
    EXPECT_EQ(bundle.pathForResource("images", ""), std::nullopt); // a folder is not a resource

    auto bytes = bundle.dataForResource("courselist", "xml");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "<courses/>");
    EXPECT_EQ(bundle.dataForResource("missing", "xml"), std::nullopt);
}

TEST(Bundle, ImagesWithOrWithoutExtension) {
    Resources resources;
    auto images = resources.root / "images";
    EXPECT_EQ(resources.bundle.pathForImageNamed("Close-Gray"), images / "Close-Gray.png");
    // An extension in the name is accepted, and "0.5x" before ".png" is not mistaken for an
    // extension.
    EXPECT_EQ(resources.bundle.pathForImageNamed("Me-Gray0.5x.png"), images / "Me-Gray0.5x.png");
    EXPECT_EQ(resources.bundle.pathForImageNamed("Me-Gray0.5x"), images / "Me-Gray0.5x.png");
    EXPECT_EQ(resources.bundle.pathForImageNamed("photo"), images / "photo.jpg");
    // An explicit extension must match; it is not swapped for png.
    EXPECT_EQ(resources.bundle.pathForImageNamed("Close-Gray.jpg"), std::nullopt);
    EXPECT_EQ(resources.bundle.pathForImageNamed(""), std::nullopt);
}

TEST(Bundle, StringsFallBackToTheKey) {
    Resources resources;
    EXPECT_EQ(resources.bundle.localizedString("Home"), "Accueil");
    EXPECT_EQ(resources.bundle.localizedString("Messages"), "Messages");
    // "count" maps to a number, not a text, so the key comes back.
    EXPECT_EQ(resources.bundle.localizedString("count"), "count"); // not a text

    ScratchFolder empty;
    // A root with no strings file at all also falls back to the key.
    EXPECT_EQ(Bundle(empty.path()).localizedString("Me"), "Me");
}

TEST(Bundle, NamesCannotLeaveTheRoot) {
    Resources resources;
    // The link points from inside the root to the folder that holds secret.txt.
    fs::create_directory_symlink(resources.folder.path(), resources.root / "escape");
    for (const char* name : {"../secret", "images/../../secret", "escape/secret"})
        EXPECT_EQ(resources.bundle.pathForResource(name, "txt"), std::nullopt) << name;
    EXPECT_EQ(resources.bundle.pathForResource((resources.folder / "secret").string(), "txt"), std::nullopt);
    EXPECT_EQ(resources.bundle.dataForResource("../secret", "txt"), std::nullopt);
    EXPECT_EQ(resources.bundle.pathForImageNamed("../resources/images/Close-Gray"), std::nullopt);
}

TEST(Bundle, TheEnvironmentOverridesTheBuiltInRoot) {
    ScratchFolder folder;
    const char* saved = std::getenv("TAVRIN_RESOURCES");
    // Copied because setenv may invalidate the pointer that getenv returned.
    std::string previous = saved ? saved : "";

    ::setenv("TAVRIN_RESOURCES", folder.path().c_str(), 1);
    EXPECT_EQ(Bundle::defaultRoot(), folder.path());
    ::unsetenv("TAVRIN_RESOURCES");
    EXPECT_EQ(Bundle::defaultRoot(), sourceResources());

    Bundle::setMainRoot(folder.path());
    EXPECT_EQ(Bundle::main().resourcesRoot(), folder.path());
    // An empty path hands main back to the default root.
    Bundle::setMainRoot({});
    EXPECT_EQ(Bundle::main().resourcesRoot(), sourceResources());

    // When the variable was unset at the start, the unsetenv above already restored that state.
    if (saved)
        ::setenv("TAVRIN_RESOURCES", previous.c_str(), 1);
}

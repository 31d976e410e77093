/*
 * Exercises the search for the driver bundle, its loading and the creation of objects from it,
 * using real directories and links on disk. ThreeRoots makes temporary search roots and links the
 * built bundle into chosen ones, and the tests then check which root is picked and how a miss is
 * reported. The last test loads the built driver and uses the simulator's count of live objects to
 * prove that creation leaks nothing.
 */
#include "UsbSimFixture.h"

#include "platform/transport/CrossPlatformCOM.h"
#include "platform/transport/PlugInServices.h"
#include "platform/transport/UsbBulkProxy.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace USBBULK;

namespace {

const std::string kBuiltBundle = std::string(TK_USBDRIVER_PLUGIN_ROOT) + "/" + kBulkLibBundlePath;

// Calls mkdir on each prefix that ends before a slash, then on the whole path: "/tmp/a" gives
// "/tmp" and "/tmp/a". Starting at 1 skips the leading slash. Results are ignored because most
// prefixes exist already, so a real failure only shows when the directory is used.
void makeDirs(const std::string& path)
{
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            ::mkdir(path.substr(0, i).c_str(), 0700);
        }
    }
}

// Three empty search roots; a root can be given the driver bundle (a link to the built one).
class ThreeRoots : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char base[] = "/tmp/tk-roots-XXXXXX";
        ASSERT_NE(::mkdtemp(base), nullptr);
        m_base = base;
        for (int i = 0; i < 3; ++i) {
            roots.push_back(m_base + "/root" + std::to_string(i));
            makeDirs(roots.back());
        }
    }

    void TearDown() override
    {
        // rm removes the bundle link itself and does not follow it, so the built bundle survives.
        std::system(("rm -rf '" + m_base + "'").c_str());
    }

    void giveBundle(int root)
    {
        const std::string bundle = roots[size_t(root)] + "/" + kBulkLibBundlePath;
        // Makes only the parent directories, since symlink fails if the last component already
        // exists.
        makeDirs(bundle.substr(0, bundle.rfind('/')));
        ASSERT_EQ(::symlink(kBuiltBundle.c_str(), bundle.c_str()), 0);
    }

    std::vector<std::string> roots;

private:
    std::string m_base;
};

} // namespace

TEST_F(ThreeRoots, FirstRootHoldingTheBundleWins)
{
    struct Case {
        std::vector<int> withBundle;
        int32_t expected;
        int chosen; // -1: none
    };
    const Case cases[] = {
        {{}, kResultPlugInNotFound, -1},
        {{2}, 0, 2},
        {{0, 2}, 0, 0},
        {{1, 2}, 0, 1},
    };
    for (const Case& c : cases) {
        // The framework has already run SetUp once, so each case first drops the current
        // directories. roots must be emptied as well because SetUp appends to it.
        TearDown();
        roots.clear();
        SetUp();
        for (int r : c.withBundle) {
            giveBundle(r);
        }
        PlugInRef plugIn = reinterpret_cast<PlugInRef>(&plugIn); // must be cleared on failure
        EXPECT_EQ(GetPlugInRef_BulkLib(kBulkLibBundlePath, &plugIn, roots), c.expected);
        if (c.chosen < 0) {
            EXPECT_EQ(plugIn, nullptr);
        } else {
            ASSERT_NE(plugIn, nullptr);
            EXPECT_EQ(PLUGIN::PlugInGetBundlePath(plugIn),
                      roots[size_t(c.chosen)] + "/" + kBulkLibBundlePath);
            EXPECT_NE(PLUGIN::PlugInGetLibraryHandle(plugIn), nullptr);
        }
    }
    // The roots of the last case still hold the bundle in 1 and 2, so the null result pointer
    // alone causes this failure.
    EXPECT_EQ(GetPlugInRef_BulkLib(kBulkLibBundlePath, nullptr, roots), kResultPlugInNotFound);
}

TEST_F(ThreeRoots, EnvironmentRootsComeFirstAndNoBundleFailsInitialize)
{
    ::setenv(kPlugInRootsEnv, (roots[0] + "::" + roots[1] + ":" + roots[2]).c_str(), 1);
    const std::vector<std::string> folders = BulkLibSearchFolders();
    // The variable holds four entries, one of them empty between the two colons. The empty one is
    // dropped, which leaves 3 + 1 + 2 = 6 folders.
    ASSERT_EQ(folders.size(), 6u); // ours, then beside the executable and two system folders
    EXPECT_EQ(std::vector<std::string>(folders.begin(), folders.begin() + 3), roots);

    PlugInRef plugIn = nullptr;
    // No roots are passed, so the default folders are searched. This needs the executable's folder
    // and the system folders to hold no bundle.
    EXPECT_EQ(GetPlugInRef_BulkLib(kBulkLibBundlePath, &plugIn), kResultPlugInNotFound);
    EXPECT_EQ(UsbBulkProxy::instance().initialize(), kResultFailed);
    EXPECT_EQ(UsbBulkProxy::instance().getIUsbBulk(), nullptr);

    giveBundle(2);
    // The same instance that just failed must succeed once a bundle appears, so a failed
    // initialize may not be remembered.
    EXPECT_EQ(UsbBulkProxy::instance().initialize(), 0);
    EXPECT_EQ(PLUGIN::PlugInGetBundlePath(UsbBulkProxy::instance().getPlugIn()),
              roots[2] + "/" + kBulkLibBundlePath);
    UsbBulkProxy::instance().finalize();
}

TEST(PlugInServices, InstancesComeOnlyFromTheNamedFactory)
{
    tktest::useBuiltDriver();
    PlugInRef plugIn = nullptr;
    ASSERT_EQ(GetPlugInRef_BulkLib(kBulkLibBundlePath, &plugIn), 0);
    UsbSimApi sim;
    // The simulator is reached through the library handle of the loaded plug-in, so the bundle has
    // to be found first.
    ASSERT_TRUE(sim.load(PLUGIN::PlugInGetLibraryHandle(plugIn)));

    const std::vector<R_GUID> factories = PLUGIN::FindFactoriesForPlugInType(kUsbBulkPlugInType);
    EXPECT_NE(std::find(factories.begin(), factories.end(), kUsbBulkFactory), factories.end());
    EXPECT_TRUE(PLUGIN::FindFactoriesForPlugInType(kUsbBulkFactory).empty());

    const R_GUID otherFactory(0x1, 0x2, 0x3, 4, 5, 6, 7, 8, 9, 10, 11);
    EXPECT_EQ(CreateIUnknown(kUsbBulkPlugInType, otherFactory), nullptr);
    // A factory id is not accepted in place of a type id, even with the right factory.
    EXPECT_EQ(CreateIUnknown(kUsbBulkFactory, kUsbBulkFactory), nullptr);

    // By interface: the instance is asked and released, the interface kept.
    IUnknown* bulk = CreateIUnknown(kUsbBulkPlugInType, kUsbBulkPlugInType, plugIn);
    ASSERT_NE(bulk, nullptr);
    EXPECT_EQ(sim.liveObjects(), 1u);
    bulk->Release();
    EXPECT_EQ(CreateIUnknown(otherFactory, kUsbBulkPlugInType, plugIn), nullptr);
    // An instance made only to be asked for an unsupported interface must be gone again, or it
    // would still be counted here.
    EXPECT_EQ(sim.liveObjects(), 0u);

    IUnknown* root = CreateIUnknown(kUsbBulkPlugInType, kUsbBulkFactory);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(sim.liveObjects(), 1u);
    root->Release();
    EXPECT_EQ(sim.liveObjects(), 0u);
}

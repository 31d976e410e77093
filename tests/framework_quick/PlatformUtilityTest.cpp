/*
 * Exercises the desktop side of the permission, document picker and sharing helpers, where there
 * is no system dialog to answer. The permission test swaps the process-wide service for a fake and
 * puts the default back. The picker and share tests check that calls neither produce an answer nor
 * block the caller.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSignalSpy>

#include "framework/platformutility/IOSDocumentPicker.h"
#include "framework/platformutility/PermissionAccessor.h"
#include "framework/platformutility/PlatformPermissionService.h"
#include "framework/platformutility/ShareActivity.h"

using namespace PermissionUtility;

namespace {

// Gives the same fixed answer to the query and to the request, and counts how often the settings
// were opened.
class FixedPermission : public PlatformPermissionService {
public:
    explicit FixedPermission(bool granted) : m_granted(granted) {}
    bool isAudioAuthorized() override { return m_granted; }
    bool requestAudioAccess() override { return m_granted; }
    void openMicrophoneSettings() override { ++settingsOpened; }
    int settingsOpened = 0;

private:
    bool m_granted;
};

}  // namespace

TEST(PermissionAccessorTest, AsksTheServiceInPlace) {
    const PermissionAccessor accessor;
    // The desktop service: no gate, nothing to wait for.
    EXPECT_TRUE(accessor.isAudioAuthorized());
    EXPECT_TRUE(accessor.requestAudioAccess());
    EXPECT_EQ(&PlatformPermissionService::instance(), &PlatformPermissionService::instance());

    for (const bool granted : {true, false}) {
        FixedPermission service(granted);
        // The accessor was made before this swap, yet must see it, so it has to look the service
        // up on each call. The fake lives on the stack of this loop pass: the reset to nullptr at
        // the end keeps the global from pointing at a dead object.
        PlatformPermissionService::replaceInstanceForTesting(&service);
        EXPECT_EQ(accessor.isAudioAuthorized(), granted);
        EXPECT_EQ(accessor.requestAudioAccess(), granted);
        accessor.openMicrophoneSettings();
        EXPECT_EQ(service.settingsOpened, 1);
        PlatformPermissionService::replaceInstanceForTesting(nullptr);
    }
    // Passing nullptr brought the default service back, which grants access again even after the
    // refusing fake.
    EXPECT_TRUE(accessor.isAudioAuthorized());
}

TEST(DocumentPickerTest, NeverAnswersAndAnnouncesOnlyRealChanges) {
    IOSDocumentPickingUtility::IOSDocumentPicker picker;
    QSignalSpy accepted(&picker, &IOSDocumentPickingUtility::IOSDocumentPicker::accepted);
    QSignalSpy rejected(&picker, &IOSDocumentPickingUtility::IOSDocumentPicker::rejected);
    QSignalSpy filters(&picker, &IOSDocumentPickingUtility::IOSDocumentPicker::nameFiltersChanged);
    QSignalSpy folder(&picker, &IOSDocumentPickingUtility::IOSDocumentPicker::currentFolderChanged);

    picker.open();
    picker.close();
    picker.setNameFilters({"*.wav", "*.mp3"});
    // Repeating an equal value must not signal again, which is why the counts below are 1 and not
    // 2. The same holds for the folder.
    picker.setNameFilters({"*.wav", "*.mp3"});
    picker.setCurrentFolder(QUrl("file:///tmp"));
    picker.setCurrentFolder(QUrl("file:///tmp"));
    // Runs the pending events, so an answer posted by open() or close() would be counted by the
    // spies below.
    QCoreApplication::processEvents();

    EXPECT_EQ(accepted.count(), 0);
    EXPECT_EQ(rejected.count(), 0);
    EXPECT_EQ(filters.count(), 1);
    EXPECT_EQ(folder.count(), 1);
    EXPECT_EQ(picker.nameFilters(), (QStringList{"*.wav", "*.mp3"}));
    EXPECT_EQ(picker.currentFolder(), QUrl("file:///tmp"));
    EXPECT_TRUE(picker.selectedFile().isEmpty());
    EXPECT_TRUE(picker.selectedFiles().isEmpty());
}

TEST(ShareActivityTest, ShareReturnsAtOnce) {
    ShareUtility::ShareActivity activity;
    QElapsedTimer timer;
    timer.start();
    activity.share({}, QUrl::fromLocalFile("/tmp/scene.tkscene"), {});
    // The limit is in milliseconds and generous: it catches a call that waits for a user, not a
    // slow machine.
    EXPECT_LT(timer.elapsed(), 5000);
}

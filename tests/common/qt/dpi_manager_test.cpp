/*
 * Tests DpiManager. The scaled DPI is the system DPI times a stored multiplier, truncated,
 * starting from 96. Listeners registered with AddListener receive the old and new value on each
 * change, and the multiplier is saved to settings.ini in the data folder. Each test starts from an
 * empty data folder, created by ScopedDataFolder before the manager is built.
 */
#include "common/qt/dpi_manager.h"

#include "common/qt/folders.h"
#include "common/qt/settings.h"
#include "support/qt_printers.h"
#include "test_data_folder.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

using Change = std::pair<int, int>;

// A display-scale manager over an empty settings store, recording what its
// listener is told.
class DpiManagerTest : public ::testing::Test
{
protected:
    // callNow asks for an immediate call in addition to later changes.
    void listen(bool callNow)
    {
        manager->AddListener(
            QThread::currentThread(),
            [this](int oldDpi, int newDpi) { changes.emplace_back(oldDpi, newDpi); }, callNow);
    }

    QString storedMultiplier() const
    {
        // Reads the ini file directly, bypassing the Settings wrapper.
        QSettings plain(get_data_path() + "/Data/settings.ini", QSettings::IniFormat);
        return plain.value("dpi_multiplier").toString();
    }

    // Declared before manager, so the folder exists while the manager reads its settings and is
    // destroyed after it.
    ScopedDataFolder folder;
    std::unique_ptr<DpiManager> manager = std::make_unique<DpiManager>();
    std::vector<Change> changes;
};

} // namespace

TEST_F(DpiManagerTest, NewListenerCalledNowSeesTheChangeFromTheReferenceDpi)
{
    EXPECT_EQ(manager->GetScaledDpi(), 96);
    listen(true);
    EXPECT_EQ(changes, (std::vector<Change>{{96, 96}}));
}

TEST_F(DpiManagerTest, ListenersSeeMultiplierAndSystemDpiChanges)
{
    listen(false);
    manager->SetMultiplier(1.25f);
    EXPECT_EQ(manager->GetScaledDpi(), 120);
    manager->SetSystemDpi(144.0f);
    // 96 × 1.25 = 120, then 144 × 1.25 = 180.
    EXPECT_EQ(changes, (std::vector<Change>{{96, 120}, {120, 180}}));
    EXPECT_EQ(storedMultiplier(), "1.250000");

    // NotifyChanged passes the given old value with the current scaled DPI.
    manager->NotifyChanged(50);
    EXPECT_EQ(changes.back(), (Change{50, 180}));
}

TEST_F(DpiManagerTest, UnchangedValuesWriteNothingAndCallNobody)
{
    listen(false);
    manager->SetMultiplier(1.0f);
    manager->SetSystemDpi(96.0f);
    EXPECT_TRUE(changes.empty());
    // Setting the values they already have must not create the settings file.
    EXPECT_FALSE(QFile::exists(get_data_path() + "/Data/settings.ini"));
}

TEST_F(DpiManagerTest, ScaledDpiIsTruncated)
{
    manager->SetMultiplier(1.1f);
    EXPECT_EQ(manager->GetScaledDpi(), 105); // 96 x 1.1 = 105.6
}

TEST_F(DpiManagerTest, StoredMultiplierIsReadBack)
{
    manager->SetMultiplier(1.5f);
    // A new manager reads back 1.5, so 96 × 1.5 = 144.
    EXPECT_EQ(DpiManager().GetScaledDpi(), 144);
}

TEST_F(DpiManagerTest, UnusableStoredMultiplierCountsAsOne)
{
    for (const char* stored : {"abc", "", "0", "-1.5", "nan", "inf"}) {
        {
            // The inner scope ends this Settings object before the new manager reads.
            Settings settings;
            settings.BeginGroup("general");
            settings.setValue("dpi_multiplier", stored);
        }
        EXPECT_EQ(DpiManager().GetScaledDpi(), 96) << "stored multiplier \"" << stored << "\"";
    }
}

TEST_F(DpiManagerTest, SystemDpiComesFromTheScreenUnderThePoint)
{
    manager->SetSystemDpi(50.0f);
    // A point far off every screen.
    manager->UpdateForScreenAt(QPoint(-100000, -100000));
    EXPECT_EQ(manager->GetScaledDpi(), 50) << "a point on no screen should change nothing";

    manager->UpdateForScreenAt(QPoint(1, 1));
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The average of the rounded logical DPI in x and y, truncated by the int conversion.
    const int expected =
        int((qRound(screen->logicalDotsPerInchX()) + qRound(screen->logicalDotsPerInchY())) * 0.5f);
    EXPECT_EQ(manager->GetScaledDpi(), expected);
}

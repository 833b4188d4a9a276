/*
 * Sets the variable that makes ofSystemAlertDialog non-modal, captures standard error while the
 * alert is raised, and then looks among Qt's top-level widgets for a visible QMessageBox that
 * carries the exact text. The box is closed at the end so that it does not stay open for later
 * tests.
 */
#include "kit/ofSystemUtils.h"

#include <QApplication>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <cstdlib>

TEST(KitAlert, NonModalAlertShowsTheTextAndReturns)
{
    ::setenv("VERANDEL_NONMODAL_ALERTS", "1", 1);
    testing::internal::CaptureStderr();
    ofSystemAlertDialog("Something went wrong.\n\nDetails follow.");
    const std::string printed = testing::internal::GetCapturedStderr();
    ::unsetenv("VERANDEL_NONMODAL_ALERTS");

    EXPECT_NE(printed.find("Something went wrong."), std::string::npos);
    QMessageBox* shown = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            shown = box;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text().toStdString(), "Something went wrong.\n\nDetails follow.");
    shown->close();
}
